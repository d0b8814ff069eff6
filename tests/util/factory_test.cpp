/*
 * Exercises rcss::Factory as a stack of creators per name. reg pushes a creator, dereg pops the
 * newest one, and getCreator reads the top of the stack. autoReg returns a holder that takes its
 * creator off again when it leaves scope, so nested holders unwind in reverse order.
 */
#include <vorn/util/factory.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using IntFactory = rcss::Factory<std::function<int()>>;

// Returns what the name's current creator yields, or -1 when getCreator reports no entry. Every
// creator in these tests returns a positive number, so -1 cannot be mistaken for one.
int answer(const IntFactory& factory, const std::string& name)
{
    std::function<int()> creator;
    return factory.getCreator(creator, name) ? creator() : -1;
}

TEST(Factory, TopOfTheStackAnswers)
{
    IntFactory factory;
    EXPECT_EQ(answer(factory, "a"), -1);

    factory.reg([] { return 1; }, "a");
    factory.reg([] { return 2; }, "a");
    factory.reg([] { return 3; }, "b");
    EXPECT_EQ(answer(factory, "a"), 2);
    EXPECT_EQ(answer(factory, "b"), 3);

    factory.dereg("a");
    EXPECT_EQ(answer(factory, "a"), 1);
    factory.dereg("a");
    EXPECT_EQ(answer(factory, "a"), -1);
    // Once the last creator is popped, the name itself is gone from entries(), not only its
    // creators.
    EXPECT_EQ(factory.entries().count("a"), 0u);

    // Unknown names change nothing.
    factory.dereg("a");
    factory.dereg("c");
    EXPECT_EQ(answer(factory, "b"), 3);
}

TEST(Factory, GetCreatorLeavesOutAloneForUnknownNames)
{
    IntFactory factory;
    std::function<int()> out = [] { return 7; };
    // A failed lookup must neither clear nor replace the caller's function, so out still calls the
    // lambda that returns 7.
    EXPECT_FALSE(factory.getCreator(out, "x"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out(), 7);
}

TEST(Factory, AutoRegLastsAsLongAsItsHolder)
{
    IntFactory factory;
    factory.reg([] { return 1; }, "a");
    {
        const rcss::RegHolder outer = factory.autoReg([] { return 2; }, "a");
        EXPECT_EQ(answer(factory, "a"), 2);
        {
            const rcss::RegHolder inner = factory.autoReg([] { return 3; }, "a");
            EXPECT_EQ(answer(factory, "a"), 3);
        }
        EXPECT_EQ(answer(factory, "a"), 2);
    }
    EXPECT_EQ(answer(factory, "a"), 1);
}

}  // namespace
