/*
 * Checks that write_command_number and format_default_double write doubles the way printf "%.6g"
 * and plain stream insertion do. A table of chosen values pins the exact texts, including the
 * cases where the fast formatter must decline and return an empty text. A seeded sweep of 300000
 * values of many scales, signs and bit patterns compares every fast text with printf and limits
 * how often it declines. A last test gives the stream a precision, fixed, width or showpos setting
 * and expects the stream's own formatting. The four helpers produce the texts that are compared.
 */
#include <vorn/player/command_number.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>

using namespace vorn;

namespace {

std::string printf_g6(const double v)
{
    char buf[64];
    // snprintf returns the length of the text, and any "%.6g" text fits easily in 64 bytes, so n
    // can be used directly as the string length.
    const int n = std::snprintf(buf, sizeof(buf), "%.6g", v);
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string streamed(const double v)
{
    std::ostringstream os;
    // A default stream writes a double in general form with precision 6, which is the same rule as
    // "%.6g".
    os << v;
    return os.str();
}

std::string written(const double v)
{
    std::ostringstream os;
    // The stream is fresh, so write_command_number sees default flags and may take its fast route.
    write_command_number(os, v);
    return os.str();
}

// The fast text, or "" when the formatter declines.
std::string fast(const double v)
{
    char buf[16];
    // A declined value gives n == 0, so the helper returns "" and the table's empty expectations
    // match it.
    const int n = format_default_double(v, buf);
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

TEST(CommandNumber, TableOfValuesFormattedLikePrintf)
{
    struct Case {
        double v;
        const char* text;  // "" = the formatter must decline
    };
    // This is the largest double below 1e6; at six digits it rounds to 1e+06, so the fast
    // formatter must decline it.
    const double below_1e6 = std::nextafter(1e6, 0.0);
    // %g switches to exponent form when the decimal exponent after rounding is below -4 or at
    // least 6. For example, 99999.96 rounds to 100000 and stays plain, while 999999.6 rounds to
    // 1e+06. Likewise -37.49999 rounds to -37.5000, and the trailing zeros are dropped.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {100.0, "100"},
        {-180.0, "-180"},
        {37.5, "37.5"},
        {-37.49999, "-37.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333"},
        {-2.0 / 3.0, "-0.666667"},
        {0.0001, "0.0001"},
        {0.000123456789, "0.000123457"},
        {-0.00099999951, "-0.001"},
        {9.9999996, "10"},
        {99999.96, "100000"},
        {123456.4, "123456"},
        {999999.4, "999999"},
        {1e-5, ""},               // exponent form
        {0.00009999996, "0.0001"},  // rounds up into the plain form
        {0.0000999994, ""},       // stays 9.99999e-05
        {999999.6, ""},           // 1e+06
        {below_1e6, ""},
        {1e6, ""},
        {100000.5, ""},  // an exact tie: printf decides
        {0.5, "0.5"},
        {2.5, "2.5"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::denorm_min(), ""},
    };
    // A declined value must still be written correctly, so written is compared with printf for
    // finite values and with stream insertion for every value, including NaN and infinity.
    for (const Case& c : cases) {
        SCOPED_TRACE(printf_g6(c.v));
        EXPECT_EQ(fast(c.v), c.text);
        if (std::isfinite(c.v)) {
            EXPECT_EQ(written(c.v), printf_g6(c.v));
        }
        EXPECT_EQ(written(c.v), streamed(c.v));
    }
}

TEST(CommandNumber, RandomValuesOfEveryScaleMatchPrintf)
{
    // The fixed seed makes every run draw the same values, so a failure can be reproduced.
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-6, 7);
    std::uniform_int_distribution<std::uint64_t> bits;
    int declined = 0;
    const int n = 300000;
    for (int i = 0; i < n; ++i) {
        // Exponents from -6 to 7 reach both declining ranges, below 1e-4 and from 1e6 upward.
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        switch (i % 4) {
        case 1:
            v = -v;
            break;
        case 2:  // a value of few digits, as commands mostly carry, and its neighbours
            v = std::round(v * 100.0) / 100.0;
            v = (i % 8 == 2) ? std::nextafter(v, 0.0) : v;
            break;
        case 3: {  // any bit pattern in the formatter's range
            double r;
            const std::uint64_t b = bits(rng);
            static_assert(sizeof(r) == sizeof(b), "64-bit double");
            std::memcpy(&r, &b, sizeof(r));
            // fmod keeps the sign and brings the magnitude below 1e6. Patterns that decode to NaN
            // or infinity become 1.0.
            v = std::isfinite(r) ? std::fmod(r, 1e6) : 1.0;
            break;
        }
        default:
            break;
        }
        const std::string f = fast(v);
        if (!f.empty()) {
            // hexfloat prints the exact bits of a failing value.
            ASSERT_EQ(f, printf_g6(v)) << std::hexfloat << v;
        } else if (i % 4 != 2 && std::fabs(v) >= 1e-3 && std::fabs(v) < 1e5) {
            ++declined;  // only a near-tie, rare among values of many digits
        }
    }
    EXPECT_LT(declined, n / 1000);
}

TEST(CommandNumber, StreamsOfAnotherFormatTakeTheStreamsWay)
{
    struct Case {
        const char* name;
        void (*format)(std::ostream&);
        const char* expected;
    };
    const Case cases[] = {
        { "precision 3", [](std::ostream& os) { os << std::setprecision(3); }, "12.3" },
        { "fixed", [](std::ostream& os) { os << std::fixed; }, "12.345679" },
        { "width 9", [](std::ostream& os) { os << std::setw(9); }, "  12.3457" },
        { "showpos", [](std::ostream& os) { os << std::showpos; }, "+12.3457" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream os;
        c.format(os);
        // Each expected text is what plain insertion gives under that setting: three significant
        // digits, six decimals, left padding to nine characters, or a leading plus sign.
        write_command_number(os, 12.3456789);
        EXPECT_EQ(os.str(), c.expected);
    }
}
