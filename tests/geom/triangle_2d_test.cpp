/*
 * Checks Triangle2D against hand-worked answers, mostly for one right triangle with legs 4 and 3.
 * The areas, point containment (boundary and collinear corners included) and ordered crossings
 * with lines, segments and rays are checked, and so are the circumcenter, incenter and
 * orthocenter. Each table case is checked through every form that should agree: member and static
 * calls, both windings, and the Region2D interface. Degenerate inputs must give an invalid point,
 * and the exact error text on std::cerr is compared through StreamCapture.
 */
#include <vorn/geom/triangle_2d.h>

#include "support/crossings.h"
#include "support/expect_point.h"
#include "support/stream_capture.h"

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/segment_2d.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Line2D;
using vorn::Ray2D;
using vorn::Segment2D;
using vorn::Triangle2D;
using vorn::Vector2D;
using vorn_test::CrossingCase;
using vorn_test::expect_point;
using vorn_test::expectCrossingTable;
using vorn_test::StreamCapture;
using vorn_test::UNTOUCHED;

// Centres and crossings come from a few products and divisions of small numbers; 1e-9 m is
// far below any distance the callers tell apart and far above that rounding.
constexpr double TOL = 1.0e-9;

// The exact line the circumcenter routine is expected to write to std::cerr; the degenerate cases
// append the three corners in "(x, y)" form and compare the whole captured text.
const std::string CIRCUMCENTER_ERROR =
    "Triangle2D::circumcenter() ***ERROR*** at least, two vertex points have same coordiante.\n";
// This prefix has no newline of its own; cases append the two equal points and then "\n".
const std::string BISECTOR_ERROR =
    "(Line2D::perpendicular_bisector) ***ERROR*** input points have same coordinate values ";

// The right triangle used throughout: legs 4 along x and 3 along y.
const Vector2D A(0, 0), B(4, 0), C(0, 3);

// Area is half the absolute double signed area. For A, B, C that is |4*3 - 0*0| / 2 = 6. Swapping
// B and C flips only the sign, so both orders give 6, and three points on y = x give 0.
TEST(Triangle2D, StoresCornersAndArea)
{
    const Triangle2D t(A, B, C);
    EXPECT_EQ(t.a(), A);
    EXPECT_EQ(t.b(), B);
    EXPECT_EQ(t.c(), C);
    EXPECT_EQ(t.area(), 6.0);
    EXPECT_EQ(Triangle2D(A, C, B).area(), 6.0);
    EXPECT_EQ(Triangle2D(Vector2D(0, 0), Vector2D(1, 1), Vector2D(3, 3)).area(), 0.0);
}

// The static form keeps the sign: counter-clockwise (0,0),(1,0),(0,1) gives +1, the clockwise
// order gives -1 and collinear corners give 0.
TEST(Triangle2D, DoubleSignedArea)
{
    EXPECT_EQ(Triangle2D::double_signed_area(Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1)), 1.0);
    EXPECT_EQ(Triangle2D::double_signed_area(Vector2D(0, 0), Vector2D(0, 1), Vector2D(1, 0)), -1.0);
    EXPECT_EQ(Triangle2D::double_signed_area(A, B, C), 12.0);
    EXPECT_EQ(Triangle2D::double_signed_area(Vector2D(0, 0), Vector2D(1, 1), Vector2D(3, 3)), 0.0);
}

TEST(Triangle2D, ContainsIncludesTheBoundaryInEitherOrder)
{
    // Edges and corners count as inside. On the slanted edge x/4 + y/3 = 1, (2, 1.5) gives exactly
    // 1 and lies on it, while (2, 1.6) gives about 1.033 and lies outside.
    const struct {
        Vector2D p;
        bool inside;
    } cases[] = {
        {Vector2D(1, 1), true},
        {Vector2D(2, 0), true},    // on an edge
        {Vector2D(0, 0), true},    // a corner
        {Vector2D(0, 3), true},    // a corner
        {Vector2D(2, 1.5), true},  // on the slanted edge
        {Vector2D(3, 3), false},
        {Vector2D(-0.1, 1), false},
        {Vector2D(2, 1.6), false},
    };
    const Triangle2D ccw(A, B, C);
    const Triangle2D cw(A, C, B);
    // The same question is asked through a Region2D reference, so the generic region interface
    // must give the triangle's own answer.
    const vorn::Region2D& region = ccw;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p);
        EXPECT_EQ(ccw.contains(c.p), c.inside);
        EXPECT_EQ(cw.contains(c.p), c.inside);
        EXPECT_EQ(region.contains(c.p), c.inside);
        // The static overload, with the corners rotated to (B, C, A), must agree too, so neither
        // winding nor starting corner changes the answer.
        EXPECT_EQ(Triangle2D::contains(B, C, A, c.p), c.inside);
    }
}

