/*
 * Tests Circle2D: a centre with a radius that is not negative, a strict interior test, crossings
 * with lines, circles, segments and rays, and circumcircles through three points. Crossing tests
 * start both output points at the sentinel UNTOUCHED and compare them with expectCrossings, so a
 * slot the call must not write is seen to stay unchanged. A second call with null outputs must
 * return the same count. Diagnostics on std::cerr are captured by StreamCapture and compared word
 * for word, including those raised by Line2D and Triangle2D on the way to a circumcircle.
 */
#include <vorn/geom/circle_2d.h>

#include "support/crossings.h"
#include "support/stream_capture.h"

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/segment_2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Circle2D;
using vorn::Line2D;
using vorn::Ray2D;
using vorn::Segment2D;
using vorn::Vector2D;
using vorn_test::CrossingCase;
using vorn_test::expectCrossings;
using vorn_test::expectCrossingTable;
using vorn_test::StreamCapture;
using vorn_test::UNTOUCHED;

// Centres come from a square root and a few divisions of small numbers; 1e-9 m is far
// below any distance the callers tell apart and far above that rounding.
constexpr double TOL = 1.0e-9;

// Unit circles centred at (0, 0) and (1, 0) cross at x = 0.5, y = +-HALF_SQRT3. The line y = x
// meets the unit circle at +-HALF_SQRT2 on both axes.
const double HALF_SQRT3 = std::sqrt(3.0) / 2.0;
const double HALF_SQRT2 = std::sqrt(2.0) / 2.0;

TEST(Circle2D, ConstructionAndArea)
{
    // A default circle has centre (0, 0), radius 0 and therefore area 0.
    const Circle2D zero;
    EXPECT_EQ(zero.center(), Vector2D(0.0, 0.0));
    EXPECT_EQ(zero.radius(), 0.0);
    EXPECT_EQ(zero.area(), 0.0);

    // A valid radius must construct without any message.
    StreamCapture err(std::cerr);
    const Circle2D c(Vector2D(1.0, -2.0), 2.0);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(c.center(), Vector2D(1.0, -2.0));
    EXPECT_EQ(c.radius(), 2.0);
    // acos(-1) is pi, so a radius of 2 gives the area pi * 4.
    EXPECT_DOUBLE_EQ(c.area(), 4.0 * std::acos(-1.0));
}

TEST(Circle2D, NegativeRadiusIsReportedAndBecomesZero)
{
    StreamCapture err(std::cerr);
    // A negative radius is reported and stored as 0. Because the interior test is strict, the zero
    // circle then holds not even its own centre.
    const Circle2D c(Vector2D(0.0, 0.0), -3.0);
    EXPECT_EQ(err.text(), "Circle2D::Circle2D(). radius must be positive value.\n");
    EXPECT_EQ(c.radius(), 0.0);
    EXPECT_FALSE(c.contains(Vector2D(0.0, 0.0)));
}

