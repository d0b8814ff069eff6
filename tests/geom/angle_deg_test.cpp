/*
 * Unit tests pin down AngleDeg, a degree-valued angle held in a single double. Construction,
 * assignment and arithmetic all fold results into the closed range [-180, 180], and the static
 * helpers convert units and evaluate trigonometry in degrees. The comparison, arc and bisector
 * queries measure from one angle towards another in the positive direction. Most tests loop over a
 * table of inputs and expected outputs, streaming a label so a failing row names itself. The
 * min/max tests capture std::cerr to check the exact message printed when an error range is
 * refused.
 */
#include <vorn/geom/angle_deg.h>

#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

using vorn::AngleDeg;

namespace {

// Rounding slack of a few sin/cos evaluations.
constexpr double kTol = 1.0e-12;

// Cos of 150 and 210 degrees, and sin of 60 and 120, equal plus or minus this value in the min/max
// tables below.
const double kSqrt3Half = std::sqrt(3.0) / 2.0;

}  // namespace

TEST(AngleDeg, IsSmallTriviallyCopyableValue)
{
    // Checks at compile time that the value can be copied bytewise and carries nothing beyond one
    // double.
    static_assert(std::is_trivially_copyable_v<AngleDeg>);
    static_assert(sizeof(AngleDeg) == sizeof(double));
    // A default-constructed angle is zero.
    EXPECT_EQ(AngleDeg().degree(), 0.0);
}

TEST(AngleDeg, NormalisesIntoClosedHalfTurnRange)
{
    struct Case {
        double in;
        double out;
    };
    // Both ends of the range survive: 180 stays 180 and -180 stays -180, and 540 and -540 keep
    // their signs. Large inputs lose whole turns; for example, 1e6 minus 2777 * 360 leaves 280,
    // which folds to -80.
    const Case cases[] = {
        {0.0, 0.0},       {90.0, 90.0},     {180.0, 180.0},  {-180.0, -180.0},
        {181.0, -179.0},  {-181.0, 179.0},  {359.0, -1.0},   {-359.0, 1.0},
        {360.0, 0.0},     {-360.0, 0.0},    {540.0, 180.0},  {-540.0, -180.0},
        {725.0, 5.0},     {-725.0, -5.0},   {720.5, 0.5},    {1.0e6, -80.0},
        {-1.0e6, 80.0},   {361.0, 1.0},     {-361.0, -1.0},
    };
    for (const Case& c : cases) {
        // The constructor, the static helper and assignment from a double must all fold in the
        // same way.
        EXPECT_DOUBLE_EQ(AngleDeg(c.in).degree(), c.out) << "in " << c.in;
        EXPECT_DOUBLE_EQ(AngleDeg::normalize_angle(c.in), c.out) << "in " << c.in;
        AngleDeg assigned;
        assigned = c.in;
        EXPECT_DOUBLE_EQ(assigned.degree(), c.out) << "in " << c.in;
    }
}

TEST(AngleDeg, NormaliseKeepsNaNAndTurnsInfinityIntoNaN)
{
    EXPECT_TRUE(std::isnan(AngleDeg(std::numeric_limits<double>::quiet_NaN()).degree()));
    // Infinity has no remainder by whole turns, and the expected result is NaN rather than a
    // clamped value.
    EXPECT_TRUE(std::isnan(AngleDeg(std::numeric_limits<double>::infinity()).degree()));
    EXPECT_TRUE(std::isnan(AngleDeg::normalize_angle(-std::numeric_limits<double>::infinity())));
}

