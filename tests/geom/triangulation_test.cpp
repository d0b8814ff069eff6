/*
 * Exercises Triangulation end to end. Points are added (each gets the next index, even when
 * refused), constraints are added and checked against each other, and compute() builds triangles
 * and edges that the queries then read. Small hand-checked layouts pin exact triangles and edges.
 * Seeded random layouts are checked against independent facts: each kept constraint is an edge,
 * triangle areas add up to the convex hull area, and the counts follow Euler's formula. Edges are
 * compared as sets of IndexPair and triangles as sets of corners, so the tests do not depend on
 * the order of results or of corners within a triangle.
 */
#include <vorn/geom/triangulation.h>

#include "support/cross.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

using vorn::Triangulation;
using vorn::Vector2D;

namespace {

using vorn_test::cross;

using IndexPair = Triangulation::IndexPair;

// Collapses the edge list into a set so that membership can be tested regardless of order; tests
// that care about duplicates compare the list size separately.
std::set<IndexPair> edge_set(const Triangulation& t)
{
    return std::set<IndexPair>(t.edges().begin(), t.edges().end());
}

// Corner indices as a set, so a triangle matches whatever its winding or starting corner.
std::set<std::size_t> corner_set(const Triangulation::Triangle& t)
{
    return { t.v0_, t.v1_, t.v2_ };
}

// Area of the convex hull (monotone chain), worked out independently of the triangulation.
double hull_area(std::vector<Vector2D> p)
{
    // Monotone chain: sort by x then y, build the lower chain left to right, then the upper chain
    // right to left in the same buffer. The buffer holds 2n entries because the first point is
    // pushed again at the end.
    std::sort(p.begin(), p.end(), Vector2D::XYCmp());
    std::vector<Vector2D> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The last point is dropped while the cross product is not strictly positive, so collinear
        // hull points are discarded and add nothing to the area.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0.0) {
            --k;
        }
        h[k++] = p[i];
    }
    // t = k + 1 keeps the upper pass from popping points of the lower chain that is already built.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0.0) {
            --k;
        }
        h[k++] = p[i - 1];
    }
    double area = 0.0;
    // Shoelace sum over consecutive hull points; the chain ends at its starting point, so the last
    // term closes the polygon. A unit square walked as (0,0),(1,0),(1,1),(0,1),(0,0) gives terms
    // 0+1+1+0 = 2, so its area is 1.
    for (std::size_t i = 0; i + 1 < k; ++i) {
        area += h[i].x * h[i + 1].y - h[i + 1].x * h[i].y;
    }
    return std::fabs(area) * 0.5;
}

// A thin rhombus: Delaunay joins the short diagonal 2-3, never the long one 0-1.
const std::vector<Vector2D> kRhombus = {
    Vector2D(-5.0, 0.0), Vector2D(5.0, 0.0), Vector2D(0.0, 1.0), Vector2D(0.0, -1.0)
};

}  // namespace

// Indices follow the order of the addPoint calls, starting at 0.
TEST(Triangulation, ThreePointsGiveOneTriangleAndThreeEdges)
{
    Triangulation t;
    t.addPoint(Vector2D(0.0, 0.0));
    t.addPoint(Vector2D(4.0, 0.0));
    t.addPoint(Vector2D(0.0, 3.0));
    t.compute();

    ASSERT_EQ(t.triangles().size(), 1u);
    EXPECT_EQ(corner_set(t.triangles()[0]), (std::set<std::size_t>{ 0, 1, 2 }));
    EXPECT_EQ(edge_set(t), (std::set<IndexPair>{ { 0, 1 }, { 0, 2 }, { 1, 2 } }));
    EXPECT_EQ(t.edges().size(), 3u);
}

// Two points cannot make a triangle, and no edge is reported either, not even the one between
// them.
TEST(Triangulation, FewerThanThreePointsLeaveNoResults)
{
    Triangulation t;
    t.addPoint(Vector2D(0.0, 0.0));
    t.addPoint(Vector2D(1.0, 0.0));
    t.compute();
    EXPECT_TRUE(t.triangles().empty());
    EXPECT_TRUE(t.edges().empty());
}

