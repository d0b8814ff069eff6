/*
 * Checks Line2D, a line held as coefficients a, b, c of a*x + b*y + c = 0 and built from two
 * points, from a point and a direction, or from given coefficients. The tests trace the expected
 * coefficients. They also check the ERROR_VALUE results when a coordinate cannot be solved or the
 * line is degenerate, and the invalid points returned for parallel lines and degenerate
 * projections. The perpendicular-bisector tests capture std::cerr to check the message printed for
 * coincident points.
 */
#include <vorn/geom/line_2d.h>

#include "support/expect_point.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using vorn::AngleDeg;
using vorn::Line2D;
using vorn::Vector2D;

namespace {

using vorn_test::expect_point;

// Rounding slack of a few sin/cos evaluations.
constexpr double kTol = 1.0e-12;

static_assert(std::is_trivially_copyable_v<Line2D>);
// The two sentinels are required to be the same value, so a failed coordinate or distance compares
// equal to Vector2D's error value.
static_assert(Line2D::ERROR_VALUE == Vector2D::ERROR_VALUE);

}  // namespace

TEST(Line2D, TwoPointFormOfHorizontalLine)
{
    // The expected values fit a = -(y2 - y1), b = x2 - x1, c = -(a*x1 + b*y1). Here that gives a =
    // -0, b = 10, c = 0, i.e. 10y = 0.
    const Line2D line(Vector2D(0, 0), Vector2D(10, 0));
    EXPECT_EQ(line.a(), 0.0);
    EXPECT_TRUE(std::signbit(line.a()));  // -(0 - 0)
    EXPECT_EQ(line.b(), 10.0);
    EXPECT_EQ(line.c(), 0.0);
    EXPECT_EQ(line.getA(), line.a());
    EXPECT_EQ(line.getB(), line.b());
    EXPECT_EQ(line.getC(), line.c());

    EXPECT_EQ(line.getY(3.0), 0.0);
    // a is zero on a horizontal line, so x cannot be solved for a given y and getX is expected to
    // give ERROR_VALUE.
    EXPECT_EQ(line.getX(0.0), Line2D::ERROR_VALUE);
    // Distance is |a*x + b*y + c| / sqrt(a^2 + b^2): for (5, 2) that is 20 / 10 = 2.
    EXPECT_DOUBLE_EQ(line.dist(Vector2D(5, 2)), 2.0);
    EXPECT_DOUBLE_EQ(line.dist(Vector2D(-5, -3)), 3.0);
}

TEST(Line2D, TwoPointFormKeepsCoefficientsUnnormalised)
{
    Line2D line(0.0, 0.0, 0.0);
    // For (1,2) to (4,8): a = -(8 - 2) = -6, b = 4 - 1 = 3, c = -(-6*1 + 3*2) = 0. The
    // coefficients are not scaled to unit length.
    line.assign(Vector2D(1, 2), Vector2D(4, 8));
    EXPECT_DOUBLE_EQ(line.a(), -6.0);
    EXPECT_DOUBLE_EQ(line.b(), 3.0);
    EXPECT_DOUBLE_EQ(line.c(), 6.0 - 6.0);
    // getY(2.5) = -(a*2.5 + c) / b = 15 / 3 = 5, and getX(6) = -(b*6 + c) / a = -18 / -6 = 3.
    EXPECT_DOUBLE_EQ(line.getY(2.5), 5.0);
    EXPECT_DOUBLE_EQ(line.getX(6.0), 3.0);
}