TEST(AngleDeg, ArithmeticStaysNormalised)
{
    // 180 + 180 = 360 folds to 0, while negating keeps the endpoints apart: -(-180) gives 180 and
    // -(180) gives -180.
    EXPECT_DOUBLE_EQ((AngleDeg(180) + AngleDeg(180)).degree(), 0.0);
    EXPECT_DOUBLE_EQ((-AngleDeg(-180)).degree(), 180.0);
    EXPECT_DOUBLE_EQ((-AngleDeg(180)).degree(), -180.0);
    EXPECT_DOUBLE_EQ((-AngleDeg(30)).degree(), -30.0);
    // 170 + 20 = 190 folds to -170; below, 10 - (-175) = 185 gives -175 and -100 - 100 = -200
    // gives 160.
    EXPECT_DOUBLE_EQ((AngleDeg(170) + 20.0).degree(), -170.0);
    EXPECT_DOUBLE_EQ((AngleDeg(-170) - 20.0).degree(), 170.0);
    EXPECT_DOUBLE_EQ((AngleDeg(-170) - 10.0).degree(), -180.0);
    EXPECT_DOUBLE_EQ((AngleDeg(10) - AngleDeg(-175)).degree(), -175.0);
    EXPECT_DOUBLE_EQ((AngleDeg(-100) - AngleDeg(100)).degree(), 160.0);

    AngleDeg a(170);
    // 170 + 100 = 270 folds to -90, and then -90 - 100 = -190 folds back to 170.
    a += AngleDeg(100);
    EXPECT_DOUBLE_EQ(a.degree(), -90.0);
    a -= AngleDeg(100);
    EXPECT_DOUBLE_EQ(a.degree(), 170.0);
    a += 730.0;  // 900 reduces to 180, which stays 180
    EXPECT_DOUBLE_EQ(a.degree(), 180.0);
    a -= 1.0;
    EXPECT_DOUBLE_EQ(a.degree(), 179.0);
    // the operands are left alone
    const AngleDeg b(30);
    // The binary operators return a new value and leave the left operand as it was.
    const AngleDeg sum = b + 40.0;
    EXPECT_DOUBLE_EQ(b.degree(), 30.0);
    EXPECT_DOUBLE_EQ(sum.degree(), 70.0);
}

TEST(AngleDeg, TrigonometryAndAbs)
{
    // The degree argument goes through radians, so the results are compared within kTol rather
    // than exactly.
    EXPECT_NEAR(AngleDeg(60).cos(), 0.5, kTol);
    EXPECT_NEAR(AngleDeg(-30).sin(), -0.5, kTol);
    EXPECT_DOUBLE_EQ(AngleDeg(-135).abs(), 135.0);
    EXPECT_NEAR(AngleDeg::cos_deg(120.0), -0.5, kTol);
    EXPECT_NEAR(AngleDeg::sin_deg(390.0), 0.5, kTol);
    EXPECT_DOUBLE_EQ(AngleDeg::rad2deg(AngleDeg::PI), 180.0);
    EXPECT_DOUBLE_EQ(AngleDeg::deg2rad(90.0), AngleDeg::PI / 2.0);
    // The two factors must equal the doubles nearest pi/180 and 180/pi.
    EXPECT_DOUBLE_EQ(AngleDeg::DEG2RAD, 0.017453292519943295);
    EXPECT_DOUBLE_EQ(AngleDeg::RAD2DEG, 57.29577951308232);
    EXPECT_DOUBLE_EQ(AngleDeg::TWO_PI, 2.0 * AngleDeg::PI);
}

TEST(AngleDeg, AsinClampsItsArgument)
{
    struct Case {
        double in;
        double out;
    };
    // Arguments beyond [-1, 1] are clamped to the nearer end instead of giving NaN: 1.5 gives 90
    // and -7 gives -90.
    const Case cases[] = {
        {1.0, 90.0}, {1.5, 90.0}, {-1.0, -90.0}, {-7.0, -90.0}, {0.5, 30.0}, {0.0, 0.0},
        {-0.5, -30.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleDeg::asin_deg(c.in), c.out, kTol) << "in " << c.in;
    }
}

TEST(AngleDeg, Atan2OfOriginIsZero)
{
    struct Case {
        double y;
        double x;
        double out;
    };
    // The origin gives 0, and y = 0 with x = -1 gives +180, not -180.
    const Case cases[] = {
        {0.0, 0.0, 0.0},   {1.0, 0.0, 90.0},    {0.0, -1.0, 180.0},
        {-1.0, -1.0, -135.0}, {-2.0, 0.0, -90.0}, {1.0, 1.0, 45.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleDeg::atan2_deg(c.y, c.x), c.out, kTol) << c.y << ", " << c.x;
    }
}

