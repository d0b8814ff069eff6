/*
 * Tests GameTime, a value made of a cycle count and a stopped count. The tests cover default
 * construction to zero, equality over both parts checked in either order, and stream output as
 * "[cycle, stopped]". They also cover modifiers that each change one part in place and return the
 * object, so calls can be checked and chained. The last test checks that the equality operators
 * resolve both from global scope and from inside the vorn namespace, even next to another vorn
 * type that declares its own operator==.
 */
#include <vorn/common/game_time.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Sends the time through operator<< so its text can be compared as a plain string.
std::string printed(const vorn::GameTime& t)
{
    std::ostringstream os;
    os << t;
    return os.str();
}

}  // namespace

TEST(GameTime, DefaultIsZeroZero)
{
    const vorn::GameTime t;
    EXPECT_EQ(t.cycle(), 0);
    EXPECT_EQ(t.stopped(), 0);
    EXPECT_TRUE(t == vorn::GameTime(0, 0));
}

TEST(GameTime, EqualityNeedsBothParts)
{
    struct Case {
        long c1, s1, c2, s2;
        bool equal;
    };
    const Case cases[] = {
        {5, 0, 5, 0, true},
        {5, 0, 5, 1, false},   // same cycle, different stopped count
        {12, 0, 12, 1, false},
        {4, 3, 5, 3, false},   // same stopped count, different cycle
        {-1, 0, -1, 0, true},
        {7, 2, 2, 7, false},   // parts are not interchangeable
    };
    // Each pair is checked as a == b, as b == a and through !=, so an operator that is asymmetric
    // or disagrees with its negation fails a case.
    for (const Case& c : cases) {
        const vorn::GameTime a(c.c1, c.s1);
        const vorn::GameTime b(c.c2, c.s2);
        EXPECT_EQ(a == b, c.equal) << a << " vs " << b;
        EXPECT_EQ(b == a, c.equal) << b << " vs " << a;
        EXPECT_EQ(a != b, !c.equal) << a << " vs " << b;
    }
}

TEST(GameTime, StreamOutput)
{
    EXPECT_EQ(printed(vorn::GameTime()), "[0, 0]");
    EXPECT_EQ(printed(vorn::GameTime(123, 4)), "[123, 4]");
    EXPECT_EQ(printed(vorn::GameTime(-1, 0)), "[-1, 0]");

    // The stream is returned, so output chains.
    std::ostringstream os;
    os << vorn::GameTime(1, 2) << '|' << vorn::GameTime(3, 4);
    EXPECT_EQ(os.str(), "[1, 2]|[3, 4]");
}

TEST(GameTime, ModifiersChangeOnlyTheirPart)
{
    // Each modifier's return value is compared, and the next line checks that t itself changed;
    // e.g. (5, 2) with addCycle(3) becomes (8, 2), keeping the stopped part.
    vorn::GameTime t(5, 2);
    EXPECT_TRUE(t.addCycle(3) == vorn::GameTime(8, 2));
    EXPECT_TRUE(t == vorn::GameTime(8, 2));

    EXPECT_TRUE(t.addStopped(1) == vorn::GameTime(8, 3));
    EXPECT_TRUE(t.setCycle(20) == vorn::GameTime(20, 3));
    EXPECT_TRUE(t.setStopped(0) == vorn::GameTime(20, 0));
    EXPECT_TRUE(t.addCycle(-5) == vorn::GameTime(15, 0));
    EXPECT_TRUE(t.assign(10, 7) == vorn::GameTime(10, 7));
}

// Another type of the library namespace with its own operator== must not hide the game-time
// operators from code inside that namespace.
namespace vorn {
namespace {

struct OtherValue {
    int v;
};

bool operator==(const OtherValue& a, const OtherValue& b)
{
    return a.v == b.v;
}

// Inside this namespace the local operator== hides any operator== declared at global scope from
// ordinary lookup, so this line only compiles if GameTime's operators are still found here.
bool same_time_inside_namespace(const GameTime& a, const GameTime& b)
{
    return a == b && !(a != b) && OtherValue{1} == OtherValue{1};
}

}  // namespace
}  // namespace vorn

TEST(GameTime, OperatorsReachableFromGlobalScopeAndInsideTheNamespace)
{
    const vorn::GameTime a(3, 1);
    const vorn::GameTime b(3, 1);
    const vorn::GameTime c(3, 2);
    // Calls the operators by their global-scope names, so they must be declared at global scope.
    EXPECT_TRUE(::operator==(a, b));
    EXPECT_TRUE(::operator!=(a, c));
    EXPECT_TRUE(vorn::same_time_inside_namespace(a, b));
    EXPECT_FALSE(vorn::same_time_inside_namespace(a, c));
}
