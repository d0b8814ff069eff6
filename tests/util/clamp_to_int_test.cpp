/*
 * Checks clamp_to_int against a table of doubles. Values inside the range are truncated towards
 * zero. Values beyond the range, or beyond the int range, land on the nearest bound, and so do
 * infinities. A NaN of either sign yields the given fallback.
 */
#include <vorn/util/clamp_to_int.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// One row: the input, the inclusive bounds lo and hi, the value to return for NaN, and the
// expected result.
struct ClampCase {
    double value;
    int lo, hi, nan_value;
    int expected;
};

TEST(ClampToInt, TruncatesWithinTheRangeAndClampsTheRest)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // std::ceil(12.01) is exactly 13.0, so truncation leaves 13. Both -0.5 and -1.0e-300 truncate
    // to 0, which already lies inside [0, 100], so no clamping is involved.
    const ClampCase cases[] = {
        {7.9, 0, 100, -1, 7},           // truncated, as a cast does
        {-7.9, -100, 100, 0, -7},       // towards zero
        {std::ceil(12.01), 0, 100, -1, 13},
        {0.0, 0, 100, -1, 0},
        {100.0, 0, 100, -1, 100},       // the bounds themselves
        {99.999, 0, 100, -1, 99},
        {-0.5, 0, 100, -1, 0},
        {-1.0e-300, 0, 100, -1, 0},
        {2.1e9, 0, 1000, -1, 1000},     // beyond the int range
        {1.0e20, INT_MIN, INT_MAX, 0, INT_MAX},
        {1.0e308, 0, 1000, -1, 1000},
        {-1.0e308, -1000, 1000, 0, -1000},
        {-2.2e9, INT_MIN, INT_MAX, 0, INT_MIN},
        {inf, 0, 1000, -1, 1000},
        {-inf, 1, 1000, -1, 1},
        {nan, 0, 1000, 1000, 1000},
        {-nan, 0, 1000, 5, 5},
        {nan, 0, 1000, -1, -1},         // the fallback need not lie in the range
    };
    for (const ClampCase& c : cases) {
        EXPECT_EQ(vorn::clamp_to_int(c.value, c.lo, c.hi, c.nan_value), c.expected)
            << c.value << " in [" << c.lo << ", " << c.hi << "]";
    }
}

}  // namespace