// With all three corners on one line the expected region is the segment between the two outermost
// corners, whatever order they come in. "slanted between" lists (2,2) first and still holds
// (0.5,0.5), and three equal corners hold only that one point.
TEST(Triangle2D, CollinearCornersContainOnlyTheirSegment)
{
    const struct {
        const char* name;
        Vector2D a, b, c;
        Vector2D p;
        bool inside;
    } cases[] = {
        {"between", Vector2D(0, 0), Vector2D(2, 0), Vector2D(4, 0), Vector2D(1, 0), true},
        {"end", Vector2D(0, 0), Vector2D(2, 0), Vector2D(4, 0), Vector2D(4, 0), true},
        {"off the line", Vector2D(0, 0), Vector2D(2, 0), Vector2D(4, 0), Vector2D(1, 1), false},
        {"on the line beyond", Vector2D(0, 0), Vector2D(2, 0), Vector2D(4, 0), Vector2D(5, 0), false},
        {"on the line before", Vector2D(0, 0), Vector2D(2, 0), Vector2D(4, 0), Vector2D(-1, 0), false},
        {"slanted beyond", Vector2D(0, 0), Vector2D(1, 1), Vector2D(2, 2), Vector2D(3, 3), false},
        {"slanted between", Vector2D(2, 2), Vector2D(0, 0), Vector2D(1, 1), Vector2D(0.5, 0.5), true},
        {"one point, itself", Vector2D(1, 1), Vector2D(1, 1), Vector2D(1, 1), Vector2D(1, 1), true},
        {"one point, other", Vector2D(1, 1), Vector2D(1, 1), Vector2D(1, 1), Vector2D(2, 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Triangle2D::contains(c.a, c.b, c.c, c.p), c.inside);
        EXPECT_EQ(Triangle2D(c.a, c.b, c.c).contains(c.p), c.inside);
    }
}

// Crossings are expected in edge order ab, bc, ca, and a corner shared by two edges is reported
// once. For y = 1: ab lies on y = 0 and is parallel, bc from (4,0) to (0,3) is met at x = 4 - 4/3
// = 8/3, and ca is met at (0,1).
TEST(Triangle2D, LineCrossingsInEdgeOrder)
{
    const Triangle2D t(A, B, C);
    const Vector2D none = UNTOUCHED;
    const std::vector<CrossingCase<Line2D>> cases = {
        {"y=1", Line2D(Vector2D(0, 1), Vector2D(1, 1)), 2, Vector2D(8.0 / 3.0, 1), Vector2D(0, 1)},
        {"along the edge ca", Line2D(Vector2D(0, 0), Vector2D(0, 1)), 2, Vector2D(0, 0), Vector2D(0, 3)},
        // Edge ab itself is parallel: bc gives b first, then ca gives a.
        {"along the edge ab", Line2D(Vector2D(0, 0), Vector2D(1, 0)), 2, Vector2D(4, 0), Vector2D(0, 0)},
        // Entering at corner b and leaving through the edge ca: b is met by two edges and the
        // exit point must still be found.
        {"through b to ca", Line2D(Vector2D(4, 0), Vector2D(0, 1)), 2, Vector2D(4, 0), Vector2D(0, 1)},
        {"through c to ab", Line2D(Vector2D(0, 3), Vector2D(2, 0)), 2, Vector2D(2, 0), Vector2D(0, 3)},
        {"touching corner a only", Line2D(Vector2D(0, 0), Vector2D(1, -1)), 1, Vector2D(0, 0), none},
        {"missing", Line2D(Vector2D(0, 5), Vector2D(1, 5)), 0, none, none},
    };
    expectCrossingTable(t, cases);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With null for both outputs the call must still return the count, so a caller can ask
        // only how many crossings there are.
        EXPECT_EQ(t.intersection(c.other, nullptr, nullptr), c.count);
    }
}