// The plain result picks the short diagonal from (0,1) to (0,-1). The constraint is given reversed
// as (1,0) and must still show up as edge (0,1) after the second compute(), which replaces the
// earlier result.
TEST(Triangulation, ConstraintForcesAnEdgeDelaunayWouldNotMake)
{
    Triangulation t;
    t.addPoints(kRhombus);
    t.compute();
    ASSERT_EQ(t.triangles().size(), 2u);
    EXPECT_EQ(edge_set(t).count({ 2, 3 }), 1u);
    EXPECT_EQ(edge_set(t).count({ 0, 1 }), 0u);

    ASSERT_TRUE(t.addConstraint(1, 0));
    t.compute();
    ASSERT_EQ(t.triangles().size(), 2u);
    EXPECT_EQ(edge_set(t).count({ 0, 1 }), 1u);
    EXPECT_EQ(edge_set(t).count({ 2, 3 }), 0u);

    std::set<std::set<std::size_t>> tris;
    for (const auto& tri : t.triangles()) {
        tris.insert(corner_set(tri));
    }
    // With 0-1 forced, each triangle is one half of the rhombus: the upper half holds 2 and the
    // lower half holds 3.
    EXPECT_EQ(tris, (std::set<std::set<std::size_t>>{ { 0, 1, 2 }, { 0, 1, 3 } }));
}

// Constraints are stored with the lower index first, so a reversed pair counts as a duplicate.
// Equal indices are refused, and so is any index not below the point count, which is 4 here.
TEST(Triangulation, AddConstraintValidatesAndNormalisesPairs)
{
    Triangulation t;
    t.addPoints({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1), Vector2D(1, 1) });

    struct Case {
        std::size_t a;
        std::size_t b;
        bool accepted;
    };
    const Case cases[] = {
        { 2, 1, true },   // stored as (1, 2)
        { 1, 2, false },  // the same pair again
        { 3, 3, false },  // equal indices
        { 0, 4, false },  // index equal to the number of points
        { 4, 0, false },
        { 0, 1, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.addConstraint(c.a, c.b), c.accepted) << c.a << "-" << c.b;
    }
    // Only the two accepted pairs remain, each with its lower index first.
    EXPECT_EQ(t.constraints(), (Triangulation::SegmentSet{ { 0, 1 }, { 1, 2 } }));
}

TEST(Triangulation, CrossingConstraintIsRefusedWithAnErrorLine)
{
    Triangulation t;
    t.addPoints(kRhombus);
    // 0-1 and 2-3 are the two diagonals of the rhombus and cross at the origin, so the second one
    // must be refused. The refusal writes an error naming the source file and both pairs, and the
    // earlier constraint stays.
    ASSERT_TRUE(t.addConstraint(0, 1));

    vorn_test::StreamCapture err(std::cerr);
    EXPECT_FALSE(t.addConstraint(2, 3));
    EXPECT_NE(err.text().find("triangulation.cpp:"), std::string::npos) << err.text();
    EXPECT_NE(err.text().find("***ERROR*** addConstraint(). constraint (2, 3) crosses constraint "
                              "(0, 1)"),
              std::string::npos)
        << err.text();
    EXPECT_EQ(t.constraints().size(), 1u);

    // Segments that only touch at an end point or run side by side are not crossings.
    EXPECT_TRUE(t.addConstraint(0, 2));
    EXPECT_TRUE(t.addConstraint(2, 1));

    t.compute();
    EXPECT_EQ(edge_set(t).count({ 0, 1 }), 1u);
}

// The constraint passes through point 2, so it is expected as the two edges 0-2 and 2-1 and never
// as 0-1. Five points with four on the hull give 2*5 - 2 - 4 = 4 triangles.
TEST(Triangulation, ConstraintThroughAnotherPointIsKeptAsTwoEdges)
{
    Triangulation t;
    // Point 2 lies on the segment 0-1.
    t.addPoints({ Vector2D(0, 0), Vector2D(4, 0), Vector2D(2, 0), Vector2D(2, 3), Vector2D(2, -3) });
    ASSERT_TRUE(t.addConstraint(0, 1));
    t.compute();
    const auto edges = edge_set(t);
    EXPECT_EQ(edges.count({ 0, 2 }), 1u);
    EXPECT_EQ(edges.count({ 1, 2 }), 1u);
    EXPECT_EQ(edges.count({ 0, 1 }), 0u);
    EXPECT_EQ(t.triangles().size(), 4u);
}