TEST(Circle2D, ContainsIsStrict)
{
    const Circle2D unit(Vector2D(0.0, 0.0), 1.0);
    // The same checks run through the Region2D base reference to confirm that the overriding
    // contains gives the same answers.
    const vorn::Region2D& region = unit;
    // Points exactly on the circle, such as (1, 0) and (0, -1), count as outside; only distances
    // below the radius are inside.
    const struct {
        Vector2D p;
        bool inside;
    } cases[] = {
        {Vector2D(0.0, 0.0), true},
        {Vector2D(0.5, -0.5), true},
        {Vector2D(0.999999, 0.0), true},
        {Vector2D(1.0, 0.0), false},
        {Vector2D(0.0, -1.0), false},
        {Vector2D(1.5, 0.0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p);
        EXPECT_EQ(unit.contains(c.p), c.inside);
        EXPECT_EQ(region.contains(c.p), c.inside);
    }
    // The centre does not sit at the origin.
    const Circle2D off(Vector2D(10.0, 10.0), 1.0);
    EXPECT_TRUE(off.contains(Vector2D(10.5, 10.0)));
    EXPECT_FALSE(off.contains(Vector2D(0.0, 0.0)));
}

TEST(Circle2D, LineCrossings)
{
    const Vector2D none = UNTOUCHED;
    // The three-number Line2D rows read as a x + b y + c = 0; for example, (0, 1, -1) is y = 1 and
    // (1, 0, -2) is x = 2. A tangent gives a count of 1 and writes only the first point. Each row
    // fixes the order of the two points.
    const struct {
        const char* name;
        Circle2D circle;
        Line2D line;
        int count;
        Vector2D first, second;
    } cases[] = {
        {"y=0", Circle2D(Vector2D(0, 0), 1), Line2D(0, 1, 0), 2, Vector2D(1, 0), Vector2D(-1, 0)},
        {"tangent y=1", Circle2D(Vector2D(0, 0), 1), Line2D(0, 1, -1), 1, Vector2D(0, 1), none},
        {"miss y=2", Circle2D(Vector2D(0, 0), 1), Line2D(0, 1, -2), 0, none, none},
        {"x=0", Circle2D(Vector2D(0, 0), 1), Line2D(1, 0, 0), 2, Vector2D(0, 1), Vector2D(0, -1)},
        {"y=x", Circle2D(Vector2D(0, 0), 1), Line2D(Vector2D(0, 0), Vector2D(1, 1)), 2,
         Vector2D(HALF_SQRT2, HALF_SQRT2), Vector2D(-HALF_SQRT2, -HALF_SQRT2)},
        {"horizontal, moved centre", Circle2D(Vector2D(2, 3), 1), Line2D(Vector2D(0, 3), Vector2D(1, 3)), 2,
         Vector2D(3, 3), Vector2D(1, 3)},
        {"vertical, moved centre", Circle2D(Vector2D(1, 1), 1), Line2D(1, 0, -1), 2,
         Vector2D(1, 2), Vector2D(1, 0)},
        {"vertical tangent, moved centre", Circle2D(Vector2D(1, 1), 1), Line2D(1, 0, -2), 1,
         Vector2D(2, 1), none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2D s1 = UNTOUCHED, s2 = UNTOUCHED;
        const int n = c.circle.intersection(c.line, &s1, &s2);
        expectCrossings(n, s1, s2, c.count, c.first, c.second);
        // Passing null for both outputs must still return the count.
        EXPECT_EQ(c.circle.intersection(c.line, nullptr, nullptr), c.count);
    }
}

TEST(Circle2D, IllegalLineIsReportedAndGivesNothing)
{
    const Circle2D unit(Vector2D(0.0, 0.0), 1.0);
    Vector2D s1 = UNTOUCHED, s2 = UNTOUCHED;
    StreamCapture err(std::cerr);
    // With a = b = 0 the line has no direction, so the call reports it, returns 0 and writes
    // neither output.
    EXPECT_EQ(unit.intersection(Line2D(0.0, 0.0, 1.0), &s1, &s2), 0);
    EXPECT_EQ(err.text(), "Circle2D::intersection() illegal line.\n");
    EXPECT_EQ(s1, UNTOUCHED);
    EXPECT_EQ(s2, UNTOUCHED);
}

TEST(Circle2D, CircleCrossings)
{
    const Vector2D none = UNTOUCHED;
    const Circle2D unit(Vector2D(0, 0), 1);
    // Circles that touch from outside or inside give one point. Circles that are apart, nested or
    // concentric with another radius give none, and every row must stay silent.
    const struct {
        const char* name;
        Circle2D other;
        int count;
        Vector2D first, second;
    } cases[] = {
        {"two points", Circle2D(Vector2D(1, 0), 1), 2, Vector2D(0.5, HALF_SQRT3), Vector2D(0.5, -HALF_SQRT3)},
        {"touching outside", Circle2D(Vector2D(2, 0), 1), 1, Vector2D(1, 0), none},
        {"touching inside", Circle2D(Vector2D(0, 0.5), 0.5), 1, Vector2D(0, 1), none},
        {"apart", Circle2D(Vector2D(3, 0), 1), 0, none, none},
        {"nested", Circle2D(Vector2D(0.2, 0), 0.5), 0, none, none},
        {"concentric, other radius", Circle2D(Vector2D(0, 0), 2), 0, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2D s1 = UNTOUCHED, s2 = UNTOUCHED;
        StreamCapture err(std::cerr);
        const int n = unit.intersection(c.other, &s1, &s2);
        EXPECT_EQ(err.text(), "");
        expectCrossings(n, s1, s2, c.count, c.first, c.second);
    }

    // The same circle twice has no radical line.
    StreamCapture err(std::cerr);
    // An identical circle gives a count of 0, not infinitely many, along with the same
    // illegal-line message as a degenerate Line2D.
    EXPECT_EQ(unit.intersection(unit, nullptr, nullptr), 0);
    EXPECT_EQ(err.text(), "Circle2D::intersection() illegal line.\n");
}

TEST(Circle2D, SegmentAndRayKeepOnlyTheirOwnCrossings)
{
    const Circle2D unit(Vector2D(0, 0), 1);
    const Vector2D none = UNTOUCHED;
    const Vector2D right(1, 0), left(-1, 0);

    // Only crossings that lie on the segment are kept. A segment from (0.5, 0) to (5, 0) starts
    // inside and keeps just (1, 0), while a segment wholly inside or beyond the circle keeps
    // nothing.
    const std::vector<CrossingCase<Segment2D>> segments = {
        {"from inside", Segment2D(Vector2D(0.5, 0), Vector2D(5, 0)), 1, right, none},
        {"across", Segment2D(Vector2D(-5, 0), Vector2D(5, 0)), 2, right, left},
        {"second only moves to sol1", Segment2D(Vector2D(-5, 0), Vector2D(-0.5, 0)), 1, left, none},
        {"inside", Segment2D(Vector2D(-0.5, 0), Vector2D(0.5, 0)), 0, none, none},
        {"outside on the line", Segment2D(Vector2D(2, 0), Vector2D(3, 0)), 0, none, none},
    };
    expectCrossingTable(unit, segments);

    // A ray from outside pointing towards the circle lists (1, 0) before (-1, 0), the same order
    // as the line, even though it meets (-1, 0) first. From the centre, AngleDeg(-90) reaches (0,
    // -1).
    const std::vector<CrossingCase<Ray2D>> rays = {
        {"from the centre forwards", Ray2D(Vector2D(0, 0), AngleDeg(0)), 1, right, none},
        {"from the centre backwards", Ray2D(Vector2D(0, 0), AngleDeg(180)), 1, left, none},
        {"from outside towards", Ray2D(Vector2D(-5, 0), AngleDeg(0)), 2, right, left},
        {"from outside away", Ray2D(Vector2D(5, 0), AngleDeg(0)), 0, none, none},
        {"upwards", Ray2D(Vector2D(0, 0), AngleDeg(-90)), 1, Vector2D(0, -1), none},
    };
    expectCrossingTable(unit, rays);
}

TEST(Circle2D, Circumcircle)
{
    const struct {
        Vector2D p0, p1, p2, center;
        double radius;
    } cases[] = {
        {Vector2D(0, 0), Vector2D(2, 0), Vector2D(0, 2), Vector2D(1, 1), std::sqrt(2.0)},
        {Vector2D(0, 0), Vector2D(4, 0), Vector2D(1, 3), Vector2D(2, 1), std::sqrt(5.0)},
        {Vector2D(-1, 5), Vector2D(1, 5), Vector2D(0, 4), Vector2D(0, 5), 1.0},
    };
    // For example, for (0, 0), (4, 0) and (1, 3) the centre (2, 1) is sqrt(5) from each point: 4 +
    // 1 and 1 + 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p0 << c.p1 << c.p2);
        StreamCapture err(std::cerr);
        const Circle2D circle = Circle2D::circumcircle(c.p0, c.p1, c.p2);
        EXPECT_EQ(err.text(), "");
        EXPECT_NEAR(circle.center().x, c.center.x, TOL);
        EXPECT_NEAR(circle.center().y, c.center.y, TOL);
        EXPECT_NEAR(circle.radius(), c.radius, TOL);
    }
}

TEST(Circle2D, CircumcircleOfCollinearPointsIsReportedAndZero)
{
    StreamCapture err(std::cerr);
    // Collinear points have no circumcentre. Triangle2D reports first, then Circle2D, and the
    // result is the zero circle at the origin.
    const Circle2D circle =
        Circle2D::circumcircle(Vector2D(0, 0), Vector2D(1, 0), Vector2D(2, 0));
    EXPECT_EQ(err.text(),
              "Triangle2D::circumcenter() ***ERROR*** at least, two vertex points have same "
              "coordiante.\n(0, 0)(1, 0)(2, 0)\n"
              "Circle2D::circumcircle() ***ERROR*** failed to get circumcenter from "
              "(0, 0)(1, 0)(2, 0)\n");
    EXPECT_EQ(circle.center(), Vector2D(0, 0));
    EXPECT_EQ(circle.radius(), 0.0);
}

TEST(Circle2D, CircumcircleOfEqualPoints)
{
    // Line2D prints this when asked for the bisector of two equal points.
    const std::string bisector_error =
        "(Line2D::perpendicular_bisector) ***ERROR*** input points have same coordinate values "
        "(0, 0)(0, 0)\n";
    const struct {
        const char* name;
        Vector2D p0, p1, p2;
        Vector2D center;
        double radius;
        std::string text;
    } cases[] = {
        // No centre: every unit on the way reports, and the zero circle comes back.
        {"p0 equals p1", Vector2D(0, 0), Vector2D(0, 0), Vector2D(1, 1), Vector2D(0, 0), 0.0,
         bisector_error
             + "Triangle2D::circumcenter() ***ERROR*** at least, two vertex points have same "
               "coordiante.\n(0, 0)(0, 0)(1, 1)\n"
             + "Circle2D::circumcircle() ***ERROR*** failed to get circumcenter from "
               "(0, 0)(0, 0)(1, 1)\n"},
        // The bisector of (0, 0)-(2, 0) meets the fallback line y = 0 at (1, 0).
        {"p2 equals p0", Vector2D(0, 0), Vector2D(2, 0), Vector2D(0, 0), Vector2D(1, 0), 1.0,
         bisector_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamCapture err(std::cerr);
        const Circle2D circle = Circle2D::circumcircle(c.p0, c.p1, c.p2);
        EXPECT_EQ(err.text(), c.text);
        EXPECT_NEAR(circle.center().x, c.center.x, TOL);
        EXPECT_NEAR(circle.center().y, c.center.y, TOL);
        EXPECT_NEAR(circle.radius(), c.radius, TOL);
    }
}

// The static contains asks whether a point lies strictly inside the circle through three others.
// It builds no Circle2D.
TEST(Circle2D, InCircumcircleTest)
{
    // The circle through these three has centre (1, 1) and radius sqrt(2).
    const Vector2D p0(0, 0), p1(2, 0), p2(0, 2);
    // Points just inside and just outside by 1e-3 along the vertical through the centre straddle
    // the radius sqrt(2).
    const struct {
        Vector2D point;
        bool inside;
    } cases[] = {
        {Vector2D(1, 1), true},
        {Vector2D(1, 1 + std::sqrt(2.0) - 1e-3), true},
        {Vector2D(2, 2), false},  // on the circle
        {p0, false},
        {Vector2D(1, 1 + std::sqrt(2.0) + 1e-3), false},
        {Vector2D(-3, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(Circle2D::contains(c.point, p0, p1, p2), c.inside);
        // The turning order of the three points does not matter.
        EXPECT_EQ(Circle2D::contains(c.point, p0, p2, p1), c.inside);
    }

    // Collinear points bound no circle.
    EXPECT_FALSE(Circle2D::contains(Vector2D(1, 0), Vector2D(0, 0), Vector2D(1, 0), Vector2D(2, 0)));
    // Neither a point between the collinear three nor one just off their line counts as inside.
    EXPECT_FALSE(Circle2D::contains(Vector2D(1, 0.1), Vector2D(0, 0), Vector2D(1, 0), Vector2D(2, 0)));
}

}  // namespace
