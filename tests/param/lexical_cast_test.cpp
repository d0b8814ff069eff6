/*
 * Checks that vorn::lexical_cast turns a whole C string into an int or a double. It must return
 * true only when every character belongs to the number and the value fits. Whenever it returns
 * false, it must leave the target untouched. Each test runs a table of texts through the cast into
 * a target preset to a sentinel, so a refusal shows both in the return value and in the sentinel
 * surviving.
 */
#include <vorn/param/lexical_cast.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct IntCase {
    const char* text;
    bool ok;
    int value;
};

TEST(LexicalCast, IntWholeTextOnly)
{
    // Refused texts cover blanks at either end, trailing junk, other bases, fractions and
    // exponents, one past each end of the int range, and signs with no digits.
    const IntCase cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"+5", true, 5},
        {"007", true, 7},
        {"-0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1\n", false, 0},
        {"12abc", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
    };
    for (const IntCase& c : cases) {
        // 123 is a sentinel: after a refusal it must still be there, showing that the cast writes
        // nothing when it fails.
        int value = 123;
        EXPECT_EQ(vorn::lexical_cast(c.text, value), c.ok) << "[" << c.text << "]";
        EXPECT_EQ(value, c.ok ? c.value : 123) << "[" << c.text << "]";
    }
}

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
};

TEST(LexicalCast, DoubleForms)
{
    const DoubleCase cases[] = {
        {"1.5", true, 1.5},
        {"-2", true, -2.0},
        {"+3.25", true, 3.25},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"-.5e+1", true, -5.0},
        {"1e3", true, 1000.0},
        {"1E-2", true, 0.01},
        {"00.125", true, 0.125},
        {"0.006", true, 0.006},
        {"1797252831", true, 1797252831.0},
        {"1e-400", true, 0.0},  // too small: reads as zero, like a stream read
    };
    for (const DoubleCase& c : cases) {
        double value = 123.0;
        EXPECT_TRUE(vorn::lexical_cast(c.text, value)) << "[" << c.text << "]";
        EXPECT_DOUBLE_EQ(value, c.value) << "[" << c.text << "]";
    }
}

TEST(LexicalCast, DoubleRefusesBlanksJunkOverflowAndNonFiniteWords)
{
    // Overflowing magnitudes, malformed exponents, hex forms, suffixes and every spelling of nan
    // or infinity are refused, while underflow is accepted as zero.
    const char* const refused[] = {
        "", " 1", "1 ", "\t1", ".", "-", "+", "-.", "e5", "1e", "1e+", "1e-", "1.2.3", "1..2",
        "0x1p3", "0x10", "1,5", "1.5f", "1e5.5", "1e400", "-1e400", "1e99999999999999999999",
        "nan", "NaN", "NAN", "-nan", "+nan", "nan(1)", "inf", "INF", "+inf", "-Inf", "infinity",
        "Infinity", "-INFINITY", "+infinity",
    };
    for (const char* text : refused) {
        double value = 123.0;
        EXPECT_FALSE(vorn::lexical_cast(text, value)) << "[" << text << "]";
        EXPECT_EQ(value, 123.0) << "[" << text << "]";
    }
}

TEST(LexicalCast, DoubleRangeWithoutExponent)
{
    // 400 digits after the point: far below the smallest subnormal, reads as zero.
    double value = 123.0;
    // "0." plus 400 zeros and a 1 is 1e-401, which underflows to zero and is accepted, unlike
    // overflow.
    EXPECT_TRUE(vorn::lexical_cast("0." + std::string(400, '0') + "1", value));
    EXPECT_EQ(value, 0.0);
    // 401 digits before the point: past the largest double, refused.
    value = 123.0;
    // "1" followed by 400 zeros is 1e400, beyond the largest double of about 1.8e308, so it is
    // refused even with no exponent letter.
    EXPECT_FALSE(vorn::lexical_cast("1" + std::string(400, '0'), value));
    EXPECT_FALSE(vorn::lexical_cast("-1" + std::string(400, '0') + ".5", value));
    EXPECT_EQ(value, 123.0);
}

TEST(LexicalCast, DoubleIsExact)
{
    double value = 0.0;
    ASSERT_TRUE(vorn::lexical_cast("0.1", value));
    EXPECT_EQ(value, 0.1);  // correctly rounded, same as the compiler's literal
    ASSERT_TRUE(vorn::lexical_cast("1.7976931348623157e308", value));
    EXPECT_EQ(value, 1.7976931348623157e308);
    // 1.8e308 exceeds the largest finite double, so the cast fails and the value read just before
    // must remain.
    EXPECT_FALSE(vorn::lexical_cast("1.8e308", value));
    EXPECT_EQ(value, 1.7976931348623157e308);
}

}  // namespace