// Only crossings that lie on the segment or ray itself count. When just the crossing with ca
// remains, it is expected in the first slot: the segment from (-1,1) to (1,1) reaches (0,1) but
// stops before bc at x = 8/3.
TEST(Triangle2D, SegmentAndRayKeepOnlyTheirOwnCrossings)
{
    const Triangle2D t(A, B, C);
    const Vector2D none = UNTOUCHED;
    const Vector2D on_bc(8.0 / 3.0, 1), on_ca(0, 1);

    const std::vector<CrossingCase<Segment2D>> segments = {
        {"across", Segment2D(Vector2D(-1, 1), Vector2D(5, 1)), 2, on_bc, on_ca},
        {"second only moves to sol1", Segment2D(Vector2D(-1, 1), Vector2D(1, 1)), 1, on_ca, none},
        {"first only", Segment2D(Vector2D(1, 1), Vector2D(5, 1)), 1, on_bc, none},
        {"inside", Segment2D(Vector2D(0.5, 1), Vector2D(2, 1)), 0, none, none},
    };
    expectCrossingTable(t, segments);

    // Every ray runs along y = 0 + 1. Angle 0 points towards +x and 180 towards -x, so from (1,1)
    // at 180 only ca is met, and from (-2,1) at 180 nothing is.
    const std::vector<CrossingCase<Ray2D>> rays = {
        {"forwards", Ray2D(Vector2D(1, 1), AngleDeg(0)), 1, on_bc, none},
        {"backwards", Ray2D(Vector2D(1, 1), AngleDeg(180)), 1, on_ca, none},
        {"from outside towards", Ray2D(Vector2D(-2, 1), AngleDeg(0)), 2, on_bc, on_ca},
        {"from outside away", Ray2D(Vector2D(-2, 1), AngleDeg(180)), 0, none, none},
    };
    expectCrossingTable(t, rays);
}

