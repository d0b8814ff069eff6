/*
 * Tests for Size2D and Rect2D. They cover construction, which turns two corners or signed extents
 * into a non-negative size, and the corners, edges and area derived from left, top, length and
 * width. They also cover validity, containment that includes the border, edge setters, crossings
 * with lines, segments and rays, and the &= and |= operators. Most tests are tables of cases run
 * in a loop under SCOPED_TRACE, so a failure names its row. The crossing tables are checked by the
 * shared helper expectCrossingTable against a fixed 10 by 5 rectangle at the origin.
 */
#include <vorn/geom/rect_2d.h>

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/segment_2d.h>

#include "support/crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Line2D;
using vorn::Ray2D;
using vorn::Rect2D;
using vorn::Segment2D;
using vorn::Size2D;
using vorn::Vector2D;
using vorn_test::CrossingCase;
using vorn_test::expectCrossingTable;
using vorn_test::UNTOUCHED;

// Distances come out of a few multiplications and one division; 1e-9 m is far below any
// distance the callers tell apart and far above the rounding of these small coordinates.
constexpr double TOL = 1.0e-9;

// Uses EXPECT_DOUBLE_EQ, which allows a few units of rounding, so values reached by subtraction
// (such as 10 - 4 = 6) still match. Each of the four fields is reported on its own instead of
// stopping at the first mismatch.
void expectRect(const Rect2D& r, double left, double top, double length, double width)
{
    EXPECT_DOUBLE_EQ(r.left(), left);
    EXPECT_DOUBLE_EQ(r.top(), top);
    EXPECT_DOUBLE_EQ(r.size().length(), length);
    EXPECT_DOUBLE_EQ(r.size().width(), width);
}

// Every way of setting a size (constructor, assign, setLength, setWidth) stores the absolute
// value. Exact EXPECT_EQ works here because dropping a sign loses no precision.
TEST(Size2D, StoresAbsoluteValuesOnEveryPath)
{
    Size2D s(-3.0, -4.0);
    EXPECT_EQ(s.length(), 3.0);
    EXPECT_EQ(s.width(), 4.0);
    s.assign(-1.5, 2.5);
    EXPECT_EQ(s.length(), 1.5);
    EXPECT_EQ(s.width(), 2.5);
    s.setLength(-7.0);
    s.setWidth(-8.0);
    EXPECT_EQ(s.length(), 7.0);
    EXPECT_EQ(s.width(), 8.0);
}