// Point 3 repeats point 1, and the result must use index 1 for that place: one triangle over 0, 1
// and 2, and no edge naming 3.
TEST(Triangulation, CoincidentPointsUseTheLowestIndex)
{
    Triangulation t;
    t.addPoints({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1), Vector2D(1, 0) });
    t.compute();
    ASSERT_EQ(t.triangles().size(), 1u);
    EXPECT_EQ(corner_set(t.triangles()[0]), (std::set<std::size_t>{ 0, 1, 2 }));
    for (const auto& e : t.edges()) {
        EXPECT_NE(e.first, 3u);
        EXPECT_NE(e.second, 3u);
    }
}

TEST(Triangulation, RandomPointsAndConstraintsCoverTheHull)
{
    // A fixed seed, so each run sees the same 120 points in a 105 by 68 box and the same 60 random
    // pairs.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> ux(-52.5, 52.5);
    std::uniform_real_distribution<double> uy(-34.0, 34.0);

    Triangulation t;
    std::vector<Vector2D> points;
    for (int i = 0; i < 120; ++i) {
        points.emplace_back(ux(rng), uy(rng));
    }
    t.addPoints(points);

    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    // Random pairs may cross earlier constraints, repeat one or name the same point twice, and all
    // of those are refused. The error lines written for crossings are captured here so that they
    // stay out of the test log.
    vorn_test::StreamCapture err(std::cerr);  // refused crossings report themselves
    for (int i = 0; i < 60; ++i) {
        t.addConstraint(pick(rng), pick(rng));
    }
    // At least one constraint must survive, or the check on constraints below would prove nothing.
    ASSERT_FALSE(t.constraints().empty());

    t.compute();

    const auto edges = edge_set(t);
    // Each accepted constraint must appear as an edge exactly once. With random points, a third
    // point lying exactly on a constraint has probability zero, so no constraint is expected to be
    // split.
    for (const auto& c : t.constraints()) {
        EXPECT_EQ(edges.count(c), 1u) << c.first << "-" << c.second;
    }

    double area = 0.0;
    for (const auto& tri : t.triangles()) {
        // Corner indices are checked against the point count before they are used to index points.
        ASSERT_LT(tri.v0_, points.size());
        ASSERT_LT(tri.v1_, points.size());
        ASSERT_LT(tri.v2_, points.size());
        area += std::fabs(cross(points[tri.v0_], points[tri.v1_], points[tri.v2_])) * 0.5;
    }
    // Triangles that tile the hull without overlap add up to its area.
    EXPECT_NEAR(area, hull_area(points), 1.0e-6);

    // Euler: a triangulation of n points with h on the hull has 2n - 2 - h triangles and
    // 3n - 3 - h edges.
    const std::size_t n = points.size();
    // h is recovered from the edge count as 3n - 3 - edges. For the rhombus, n = 4 with 5 edges
    // gives h = 12 - 3 - 5 = 4, so the expected triangle count is 2*4 - 2 - 4 = 2.
    const std::size_t h = 3 * n - 3 - t.edges().size();
    EXPECT_EQ(t.triangles().size(), 2 * n - 2 - h);
}