TEST(Line2D, DirectionFormOfVerticalLine)
{
    // The direction form gives a = -sin(dir) and b = cos(dir). Since cos 90° is not exactly zero
    // in floating point, getY has to treat that tiny b as zero.
    const Line2D line(Vector2D(1, 1), AngleDeg(90));
    EXPECT_DOUBLE_EQ(line.a(), -1.0);
    EXPECT_NEAR(line.b(), 0.0, 1e-15);
    EXPECT_NEAR(line.getX(7.0), 1.0, kTol);
    EXPECT_EQ(line.getY(1.0), Line2D::ERROR_VALUE);  // |b| is about 6e-17
    EXPECT_NEAR(line.dist(Vector2D(4, -3)), 3.0, kTol);

    Line2D other(0.0, 0.0, 0.0);
    // 45° through (0, 2) is y = x + 2, giving y = 5 at x = 3 and x = -2 at y = 0.
    other.assign(Vector2D(0, 2), AngleDeg(45));
    EXPECT_NEAR(other.getY(3.0), 5.0, kTol);
    EXPECT_NEAR(other.getX(0.0), -2.0, kTol);
}

TEST(Line2D, DistanceToDegenerateLineIsErrorValue)
{
    // Equal points give a = b = c = 0, a line with no direction, so dist, projection and
    // intersection must all report failure.
    const Line2D same_points(Vector2D(3, 3), Vector2D(3, 3));
    EXPECT_EQ(same_points.a(), 0.0);
    EXPECT_EQ(same_points.b(), 0.0);
    EXPECT_EQ(same_points.c(), 0.0);
    EXPECT_EQ(same_points.dist(Vector2D(3, 3)), Line2D::ERROR_VALUE);
    // Only a and b decide degeneracy: with c = 5 the line is still rejected.
    EXPECT_EQ(Line2D(0.0, 0.0, 5.0).dist(Vector2D(1, 1)), Line2D::ERROR_VALUE);
    EXPECT_FALSE(same_points.projection(Vector2D(1, 1)).isValid());
    EXPECT_FALSE(same_points.intersection(Line2D(1.0, 0.0, -1.0)).isValid());
}

TEST(Line2D, Intersection)
{
    const Line2D diagonal(1.0, -1.0, 0.0);  // y = x
    const Line2D x5(1.0, 0.0, -5.0);        // x = 5
    // The determinant a1*b2 - a2*b1 is 1*0 - 1*(-1) = 1 here. Both the static and the member form
    // are checked and must agree.
    expect_point(Line2D::intersection(diagonal, x5), Vector2D(5, 5), kTol);
    expect_point(x5.intersection(diagonal), Vector2D(5, 5), kTol);
    // (0,4) to (4,0) gives -4x - 4y + 16 = 0, i.e. x + y = 4, which crosses y = x at (2, 2).
    expect_point(Line2D(Vector2D(0, 4), Vector2D(4, 0)).intersection(diagonal),
                 Vector2D(2, 2), kTol);
}

TEST(Line2D, ParallelOrNearlyParallelLinesHaveNoIntersection)
{
    const Line2D diagonal(1.0, -1.0, 0.0);
    struct Case {
        Line2D other;
        bool valid;
    };
    // Against the diagonal the determinant is a*(-1) - 1*b. The cutoff for treating lines as
    // parallel lies between 5e-11 and 2e-10, and coincident lines count as having no crossing.
    const Case cases[] = {
        {Line2D(2.0, -2.0, 3.0), false},        // parallel
        {diagonal, false},                      // the same line
        {Line2D(-3.0, 3.0, 0.0), false},        // the same line, scaled
        {Line2D(1.0, -1.0 + 5e-11, 1.0), false},  // determinant 5e-11
        {Line2D(1.0, -1.0 + 2e-10, 1.0), true},   // determinant 2e-10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Line2D::intersection(diagonal, c.other).isValid(), c.valid)
            << c.other.a() << " " << c.other.b() << " " << c.other.c();
    }
}