TEST(Rect2D, ConstructionForms)
{
    struct Case {
        std::string name;
        Rect2D rect;
        double left, top, length, width;
    };
    // Both two-corner forms give the same rectangle whichever corners are given, so the smaller x
    // and y become left and top. The corner-and-size form instead keeps its corner and only makes
    // the length positive: -3 becomes 3 with left still 1. For from_center(1, 2, 4, 6): left = 1 -
    // 4/2 = -1 and top = 2 - 6/2 = -1.
    const std::vector<Case> cases = {
        {"edges", Rect2D(0.0, 0.0, 10.0, 5.0), 0.0, 0.0, 10.0, 5.0},
        {"corners reversed", Rect2D(Vector2D(10.0, 5.0), Vector2D(0.0, 0.0)), 0.0, 0.0, 10.0, 5.0},
        {"corners mixed", Rect2D(Vector2D(10.0, 0.0), Vector2D(0.0, 5.0)), 0.0, 0.0, 10.0, 5.0},
        // Negative extents keep the given corner.
        {"negative extents", Rect2D(3.0, 4.0, -2.0, -1.0), 3.0, 4.0, 2.0, 1.0},
        {"corner and size", Rect2D(Vector2D(1.0, 1.0), Size2D(-3.0, 2.0)), 1.0, 1.0, 3.0, 2.0},
        // The corner uses the signed length: 0 - (-2)/2 = 1.
        {"from centre signed", Rect2D::from_center(Vector2D(0.0, 0.0), -2.0, 2.0), 1.0, -1.0, 2.0, 2.0},
        {"from centre numbers", Rect2D::from_center(1.0, 2.0, 4.0, 6.0), -1.0, -1.0, 4.0, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(c.rect, c.left, c.top, c.length, c.width);
    }

    // The assign overloads follow the constructors' rules. A length of -3 becomes 3 while left
    // stays at -1, and a second assign replaces every field.
    Rect2D r(9.0, 9.0, 1.0, 1.0);
    r.assign(-1.0, 2.0, -3.0, 4.0);
    expectRect(r, -1.0, 2.0, 3.0, 4.0);
    r.assign(Vector2D(5.0, 6.0), Size2D(7.0, 8.0));
    expectRect(r, 5.0, 6.0, 7.0, 8.0);
}

TEST(Rect2D, DerivedCornersEdgesAndArea)
{
    // Right is left + length and bottom is top + width, so y grows from top (0) to bottom (5). The
    // centre is the midpoint (5, 2.5) and the area is 10 * 5 = 50.
    const Rect2D r(0.0, 0.0, 10.0, 5.0);
    EXPECT_EQ(r.right(), 10.0);
    EXPECT_EQ(r.bottom(), 5.0);
    EXPECT_EQ(r.topLeft(), Vector2D(0.0, 0.0));
    EXPECT_EQ(r.topRight(), Vector2D(10.0, 0.0));
    EXPECT_EQ(r.bottomLeft(), Vector2D(0.0, 5.0));
    EXPECT_EQ(r.bottomRight(), Vector2D(10.0, 5.0));
    EXPECT_EQ(r.center(), Vector2D(5.0, 2.5));
    EXPECT_EQ(r.area(), 50.0);

    // Each edge line passes through its two corners, half the rectangle away from the centre.
    const struct {
        const char* name;
        Line2D line;
        Vector2D p, q;
        double from_center;
    } edges[] = {
        {"left", r.leftEdge(), r.topLeft(), r.bottomLeft(), 5.0},
        {"right", r.rightEdge(), r.topRight(), r.bottomRight(), 5.0},
        {"top", r.topEdge(), r.topLeft(), r.topRight(), 2.5},
        {"bottom", r.bottomEdge(), r.bottomLeft(), r.bottomRight(), 2.5},
    };
    // Both corners of an edge lie on its line within TOL. The centre (5, 2.5) is 5 from the left
    // and right edges and 2.5 from the top and bottom edges.
    for (const auto& e : edges) {
        SCOPED_TRACE(e.name);
        EXPECT_NEAR(e.line.dist(e.p), 0.0, TOL);
        EXPECT_NEAR(e.line.dist(e.q), 0.0, TOL);
        EXPECT_NEAR(e.line.dist(r.center()), e.from_center, TOL);
    }
}

// A zero length or zero width makes the rectangle invalid, yet area() still returns the plain
// product, 0.
TEST(Rect2D, ValidityNeedsBothExtentsPositive)
{
    EXPECT_TRUE(Rect2D(0.0, 0.0, 10.0, 5.0).isValid());
    EXPECT_FALSE(Rect2D(0.0, 0.0, 0.0, 5.0).isValid());
    EXPECT_FALSE(Rect2D(0.0, 0.0, 10.0, 0.0).isValid());
    EXPECT_EQ(Rect2D(0.0, 0.0, 0.0, 5.0).area(), 0.0);
}

TEST(Rect2D, ContainsIncludesTheBorder)
{
    const Rect2D r(0.0, 0.0, 10.0, 5.0);
    // The same answers are expected when contains is called through a Region2D reference.
    const vorn::Region2D& region = r;
    // The border is closed with no tolerance: both corners (0,0) and (10,5) are inside, and a
    // point only 1e-9 above the top edge is already outside.
    const struct {
        Vector2D p;
        bool inside;
    } cases[] = {
        {Vector2D(0.0, 0.0), true},
        {Vector2D(10.0, 5.0), true},
        {Vector2D(5.0, 2.5), true},
        {Vector2D(10.0, 2.0), true},
        {Vector2D(10.0001, 0.0), false},
        {Vector2D(-0.0001, 2.0), false},
        {Vector2D(5.0, 5.0001), false},
        {Vector2D(5.0, -1.0e-9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p);
        EXPECT_EQ(r.contains(c.p), c.inside);
        EXPECT_EQ(region.contains(c.p), c.inside);
    }
}

// Each setter moves one edge and leaves the opposite edge where it was. If the new value passes
// the opposite edge, the two swap. For example, setLeft(12) with right at 10 gives left 10 and
// length 2. setBottomRight(-3, 2) swaps only in x, giving left -3 and length 3, while y = 2 lies
// below top 0 and just sets width 2.
TEST(Rect2D, EdgeSettersKeepTheOppositeEdgeAndSwapWhenCrossed)
{
    struct Case {
        std::string name;
        std::function<void(Rect2D&)> set;
        double left, top, length, width;
    };
    const std::vector<Case> cases = {
        {"setLeft inside", [](Rect2D& r) { r.setLeft(4.0); }, 4.0, 0.0, 6.0, 5.0},
        {"setLeft past right", [](Rect2D& r) { r.setLeft(12.0); }, 10.0, 0.0, 2.0, 5.0},
        {"setRight inside", [](Rect2D& r) { r.setRight(3.0); }, 0.0, 0.0, 3.0, 5.0},
        {"setRight past left", [](Rect2D& r) { r.setRight(-2.0); }, -2.0, 0.0, 2.0, 5.0},
        {"setTop inside", [](Rect2D& r) { r.setTop(1.0); }, 0.0, 1.0, 10.0, 4.0},
        {"setTop past bottom", [](Rect2D& r) { r.setTop(7.0); }, 0.0, 5.0, 10.0, 2.0},
        {"setBottom outside", [](Rect2D& r) { r.setBottom(8.0); }, 0.0, 0.0, 10.0, 8.0},
        {"setBottom past top", [](Rect2D& r) { r.setBottom(-1.0); }, 0.0, -1.0, 10.0, 1.0},
        {"setTopLeft inside", [](Rect2D& r) { r.setTopLeft(2.0, 1.0); }, 2.0, 1.0, 8.0, 4.0},
        {"setTopLeft past corner", [](Rect2D& r) { r.setTopLeft(12.0, 7.0); }, 10.0, 5.0, 2.0, 2.0},
        {"setBottomRight outside", [](Rect2D& r) { r.setBottomRight(20.0, 8.0); }, 0.0, 0.0, 20.0, 8.0},
        {"setBottomRight past left", [](Rect2D& r) { r.setBottomRight(-3.0, 2.0); }, -3.0, 0.0, 3.0, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh 10 by 5 rectangle, so one setter's result cannot leak into
        // the next case.
        Rect2D r(0.0, 0.0, 10.0, 5.0);
        c.set(r);
        expectRect(r, c.left, c.top, c.length, c.width);
    }
}

TEST(Rect2D, LineCrossingsInEdgeOrder)
{
    const Rect2D r(0.0, 0.0, 10.0, 5.0);
    // UNTOUCHED marks an output that must not be written. The expected count tells how many of the
    // two points matter.
    const Vector2D none = UNTOUCHED;
    // A line through two opposite corners, or along an edge, gives two crossings at the corners or
    // edge ends. A line that only grazes a corner gives one. Line2D(0, 0, 1) has zero x and y
    // coefficients (compare Line2D(1, 0, -1) read as x = 1 in the segment tests), so no point lies
    // on it and the count is 0.
    const std::vector<CrossingCase<Line2D>> cases = {
        {"horizontal y=2.5", Line2D(Vector2D(-1.0, 2.5), Vector2D(1.0, 2.5)), 2,
         Vector2D(0.0, 2.5), Vector2D(10.0, 2.5)},
        {"vertical x=4", Line2D(Vector2D(4.0, -1.0), Vector2D(4.0, 1.0)), 2,
         Vector2D(4.0, 0.0), Vector2D(4.0, 5.0)},
        {"diagonal", Line2D(Vector2D(0.0, 0.0), Vector2D(10.0, 5.0)), 2,
         Vector2D(0.0, 0.0), Vector2D(10.0, 5.0)},
        {"along the top edge", Line2D(Vector2D(0.0, 0.0), Vector2D(1.0, 0.0)), 2,
         Vector2D(0.0, 0.0), Vector2D(10.0, 0.0)},
        {"along the left edge", Line2D(Vector2D(0.0, 0.0), Vector2D(0.0, 1.0)), 2,
         Vector2D(0.0, 0.0), Vector2D(0.0, 5.0)},
        // Entering at a corner and leaving through the far horizontal edge: the corner is met
        // by two edges, and the exit point must still be found.
        {"y=x from the top-left corner", Line2D(Vector2D(0.0, 0.0), Vector2D(1.0, 1.0)), 2,
         Vector2D(0.0, 0.0), Vector2D(5.0, 5.0)},
        {"y=10-x from the top-right corner", Line2D(Vector2D(10.0, 0.0), Vector2D(9.0, 1.0)), 2,
         Vector2D(10.0, 0.0), Vector2D(5.0, 5.0)},
        {"touching the bottom-left corner only", Line2D(Vector2D(0.0, 5.0), Vector2D(1.0, 6.0)), 1,
         Vector2D(0.0, 5.0), none},
        {"missing below", Line2D(Vector2D(0.0, 7.0), Vector2D(1.0, 7.0)), 0, none, none},
        {"degenerate line", Line2D(0.0, 0.0, 1.0), 0, none, none},
    };
    expectCrossingTable(r, cases);
    // Passing null for both outputs must still return the same count as the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.intersection(c.other, nullptr, nullptr), c.count);
    }
}

// Each output pointer is optional on its own. With sol1 null, the second crossing still goes to
// sol2.
TEST(Rect2D, EitherOutputMayBeNull)
{
    const Rect2D r(0.0, 0.0, 10.0, 5.0);
    const Line2D across(Vector2D(-1.0, 2.5), Vector2D(1.0, 2.5));
    const Segment2D half(Vector2D(5.0, 2.5), Vector2D(20.0, 2.5));

    Vector2D s1 = UNTOUCHED;
    EXPECT_EQ(r.intersection(across, &s1, nullptr), 2);
    EXPECT_EQ(s1, Vector2D(0.0, 2.5));

    Vector2D s2 = UNTOUCHED;
    EXPECT_EQ(r.intersection(across, nullptr, &s2), 2);
    EXPECT_EQ(s2, Vector2D(10.0, 2.5));

    // The segment from inside has one crossing, which is reported as sol1. With sol1 null that
    // point is dropped, and sol2 must stay untouched.
    s2 = UNTOUCHED;
    EXPECT_EQ(r.intersection(half, nullptr, &s2), 1);
    EXPECT_EQ(s2, UNTOUCHED);
}

TEST(Rect2D, SegmentAndRayKeepOnlyTheirOwnCrossings)
{
    const Rect2D r(0.0, 0.0, 10.0, 5.0);
    const Vector2D left_hit(0.0, 2.5);
    const Vector2D right_hit(10.0, 2.5);
    const Vector2D none = UNTOUCHED;

    // A segment keeps only the crossings that lie on it. A single crossing always goes to sol1,
    // even when it is on the right edge. An end exactly on the border counts as a crossing. The
    // corner-entry segment from (-1,-1) to (6,6) meets the rectangle at (0,0) and leaves through
    // the bottom edge at (5,5).
    const std::vector<CrossingCase<Segment2D>> segments = {
        {"through both", Segment2D(Vector2D(-1.0, 2.5), Vector2D(11.0, 2.5)), 2, left_hit, right_hit},
        {"first only", Segment2D(Vector2D(-5.0, 2.5), Vector2D(5.0, 2.5)), 1, left_hit, none},
        {"second only moves to sol1", Segment2D(Vector2D(5.0, 2.5), Vector2D(20.0, 2.5)), 1, right_hit, none},
        {"inside", Segment2D(Vector2D(2.0, 2.5), Vector2D(8.0, 2.5)), 0, none, none},
        {"ending on the border", Segment2D(Vector2D(-3.0, 2.5), Vector2D(0.0, 2.5)), 1, left_hit, none},
        {"corner entry", Segment2D(Vector2D(-1.0, -1.0), Vector2D(6.0, 6.0)), 2,
         Vector2D(0.0, 0.0), Vector2D(5.0, 5.0)},
    };
    expectCrossingTable(r, segments);

    // A ray keeps only the crossings ahead of its origin. From (-5, 2.5) at 0 degrees both edges
    // count, and at 180 degrees neither does. From the centre, one crossing lies in each
    // direction. In the last case the exit is on x = 10 at y = 2.5 + 10 tan 5°, about 3.37, which
    // is above the bottom at 5, so the ray leaves through the right edge.
    const std::vector<CrossingCase<Ray2D>> rays = {
        {"from outside towards", Ray2D(Vector2D(-5.0, 2.5), AngleDeg(0.0)), 2, left_hit, right_hit},
        {"from outside away", Ray2D(Vector2D(-5.0, 2.5), AngleDeg(180.0)), 0, none, none},
        {"from inside forwards", Ray2D(Vector2D(5.0, 2.5), AngleDeg(0.0)), 1, right_hit, none},
        {"from inside backwards", Ray2D(Vector2D(5.0, 2.5), AngleDeg(180.0)), 1, left_hit, none},
        // A crossing at the origin has direction 0, more than 1 degree off a 5-degree ray.
        {"from the border at 5 degrees", Ray2D(left_hit, AngleDeg(5.0)), 1,
         Vector2D(10.0, 2.5 + 10.0 * std::tan(5.0 * AngleDeg::DEG2RAD)), none},
    };
    expectCrossingTable(r, rays);
}

TEST(Rect2D, IntersectionOperators)
{
    struct Case {
        std::string name;
        Rect2D lhs, rhs;
        bool common;  // &= when true, |= otherwise
        double left, top, length, width;
    };
    // &= keeps the common part and |= gives the smallest rectangle enclosing both. For (0,0,10,10)
    // and (5,5,10,10): common is (5,5,5,5) and enclosing is (0,0,15,15). An empty common part,
    // including edges that only touch, leaves all four fields 0. With |=, a zero-size rhs at
    // (20,20) still stretches the result to (0,0,20,20), but two invalid operands give all zeros.
    const std::vector<Case> cases = {
        {"overlap common", Rect2D(0, 0, 10, 10), Rect2D(5, 5, 10, 10), true, 5, 5, 5, 5},
        {"overlap enclosing", Rect2D(0, 0, 10, 10), Rect2D(5, 5, 10, 10), false, 0, 0, 15, 15},
        {"touching edges have no common part", Rect2D(0, 0, 10, 10), Rect2D(10, 0, 5, 5), true, 0, 0, 0, 0},
        {"disjoint", Rect2D(2, 2, 1, 1), Rect2D(5, 5, 1, 1), true, 0, 0, 0, 0},
        {"inner", Rect2D(0, 0, 10, 10), Rect2D(2, 3, 4, 5), true, 2, 3, 4, 5},
        {"invalid operand common", Rect2D(1, 1, 0, 10), Rect2D(0, 0, 10, 10), true, 0, 0, 0, 0},
        {"invalid operand still gives its corner", Rect2D(0, 0, 10, 10), Rect2D(20, 20, 0, 0), false, 0, 0, 20, 20},
        {"both invalid", Rect2D(3, 3, 0, 0), Rect2D(5, 5, 0, 1), false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rect2D r = c.lhs;
        const Rect2D& result = c.common ? (r &= c.rhs) : (r |= c.rhs);
        // Both operators return a reference to the left operand itself, which allows chaining.
        EXPECT_EQ(&result, &r);
        expectRect(r, c.left, c.top, c.length, c.width);
    }
}

}  // namespace