// The tolerance lies between 1e-10 and 1e-6: a point 1e-10 below the edge on y = 0 is still found,
// but a point 1e-6 below it is not.
TEST(Triangulation, FindTriangleContainsHonoursTheTolerance)
{
    Triangulation t;
    t.addPoints({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1) });
    t.compute();
    ASSERT_EQ(t.triangles().size(), 1u);

    struct Case {
        Vector2D p;
        bool found;
    };
    const Case cases[] = {
        { Vector2D(0.25, 0.25), true },
        { Vector2D(0.5, 0.0), true },      // on an edge
        { Vector2D(0.5, -1.0e-10), true },  // just outside, within the tolerance
        { Vector2D(1.0, 1.0), false },
        { Vector2D(0.5, -1.0e-6), false },
        { Vector2D(-3.0, 0.5), false },
    };
    for (const Case& c : cases) {
        const Triangulation::Triangle* tri = t.findTriangleContains(c.p);
        EXPECT_EQ(tri != nullptr, c.found) << c.p;
        if (tri) {
            // The result points into the storage behind triangles(), so it can be compared by
            // address.
            EXPECT_EQ(tri, &t.triangles()[0]);
        }
    }
}

// Strict sign tests find the triangles that hold p in their interior. The located triangle must be
// such a one, and at most one may hold p, which also shows that triangles do not overlap.
TEST(Triangulation, FindTriangleContainsAgreesWithBruteForce)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-50.0, 50.0);

    Triangulation t;
    std::vector<Vector2D> points;
    for (int i = 0; i < 60; ++i) {
        points.emplace_back(u(rng), u(rng));
    }
    t.addPoints(points);
    t.compute();

    for (int i = 0; i < 500; ++i) {
        // Scaling by 1.2 spreads queries out to 60 in each direction, so some fall outside the
        // hull of points drawn within 50.
        const Vector2D p(u(rng) * 1.2, u(rng) * 1.2);
        const Triangulation::Triangle* tri = t.findTriangleContains(p);
        int holders = 0;
        for (const auto& candidate : t.triangles()) {
            const double a = cross(p, points[candidate.v0_], points[candidate.v1_]);
            const double b = cross(p, points[candidate.v1_], points[candidate.v2_]);
            const double c = cross(p, points[candidate.v2_], points[candidate.v0_]);
            if ((a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0)) {
                ++holders;
                EXPECT_EQ(tri, &candidate) << p;
            }
        }
        EXPECT_LE(holders, 1);
        if (holders == 0) {
            // outside the hull (points exactly on an edge have probability zero here)
            EXPECT_EQ(tri, nullptr) << p;
        }
    }
}

// An empty point list gives -1; otherwise the result is the index of a closest point.
TEST(Triangulation, FindNearestPoint)
{
    Triangulation t;
    EXPECT_EQ(t.findNearestPoint(Vector2D(0, 0)), -1);

    t.addPoints({ Vector2D(5, 5), Vector2D(1, 0), Vector2D(-1, 0), Vector2D(0, 3) });
    // (1,0) and (-1,0) are both 1 from the origin, and the tie goes to the lower index.
    EXPECT_EQ(t.findNearestPoint(Vector2D(0, 0)), 1);  // tie between 1 and 2: the lower index
    EXPECT_EQ(t.findNearestPoint(Vector2D(-0.9, 0.2)), 2);
    EXPECT_EQ(t.findNearestPoint(Vector2D(10, 10)), 0);
}

// clearResults() empties only what compute() produced and keeps the points, while clear() also
// drops the points and constraints.
TEST(Triangulation, ClearDropsEverything)
{
    Triangulation t;
    t.addPoints(kRhombus);
    t.addConstraint(0, 1);
    t.compute();
    ASSERT_FALSE(t.triangles().empty());

    t.clearResults();
    EXPECT_TRUE(t.triangles().empty());
    EXPECT_TRUE(t.edges().empty());
    EXPECT_EQ(t.points().size(), 4u);

    t.clear();
    EXPECT_TRUE(t.points().empty());
    EXPECT_TRUE(t.constraints().empty());
}

// The two flags choose which results compute() fills. Locating a point needs triangles, so with
// them off the lookup returns null even for (0, 0.5), which lies inside the rhombus.
TEST(Triangulation, FlagsChooseWhatIsReadBack)
{
    struct Case {
        bool triangles;
        bool edges;
        std::size_t triangle_count;
        std::size_t edge_count;
    };
    // The rhombus: two triangles, four hull edges and the short diagonal.
    const Case cases[] = {
        { true, true, 2, 5 },
        { true, false, 2, 0 },
        { false, true, 0, 5 },
        { false, false, 0, 0 },
    };
    for (const Case& c : cases) {
        Triangulation t;
        t.addPoints(kRhombus);
        t.setUseTriangles(c.triangles);
        t.setUseEdges(c.edges);
        t.compute();
        EXPECT_EQ(t.triangles().size(), c.triangle_count) << c.triangles << c.edges;
        EXPECT_EQ(t.edges().size(), c.edge_count) << c.triangles << c.edges;
        EXPECT_EQ(t.findTriangleContains(Vector2D(0.0, 0.5)) != nullptr, c.triangles);
    }
}

