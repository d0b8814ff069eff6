/*
 * Checks sign, which maps zero of either sign, as double or int, to -1, and the clamps bound and
 * min_max, which must agree on every case.
 */
#include <vorn/geom/math_util.h>

#include <gtest/gtest.h>

TEST(MathUtil, SignOfZeroIsMinusOne)
{
    EXPECT_EQ(vorn::sign(0.0), -1.0);
    EXPECT_EQ(vorn::sign(-0.0), -1.0);
    EXPECT_EQ(vorn::sign(2.5), 1.0);
    EXPECT_EQ(vorn::sign(-3.0), -1.0);
    EXPECT_EQ(vorn::sign(1e-300), 1.0);
    EXPECT_EQ(vorn::sign(7), 1.0);
    EXPECT_EQ(vorn::sign(0), -1.0);
}

TEST(MathUtil, BoundAndMinMaxClamp)
{
    struct Case {
        int low;
        int value;
        int high;
        int out;
    };
    // Both clamps behave as min(max(low, value), high). With low 5 above high 3, max gives 5 or 9
    // and min then yields 3.
    const Case cases[] = {
        {0, 5, 3, 3},   // above
        {0, -1, 3, 0},  // below
        {0, 2, 3, 2},   // inside
        {0, 0, 3, 0},   // on an end
        {5, 1, 3, 3},   // low above high gives high
        {5, 9, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorn::bound(c.low, c.value, c.high), c.out) << c.low << " " << c.value;
        EXPECT_EQ(vorn::min_max(c.low, c.value, c.high), c.out) << c.low << " " << c.value;
    }
    EXPECT_DOUBLE_EQ(vorn::bound(-1.0, 0.25, 1.0), 0.25);
    EXPECT_DOUBLE_EQ(vorn::min_max(-1.0, -4.0, 1.0), -1.0);
}