TEST(Line2D, PerpendicularAndProjection)
{
    const Line2D diagonal(1.0, -1.0, 0.0);
    // The expected values fit a' = b, b' = -a, c' = -(a'*px + b'*py), which gives (-1, -1, 2)
    // here.
    const Line2D perp = diagonal.perpendicular(Vector2D(2, 0));
    EXPECT_DOUBLE_EQ(perp.a(), -1.0);
    EXPECT_DOUBLE_EQ(perp.b(), -1.0);
    EXPECT_DOUBLE_EQ(perp.c(), 2.0);  // x + y = 2 through (2, 0)
    // The projection is the foot of the perpendicular: (2, 0) drops onto y = x at (1, 1).
    expect_point(diagonal.projection(Vector2D(2, 0)), Vector2D(1, 1), kTol);
    expect_point(diagonal.projection(Vector2D(3, 3)), Vector2D(3, 3), kTol);  // already on it

    const Line2D axis(Vector2D(0, 0), Vector2D(10, 0));
    expect_point(axis.projection(Vector2D(3, 4)), Vector2D(3, 0), kTol);
    expect_point(axis.projection(Vector2D(-20, -1)), Vector2D(-20, 0), kTol);
}

TEST(Line2D, PerpendicularBisector)
{
    // The coefficients are not normalised: a = 2 and c = -2 describe x = 1, the x of the midpoint.
    const Line2D x1 = Line2D::perpendicular_bisector(Vector2D(0, 0), Vector2D(2, 0));
    EXPECT_DOUBLE_EQ(x1.a(), 2.0);
    EXPECT_DOUBLE_EQ(x1.b(), 0.0);
    EXPECT_DOUBLE_EQ(x1.c(), -2.0);
    EXPECT_DOUBLE_EQ(x1.getX(17.0), 1.0);

    const Vector2D p1(1, 1);
    const Vector2D p2(3, 3);
    const Line2D bisector = Line2D::perpendicular_bisector(p1, p2);
    EXPECT_NEAR(bisector.dist(Vector2D(2, 2)), 0.0, kTol);  // through the midpoint
    EXPECT_NEAR(bisector.dist(Vector2D(0, 4)), 0.0, kTol);  // x + y = 4
    // Equal distance from both input points is the defining property of a bisector.
    EXPECT_NEAR(bisector.dist(p1), bisector.dist(p2), kTol);
}

TEST(Line2D, PerpendicularBisectorOfEqualPointsReportsAndFallsBack)
{
    struct Case {
        Vector2D p1;
        Vector2D p2;
        const char* text;
    };
    // The second pair differs by 5e-11, close enough to be reported as equal. At the stream's
    // default six significant digits both points print as (-0.5, 3).
    const Case cases[] = {
        {Vector2D(1, 2), Vector2D(1, 2),
         "(Line2D::perpendicular_bisector) ***ERROR*** input points have same coordinate values "
         "(1, 2)(1, 2)\n"},
        {Vector2D(-0.5, 3), Vector2D(-0.5 + 5e-11, 3),
         "(Line2D::perpendicular_bisector) ***ERROR*** input points have same coordinate values "
         "(-0.5, 3)(-0.5, 3)\n"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps each case's message separate.
        vorn_test::StreamCapture err(std::cerr);
        const Line2D line = Line2D::perpendicular_bisector(c.p1, c.p2);
        EXPECT_EQ(err.text(), c.text);
        // the horizontal line through p1
        EXPECT_EQ(line.getX(0.0), Line2D::ERROR_VALUE);
        // The fallback line has b = 1 and passes through p1, so getY returns p1.y at any x.
        EXPECT_DOUBLE_EQ(line.getY(100.0), c.p1.y);
        EXPECT_DOUBLE_EQ(line.b(), 1.0);
    }

    vorn_test::StreamCapture err(std::cerr);
    // 1e-9 apart exceeds the equality cutoff, so nothing is printed. The cutoff thus lies between
    // 5e-11 and 1e-9.
    Line2D::perpendicular_bisector(Vector2D(0, 0), Vector2D(1e-9, 0));  // far enough apart
    EXPECT_EQ(err.text(), "");
}