// addPoint answers whether the point was accepted and addPoints how many it appended. New points
// go to the end, so after the first point the rhombus takes indices 1 to 4.
TEST(Triangulation, AddPointsReturnsHowManyItAppended)
{
    Triangulation t;
    EXPECT_TRUE(t.addPoint(Vector2D(9, 9)));
    EXPECT_EQ(t.addPoints(kRhombus), 4u);
    EXPECT_EQ(t.addPoints(std::vector<Vector2D>()), 0u);
    ASSERT_EQ(t.points().size(), 5u);
    EXPECT_EQ(t.points()[0], Vector2D(9, 9));
    EXPECT_EQ(t.points()[1], kRhombus[0]);
    EXPECT_EQ(t.points()[4], kRhombus[3]);
}

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fourteen points in general position: a 5 x 3 grid without its centre, each moved a little.
std::vector<Vector2D> finite_points()
{
    std::vector<Vector2D> p;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 2 && j == 1) {
                continue;
            }
            // For example, i = 4 and j = 2 give (-40 + 80 + 0.74 + 1.76, -30 + 60 + 0.92 - 0.2) =
            // (42.5, 30.72).
            p.emplace_back(-40.0 + 20.0 * i + 0.37 * j + 0.11 * i * i,
                           -30.0 + 30.0 * j + 0.23 * i - 0.05 * j * j);
        }
    }
    return p;
}

// Maps each triangle's corners through to_index into a set, so two triangulations that number the
// same points differently can be compared.
std::set<std::set<std::size_t>> triangle_sets(const Triangulation& t,
                                              const std::vector<std::size_t>& to_index)
{
    std::set<std::set<std::size_t>> result;
    for (const Triangulation::Triangle& tri : t.triangles()) {
        result.insert({ to_index[tri.v0_], to_index[tri.v1_], to_index[tri.v2_] });
    }
    return result;
}

}  // namespace

// An infinite or NaN value in either coordinate must be refused with exactly one error line
// containing ***ERROR***.
TEST(Triangulation, NonFinitePointIsRefused)
{
    const Vector2D bad[] = {
        Vector2D(23.5, kInf), Vector2D(-48.1, kInf), Vector2D(-kInf, 0.0),
        Vector2D(0.0, -kInf), Vector2D(kNaN, 1.0),   Vector2D(1.0, kNaN),
    };
    for (const Vector2D& p : bad) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        Triangulation t;
        t.addPoint(Vector2D(0.0, 0.0));
        std::string errors;
        {
            vorn_test::StreamCapture err(std::cerr);
            EXPECT_FALSE(t.addPoint(p));
            errors = err.text();
        }
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("***ERROR***"), std::string::npos) << errors;
        // The point keeps its index, so the indices of later points stay the caller's.
        EXPECT_TRUE(t.addPoint(Vector2D(1.0, 0.0)));
        ASSERT_EQ(t.points().size(), 3u);
        EXPECT_EQ(t.points()[2], Vector2D(1.0, 0.0));
    }
}