TEST(Triangle2D, Circumcenter)
{
    // Check for "acute": (2,1) is sqrt(5) from each of (0,0), (4,0) and (1,3). For "obtuse" the
    // centre (0,k) needs 1 + k^2 = (0.5 - k)^2, so k = -0.75, below the base and outside the
    // triangle.
    const struct {
        const char* name;
        Vector2D a, b, c;
        Vector2D center;
    } cases[] = {
        {"right angle at a", Vector2D(0, 0), Vector2D(2, 0), Vector2D(0, 2), Vector2D(1, 1)},
        {"acute", Vector2D(0, 0), Vector2D(4, 0), Vector2D(1, 3), Vector2D(2, 1)},
        {"other order", Vector2D(1, 3), Vector2D(0, 0), Vector2D(4, 0), Vector2D(2, 1)},
        {"obtuse", Vector2D(-1, 0), Vector2D(1, 0), Vector2D(0, 0.5), Vector2D(0, -0.75)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture is made for each case, and its destructor restores cerr at the end of
        // the iteration. The empty text therefore shows that a regular triangle writes no error.
        StreamCapture err(std::cerr);
        expect_point(Triangle2D::circumcenter(c.a, c.b, c.c), c.center, TOL);
        EXPECT_EQ(err.text(), "");
    }
}

TEST(Triangle2D, DegenerateCircumcenter)
{
    // Each case fixes both the result and the full stderr text. Distinct collinear corners report
    // only the circumcenter error. Equal a and b, or equal b and c, first report the bisector
    // error for the equal pair, then the circumcenter error, and give an invalid point.
    const struct {
        const char* name;
        Vector2D a, b, c;
        bool valid;
        Vector2D center;
        std::string text;
    } cases[] = {
        {"collinear", Vector2D(0, 0), Vector2D(1, 0), Vector2D(2, 0), false, Vector2D(),
         CIRCUMCENTER_ERROR + "(0, 0)(1, 0)(2, 0)\n"},
        {"a equals b", Vector2D(0, 0), Vector2D(0, 0), Vector2D(1, 1), false, Vector2D(),
         BISECTOR_ERROR + "(0, 0)(0, 0)\n" + CIRCUMCENTER_ERROR + "(0, 0)(0, 0)(1, 1)\n"},
        {"b equals c", Vector2D(1, 1), Vector2D(0, 0), Vector2D(0, 0), false, Vector2D(),
         BISECTOR_ERROR + "(0, 0)(0, 0)\n" + CIRCUMCENTER_ERROR + "(1, 1)(0, 0)(0, 0)\n"},
        // The first two bisectors coincide; the horizontal fallback line of (c, a) settles it.
        {"c equals a", Vector2D(0, 0), Vector2D(2, 0), Vector2D(0, 0), true, Vector2D(1, 0),
         BISECTOR_ERROR + "(0, 0)(0, 0)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamCapture err(std::cerr);
        const Vector2D got = Triangle2D::circumcenter(c.a, c.b, c.c);
        // The bisector message must come before the circumcenter message, and nothing else may be
        // written.
        EXPECT_EQ(err.text(), c.text);
        if (c.valid) {
            expect_point(got, c.center, TOL);
        } else {
            // Failure is recognised through isValid(), which is false for the invalidated
            // sentinel.
            EXPECT_FALSE(got.isValid());
        }
    }
}

// With legs 3 and 4 and hypotenuse 5 the inradius is (3 + 4 - 5) / 2 = 1. The centre is therefore
// (1, 1), one unit from both legs, and it must come out the same in all six corner orders.
TEST(Triangle2D, IncenterInEveryCornerOrder)
{
    const Vector2D orders[][3] = {
        {A, B, C}, {A, C, B}, {B, A, C}, {B, C, A}, {C, A, B}, {C, B, A},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(testing::Message() << o[0] << o[1] << o[2]);
        expect_point(Triangle2D::incenter(o[0], o[1], o[2]), Vector2D(1, 1), TOL);
    }
    // Equilateral with side 2 around the origin: the centre is at a third of the height.
    expect_point(Triangle2D::incenter(Vector2D(-1, 0), Vector2D(1, 0), Vector2D(0, std::sqrt(3.0))),
                 Vector2D(0, std::sqrt(3.0) / 3.0), TOL);
}

// Both routines must signal degenerate input with an invalid point rather than a number, whether
// the corners are collinear, two of them coincide or all three are one point.
TEST(Triangle2D, DegenerateIncenterAndOrthocenterAreInvalid)
{
    const struct {
        const char* name;
        Vector2D a, b, c;
    } cases[] = {
        {"collinear", Vector2D(0, 0), Vector2D(1, 0), Vector2D(2, 0)},
        {"collinear slanted", Vector2D(0, 0), Vector2D(2, 2), Vector2D(1, 1)},
        {"equal corners", Vector2D(0, 0), Vector2D(0, 0), Vector2D(1, 1)},
        {"one point", Vector2D(3, 3), Vector2D(3, 3), Vector2D(3, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Triangle2D::incenter(c.a, c.b, c.c).isValid());
        EXPECT_FALSE(Triangle2D::orthocenter(c.a, c.b, c.c).isValid());
    }
}

TEST(Triangle2D, Orthocenter)
{
    // A right triangle's altitudes meet at the right angle.
    expect_point(Triangle2D::orthocenter(A, B, C), A, TOL);
    // Rotating the corner order must not move the meeting point.
    expect_point(Triangle2D::orthocenter(B, C, A), A, TOL);
    // Altitude from (1, 3) is x = 1; the one from (0, 0), at right angles to (4,0)-(1,3), is y = x.
    expect_point(Triangle2D::orthocenter(Vector2D(0, 0), Vector2D(4, 0), Vector2D(1, 3)),
                 Vector2D(1, 1), TOL);
    // Obtuse: the crossing lies outside, at (0, 2) for (-1, 0), (1, 0), (0, 0.5).
    expect_point(Triangle2D::orthocenter(Vector2D(-1, 0), Vector2D(1, 0), Vector2D(0, 0.5)),
                 Vector2D(0, 2), TOL);
}

}  // namespace