TEST(AngleDeg, LeftAndRightTests)
{
    struct Case {
        double self;
        double other;
        bool left;
        bool left_equal;
        bool right;
    };
    // Self is left of other when other lies less than a half turn ahead in the positive direction.
    // For 170 against -170, the difference -340 folds to 20, so the answer is left. Angles exactly
    // a half turn apart are neither, and left-equal also accepts equal angles.
    const Case cases[] = {
        {0, 90, true, true, false},       // a quarter turn in the positive direction
        {90, 0, false, false, true},
        {170, -170, true, true, false},   // across +-180: difference -340
        {-170, 170, false, false, true},  // difference 340
        {0, 180, false, false, false},    // a half turn is neither
        {180, 0, false, false, false},
        {45, 45, false, true, false},     // equal angles
        {0, 179, true, true, false},
        {0, -179, false, false, true},
    };
    for (const Case& c : cases) {
        const AngleDeg self(c.self);
        const AngleDeg other(c.other);
        EXPECT_EQ(self.isLeftOf(other), c.left) << c.self << " vs " << c.other;
        EXPECT_EQ(self.isLeftEqualOf(other), c.left_equal) << c.self << " vs " << c.other;
        EXPECT_EQ(self.isRightOf(other), c.right) << c.self << " vs " << c.other;
    }
}

TEST(AngleDeg, IsWithinArcFromLeftToRight)
{
    struct Case {
        double angle;
        double left;
        double right;
        bool within;
    };
    // The arc runs from left in the positive direction to right, with both ends included. Left 10
    // and right -10 therefore give the long 340-degree arc, which holds 90 and 180 but not 0.
    const Case cases[] = {
        {0, -10, 10, true},
        {-10, -10, 10, true},   // ends included
        {10, -10, 10, true},
        {11, -10, 10, false},
        {180, 170, -170, true},  // short arc across +-180
        {-175, 170, -170, true},
        {0, 170, -170, false},
        {0, 10, -10, false},     // long arc
        {180, 10, -10, true},
        {90, 10, -10, true},
        {10, 10, -10, true},
        {30, 30, 30, true},      // a single direction
        {31, 30, 30, false},
        {90, 0, 180, true},      // exactly a half turn
        {-90, 0, 180, false},
        {0, -90, 90, true},
        {180, -90, 90, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AngleDeg(c.angle).isWithin(AngleDeg(c.left), AngleDeg(c.right)), c.within)
            << c.angle << " in [" << c.left << ", " << c.right << "]";
    }
}

TEST(AngleDeg, BisectIsMiddleOfPositiveArc)
{
    struct Case {
        double left;
        double right;
        double mid;
    };
    // The middle is left plus half the positive sweep to right. From 120 to 0 the sweep is 240, so
    // the middle is 240, which folds to -120. Equal ends count as a full turn, so 30 gives 210,
    // which folds to -150.
    const Case cases[] = {
        {-10, 10, 0},
        {10, -10, 180},
        {170, -170, 180},
        {-170, 170, 0},
        {30, 30, -150},    // equal ends: the opposite direction
        {0, 120, 60},
        {120, 0, -120},
        {-90, 90, 0},      // half turns: the middle of the positive arc
        {90, -90, 180},
        {0, 180, 90},
        {0, -180, 90},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleDeg::bisect(AngleDeg(c.left), AngleDeg(c.right)).degree(), c.mid, kTol)
            << c.left << " .. " << c.right;
    }
}

TEST(AngleDeg, BisectLiesOnTheArcItHalves)
{
    // Both loops include -180 and 180, which are one direction, so the check also covers pairs
    // whose raw numbers differ by a whole turn.
    for (int left = -180; left <= 180; left += 15) {
        for (int right = -180; right <= 180; right += 15) {
            const AngleDeg l(left);
            const AngleDeg r(right);
            const AngleDeg mid = AngleDeg::bisect(l, r);
            // Skipping these pairs matters because their bisector points the opposite way, which
            // lies outside an arc that is a single direction.
            if (AngleDeg::normalize_angle(right - left) == 0.0) {
                continue;  // same direction: the answer is the opposite one
            }
            EXPECT_TRUE(mid.isWithin(l, r)) << left << " .. " << right << " -> " << mid.degree();
        }
    }
}