TEST(Triangulation, RefusedPointsTakeNoPartInTheResult)
{
    // Nineteen points, five of them at (23.5, +inf): the triangulation is that of the other
    // fourteen, under their own indices.
    const std::vector<Vector2D> finite = finite_points();
    // Five refused indices are spread among the nineteen, so the fourteen finite points get
    // indices that skip over them.
    const std::set<std::size_t> refused = { 3, 7, 10, 15, 18 };
    Triangulation t;
    std::vector<std::size_t> to_finite;  // index in t -> index in finite
    {
        vorn_test::StreamCapture err(std::cerr);
        std::size_t next = 0;
        for (std::size_t i = 0; i < 19; ++i) {
            if (refused.count(i) != 0) {
                ASSERT_FALSE(t.addPoint(Vector2D(23.5, kInf))) << i;
                // A refused index maps to finite.size(), one past any finite index, and since no
                // result may name a refused point it is never looked up. For example, with index 3
                // refused, index 4 in t is finite point 3.
                to_finite.push_back(finite.size());
            } else {
                ASSERT_TRUE(t.addPoint(finite[next])) << i;
                to_finite.push_back(next++);
            }
        }
    }
    t.compute();

    Triangulation reference;
    reference.addPoints(finite);
    reference.compute();
    std::vector<std::size_t> same(finite.size());
    for (std::size_t i = 0; i < same.size(); ++i) {
        same[i] = i;
    }

    ASSERT_FALSE(t.triangles().empty());
    for (const Triangulation::Triangle& tri : t.triangles()) {
        for (const std::size_t v : { tri.v0_, tri.v1_, tri.v2_ }) {
            EXPECT_EQ(refused.count(v), 0u) << v;
        }
    }
    for (const IndexPair& e : t.edges()) {
        EXPECT_EQ(refused.count(e.first) + refused.count(e.second), 0u);
    }
    // After renaming, the triangles must equal those of the fourteen finite points triangulated
    // alone, so refused points neither add corners nor change the layout.
    EXPECT_EQ(triangle_sets(t, to_finite), triangle_sets(reference, same));
    EXPECT_EQ(t.edges().size(), reference.edges().size());

    // Location and the nearest point never answer a refused point.
    const Triangulation::Triangle* found = t.findTriangleContains(Vector2D(23.0, 29.0));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(refused.count(found->v0_) + refused.count(found->v1_) + refused.count(found->v2_),
              0u);
    // The query shares the refused points' x of 23.5 and lies far above the grid, yet the answer
    // must still be a finite point.
    const int nearest = t.findNearestPoint(Vector2D(23.5, 1000.0));
    ASSERT_GE(nearest, 0);
    EXPECT_EQ(refused.count(static_cast<std::size_t>(nearest)), 0u);
}

// Point 4 is refused. Constraints naming it are refused in either order, while 3-5 skips over it,
// is kept and is found as an edge.
TEST(Triangulation, ConstraintToARefusedPointIsRefused)
{
    Triangulation t;
    t.addPoints({ Vector2D(-52.5, -34.0), Vector2D(-52.5, 34.0), Vector2D(0.0, 0.0),
                  Vector2D(-30.0, 10.0) });
    {
        vorn_test::StreamCapture err(std::cerr);
        ASSERT_FALSE(t.addPoint(Vector2D(-48.1, kInf)));
    }
    t.addPoint(Vector2D(-40.0, -20.0));

    EXPECT_FALSE(t.addConstraint(3, 4));
    EXPECT_FALSE(t.addConstraint(4, 0));
    EXPECT_TRUE(t.addConstraint(3, 5));
    EXPECT_EQ(t.constraints(), (Triangulation::SegmentSet{ { 3, 5 } }));

    t.compute();
    EXPECT_FALSE(t.triangles().empty());
    EXPECT_NE(std::find(t.edges().begin(), t.edges().end(), IndexPair(3, 5)), t.edges().end());
    for (const IndexPair& e : t.edges()) {
        EXPECT_NE(e.first, 4u);
        EXPECT_NE(e.second, 4u);
    }
}

// Three points are stored but one is refused, so only two take part and no result is made.
TEST(Triangulation, TwoUsablePointsLeaveNoResults)
{
    Triangulation t;
    t.addPoint(Vector2D(0.0, 0.0));
    t.addPoint(Vector2D(1.0, 0.0));
    {
        vorn_test::StreamCapture err(std::cerr);
        ASSERT_FALSE(t.addPoint(Vector2D(kNaN, kNaN)));
    }
    t.compute();
    EXPECT_TRUE(t.triangles().empty());
    EXPECT_TRUE(t.edges().empty());
}