TEST(AngleDeg, CosMinMaxOverErrorRange)
{
    struct Case {
        double angle;
        double err;
        double min;
        double max;
    };
    // Each row covers the range angle +- err. For example, 170 +- 20 spans 150 to 190; it passes
    // 180 for the minimum of -1, and its ends give the maximum -kSqrt3Half.
    const Case cases[] = {
        {170, 20, -1.0, -kSqrt3Half},          // passes 180
        {-170, 20, -1.0, -kSqrt3Half},         // passes -180
        {0, 10, std::cos(10.0 * AngleDeg::DEG2RAD), 1.0},
        {60, 0, 0.5, 0.5},
        {90, 30, -0.5, 0.5},
        {-100, 100, -1.0, 1.0},
        {0, 180, -1.0, 1.0},
    };
    for (const Case& c : cases) {
        // 99 lies outside [-1, 1], so an output the call never writes fails the check.
        double mn = 99.0;
        double mx = 99.0;
        AngleDeg(c.angle).cosMinMax(c.err, &mn, &mx);
        EXPECT_NEAR(mn, c.min, kTol) << c.angle << " +- " << c.err;
        EXPECT_NEAR(mx, c.max, kTol) << c.angle << " +- " << c.err;
    }
}

TEST(AngleDeg, SinMinMaxOverErrorRange)
{
    struct Case {
        double angle;
        double err;
        double min;
        double max;
    };
    // -170 +- 20 spans -190 to -150. -190 is the direction 170, which gives the maximum sin 10
    // degrees, and -150 gives the minimum -0.5.
    const Case cases[] = {
        {0, 180, -1.0, 1.0},
        {90, 30, kSqrt3Half, 1.0},
        {0, 0, 0.0, 0.0},
        {-170, 20, -0.5, std::sin(10.0 * AngleDeg::DEG2RAD)},
        {180, 100, -1.0, 1.0},  // raw bounds 80 .. 280 pass 90 and 270
        {-180, 100, -1.0, 1.0}, // raw bounds -280 .. -80 pass -270 and -90
        {-60, 30, -1.0, -0.5},  // -90 is an end of the range, reached by its value
    };
    for (const Case& c : cases) {
        double mn = 99.0;
        double mx = 99.0;
        AngleDeg(c.angle).sinMinMax(c.err, &mn, &mx);
        EXPECT_NEAR(mn, c.min, kTol) << c.angle << " +- " << c.err;
        EXPECT_NEAR(mx, c.max, kTol) << c.angle << " +- " << c.err;
    }
}

TEST(AngleDeg, MinMaxRefusesBadErrorRangeWithMessage)
{
    struct Case {
        bool use_sin;
        double err;
        const char* text;
    };
    // An error below 0, above 180 or NaN is refused. The message shows the value as streamed (-1.0
    // as -1, NaN as nan). An error of exactly 180 is accepted, as the {0, 180} rows above show.
    const Case cases[] = {
        {true, 181.0, "AngleDeg::sinMinMax() invalid error range. 181\n"},
        {true, -0.5, "AngleDeg::sinMinMax() invalid error range. -0.5\n"},
        {false, -1.0, "AngleDeg::cosMinMax() invalid error range. -1\n"},
        {false, 200.0, "AngleDeg::cosMinMax() invalid error range. 200\n"},
        {false, std::numeric_limits<double>::quiet_NaN(),
         "AngleDeg::cosMinMax() invalid error range. nan\n"},
    };
    for (const Case& c : cases) {
        double mn = 5.0;
        double mx = 5.0;
        // The capture lives for one iteration, so each row's message is checked on its own.
        vorn_test::StreamCapture err(std::cerr);
        if (c.use_sin) {
            AngleDeg(0).sinMinMax(c.err, &mn, &mx);
        } else {
            AngleDeg(0).cosMinMax(c.err, &mn, &mx);
        }
        EXPECT_EQ(err.text(), c.text);
        // After a refusal the outputs fall back to -1 and 1, which bound every sine and cosine.
        EXPECT_EQ(mn, -1.0);
        EXPECT_EQ(mx, 1.0);
    }
}

TEST(AngleDeg, MinMaxSkipsNullOutputs)
{
    double mx = 5.0;
    // A null output is skipped while the other is still written: cos over -10 to 10 peaks at 1.
    AngleDeg(0).cosMinMax(10.0, nullptr, &mx);
    EXPECT_DOUBLE_EQ(mx, 1.0);
    double mn = 5.0;
    AngleDeg(0).sinMinMax(30.0, &mn, nullptr);
    EXPECT_NEAR(mn, -0.5, kTol);
    vorn_test::StreamCapture err(std::cerr);
    // With both outputs null the range is still checked, and the message still appears.
    AngleDeg(0).sinMinMax(500.0, nullptr, nullptr);
    EXPECT_EQ(err.text(), "AngleDeg::sinMinMax() invalid error range. 500\n");
}
