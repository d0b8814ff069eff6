/*
 * Checks VoronoiDiagramOriginal against hand-worked and random generator sets. Each test adds
 * generators through the constructor or addPoint, calls compute(), then reads segments(), rays()
 * and vertices(). Small cases pin exact circumcentres and ray directions. Random cases check the
 * defining property that every sampled point of a piece is equidistant from its two nearest
 * generators. Further tests cover clipping by setBoundingRect, results that pile up across
 * compute() calls until clearResults() or clear(), the points from getPointsOnSegments, dropping
 * of near-duplicate generators, and the lines written to std::cerr for edges without a triangle.
 */
#include <vorn/geom/voronoi_diagram.h>

#include <vorn/geom/rect_2d.h>

#include "support/random_points.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using vorn::AngleDeg;
using vorn::Ray2D;
using vorn::Rect2D;
using vorn::Segment2D;
using vorn::Vector2D;
using vorn::VoronoiDiagramOriginal;

namespace {

// Degrees of slack for directions computed through atan2.
constexpr double kAngleTol = 1.0e-6;
// Metres of slack for distances compared along the pieces.
constexpr double kDistTol = 1.0e-6;

// Returns every ray's direction in degrees, sorted, so tests can compare against an expected
// ascending list whatever order compute() emits the rays in.
std::vector<double> sorted_directions(const VoronoiDiagramOriginal::Ray2DCont& rays)
{
    std::vector<double> dirs;
    for (const Ray2D& r : rays) {
        dirs.push_back(r.dir().degree());
    }
    std::sort(dirs.begin(), dirs.end());
    return dirs;
}

// A point of the diagram is equally far from its two nearest generators.
void expect_on_diagram(const std::vector<Vector2D>& generators, const Vector2D& p)
{
    std::vector<double> d;
    for (const Vector2D& g : generators) {
        d.push_back(g.dist(p));
    }
    std::sort(d.begin(), d.end());
    // After sorting, d[0] and d[1] are the two nearest generators, so at least two generators are
    // needed. The tolerance grows with distance: at d[0] = 200 it is 1e-6 * 201, about 2e-4.
    EXPECT_NEAR(d[0], d[1], kDistTol * (1.0 + d[0])) << p;
}

// Points spread over most of the pitch.
std::vector<Vector2D> random_points(const unsigned seed, const int n)
{
    return vorn_test::random_points(seed, n, 50.0, 32.0);
}

}  // namespace

// Two generators form no triangle, so no vertex exists. The test expects all three containers
// empty, not the single bisector of the pair.
TEST(VoronoiDiagram, FewerThanThreePointsGiveNothing)
{
    VoronoiDiagramOriginal vd;
    vd.addPoint(Vector2D(0, 0));
    vd.addPoint(Vector2D(1, 0));
    vd.compute();
    EXPECT_TRUE(vd.segments().empty());
    EXPECT_TRUE(vd.rays().empty());
    EXPECT_TRUE(vd.vertices().empty());
}

TEST(VoronoiDiagram, AcuteTriangleGivesThreeRaysThroughTheMidpoints)
{
    // Circumcentre (2, 5/6), inside the triangle.
    const std::vector<Vector2D> g = { Vector2D(0, 0), Vector2D(4, 0), Vector2D(2, 3) };
    VoronoiDiagramOriginal vd(g);
    vd.compute();

    EXPECT_TRUE(vd.segments().empty());
    ASSERT_EQ(vd.vertices().size(), 1u);
    const Vector2D centre = *vd.vertices().begin();
    // Worked check: (2, 5/6) is 3 - 5/6 = 13/6 from (2, 3), and sqrt(4 + 25/36) = sqrt(169/36) =
    // 13/6 from both (0, 0) and (4, 0).
    EXPECT_NEAR(centre.x, 2.0, 1e-9);
    EXPECT_NEAR(centre.y, 5.0 / 6.0, 1e-9);

    ASSERT_EQ(vd.rays().size(), 3u);
    // From the centre to the midpoint (3, 1.5) of side (4, 0)-(2, 3) is (1, 2/3), about 33.69
    // degrees. The mirrored midpoint (1, 1.5) gives 180 minus that. The bottom side's midpoint (2,
    // 0) lies straight below, giving -90.
    const double across_side = AngleDeg::atan2_deg(1.5 - 5.0 / 6.0, 1.0);  // to (3, 1.5)
    const std::vector<double> expected = { -90.0, across_side, 180.0 - across_side };
    const std::vector<double> dirs = sorted_directions(vd.rays());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(dirs[i], expected[i], kAngleTol);
    }
    for (const Ray2D& r : vd.rays()) {
        // Exact equality: each ray's origin must be the very value stored in vertices(), not a
        // recomputed near copy.
        EXPECT_EQ(r.origin(), centre);
    }
}

TEST(VoronoiDiagram, ObtuseTriangleRaysPointAwayFromTheTriangle)
{
    // Circumcentre (0, -2.4) lies outside, beyond the long side.
    const std::vector<Vector2D> g = { Vector2D(-1, 0), Vector2D(1, 0), Vector2D(0, 0.2) };
    VoronoiDiagramOriginal vd;
    for (const Vector2D& p : g) {
        vd.addPoint(p);
    }
    vd.compute();

    EXPECT_TRUE(vd.segments().empty());
    ASSERT_EQ(vd.vertices().size(), 1u);
    // Worked check: (0, -2.4) is sqrt(1 + 5.76) = 2.6 from (-1, 0) and (1, 0), and 0.2 + 2.4 = 2.6
    // from (0, 0.2).
    EXPECT_NEAR(vd.vertices().begin()->x, 0.0, 1e-9);
    EXPECT_NEAR(vd.vertices().begin()->y, -2.4, 1e-9);

    ASSERT_EQ(vd.rays().size(), 3u);
    // atan2(1, 0.2) = 78.690067525979785 degrees
    const std::vector<double> expected = { -90.0, 78.690067525979785, 101.30993247402021 };
    // The long side's ray heads to -90, away from its midpoint (0, 0) above the centre, since that
    // way lies the third generator (0, 0.2). A short side's ray passes through its midpoint. For
    // example, (0.5, 0.1) is reached from the centre along (0.5, 2.5), that is along (0.2, 1).
    const std::vector<double> dirs = sorted_directions(vd.rays());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(dirs[i], expected[i], kAngleTol);
    }

    // Every ray separates its two generators from the third one.
    for (const Ray2D& r : vd.rays()) {
        for (const double len : { 1.0, 5.0, 50.0 }) {
            // Samples at growing lengths. A ray pointing the wrong way would soon come nearer the
            // third generator than its own two, and expect_on_diagram would fail.
            expect_on_diagram(g, r.origin() + Vector2D::polar2vector(len, r.dir()));
        }
    }
}

TEST(VoronoiDiagram, SquareGivesFourRaysFromTheCentre)
{
    VoronoiDiagramOriginal vd({ Vector2D(0, 0), Vector2D(2, 0), Vector2D(2, 2), Vector2D(0, 2) });
    vd.compute();

    // Both triangles have the centre as Voronoi vertex: the diagonal gives no segment.
    EXPECT_TRUE(vd.segments().empty());
    ASSERT_EQ(vd.vertices().size(), 1u);
    EXPECT_NEAR(vd.vertices().begin()->x, 1.0, 1e-9);
    EXPECT_NEAR(vd.vertices().begin()->y, 1.0, 1e-9);

    ASSERT_EQ(vd.rays().size(), 4u);
    // One ray along each axis direction (180 may come out as -180).
    std::set<std::pair<long, long>> axes;
    for (const Ray2D& r : vd.rays()) {
        EXPECT_NEAR(r.origin().x, 1.0, 1e-9);
        EXPECT_NEAR(r.origin().y, 1.0, 1e-9);
        // Rounding cos and sin maps each axis direction to one integer pair, so 180 and -180 both
        // give (-1, 0). The next check rules out diagonal directions, where |cos| + |sin| would be
        // about 1.414.
        axes.insert({ std::lround(r.dir().cos()), std::lround(r.dir().sin()) });
        EXPECT_NEAR(std::fabs(r.dir().cos()) + std::fabs(r.dir().sin()), 1.0, 1e-9);
    }
    EXPECT_EQ(axes, (std::set<std::pair<long, long>>{ { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }));
}

TEST(VoronoiDiagram, RandomDiagramPiecesAreEquidistantFromTwoGenerators)
{
    for (const unsigned seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE(seed);
        const std::vector<Vector2D> g = random_points(seed, 22);
        VoronoiDiagramOriginal vd(g);
        vd.compute();

        // These asserts keep the loops below from passing without checking anything.
        ASSERT_FALSE(vd.segments().empty());
        ASSERT_FALSE(vd.rays().empty());
        for (const Segment2D& s : vd.segments()) {
            // Segment ends must be exact members of the vertex set, just as ray origins must be.
            EXPECT_TRUE(vd.vertices().count(s.origin()));
            EXPECT_TRUE(vd.vertices().count(s.terminal()));
            for (const double f : { 0.0, 0.25, 0.5, 0.75, 1.0 }) {
                expect_on_diagram(g, s.origin() + (s.terminal() - s.origin()) * f);
            }
        }
        for (const Ray2D& r : vd.rays()) {
            EXPECT_TRUE(vd.vertices().count(r.origin()));
            for (const double len : { 0.5, 10.0, 200.0 }) {
                // Lengths up to 200 reach well past the random generators, so the far parts of
                // each ray are checked too.
                expect_on_diagram(g, r.origin() + Vector2D::polar2vector(len, r.dir()));
            }
        }
    }
}

TEST(VoronoiDiagram, BoundingRectangleClipsEveryPiece)
{
    // Rect2D takes left, top, width and height, as the hand-worked cases below bear out, so this
    // spans x from -47.5 to 47.5 and y from -29 to 29.
    const Rect2D pitch(-47.5, -29.0, 95.0, 58.0);
    const std::vector<Vector2D> g = random_points(5, 22);

    VoronoiDiagramOriginal unclipped(g);
    unclipped.compute();

    VoronoiDiagramOriginal vd(g);
    vd.setBoundingRect(pitch);
    vd.compute();

    // With a bounding rectangle, every ray is cut to a finite segment, so no rays are expected.
    EXPECT_TRUE(vd.rays().empty());
    ASSERT_FALSE(vd.segments().empty());
    // Each piece gives at most one clipped segment.
    EXPECT_LE(vd.segments().size(), unclipped.segments().size() + unclipped.rays().size());
    // The rectangle is grown by 1e-6 on each side, so end points computed on the border still pass
    // contains() despite rounding.
    const Rect2D slack(-47.5 - 1e-6, -29.0 - 1e-6, 95.0 + 2e-6, 58.0 + 2e-6);
    for (const Segment2D& s : vd.segments()) {
        EXPECT_TRUE(slack.contains(s.origin())) << s.origin();
        EXPECT_TRUE(slack.contains(s.terminal())) << s.terminal();
        for (const double f : { 0.0, 0.5, 1.0 }) {
            expect_on_diagram(g, s.origin() + (s.terminal() - s.origin()) * f);
        }
    }

    // clear() drops the rectangle as well: the same points then give rays again.
    vd.clear();
    for (const Vector2D& p : g) {
        vd.addPoint(p);
    }
    vd.compute();
    // Matching the unclipped counts shows that clear() removed the rectangle and the old points.
    // After clear(), the generators must be added again.
    EXPECT_EQ(vd.rays().size(), unclipped.rays().size());
    EXPECT_EQ(vd.segments().size(), unclipped.segments().size());
}

TEST(VoronoiDiagram, ComputeAppendsUntilCleared)
{
    VoronoiDiagramOriginal vd({ Vector2D(-5, 0), Vector2D(5, 0), Vector2D(0, 1), Vector2D(0, -1) });
    vd.compute();
    const std::size_t segments = vd.segments().size();
    const std::size_t rays = vd.rays().size();
    ASSERT_EQ(segments, 1u);
    ASSERT_EQ(rays, 4u);

    // A second compute() without clearing appends a second copy of every piece rather than
    // replacing the results.
    vd.compute();
    EXPECT_EQ(vd.segments().size(), 2 * segments);
    EXPECT_EQ(vd.rays().size(), 2 * rays);

    // clearResults() drops only the results. The generators stay, so the next compute() gives the
    // original counts again.
    vd.clearResults();
    vd.compute();
    EXPECT_EQ(vd.segments().size(), segments);
    EXPECT_EQ(vd.rays().size(), rays);
}

TEST(VoronoiDiagram, PointsOnSegments)
{
    // The rhombus's only segment joins (-2.4, 0) and (2.4, 0), length 4.8.
    VoronoiDiagramOriginal vd({ Vector2D(-5, 0), Vector2D(5, 0), Vector2D(0, 1), Vector2D(0, -1) });
    vd.compute();
    // Worked vertex: the circle through (-5, 0), (0, 1) and (0, -1) has its centre (x, 0) with (x
    // + 5)^2 = x^2 + 1, so x = -2.4. (2.4, 0) follows by symmetry.
    ASSERT_EQ(vd.segments().size(), 1u);
    const Segment2D& s = vd.segments()[0];
    ASSERT_NEAR(s.length(), 4.8, 1e-9);
    ASSERT_EQ(vd.vertices().size(), 2u);

    struct Case {
        double min_length;
        unsigned int max_division;
        std::vector<double> fractions;  // of the way from the origin, in output order
    };
    const Case cases[] = {
        { 1.5, 10, { 2.0 / 3.0, 1.0 / 3.0 } },  // 4.8 / 1.5 -> 3 parts
        { 1.0, 10, { 0.75, 0.5, 0.25 } },      // 4 parts
        { 1.0, 2, { 0.5 } },                   // capped at 2 parts
        { 3.0, 10, {} },                       // a single part: nothing inside
        { 5.0, 10, {} },                       // longer than the segment
        { 0.0, 3, { 2.0 / 3.0, 1.0 / 3.0 } },  // no division by zero: capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min_length);
        std::vector<Vector2D> result = { Vector2D(99, 99) };  // appended to, never cleared
        vd.getPointsOnSegments(c.min_length, c.max_division, &result);
        // Size is the preset entry, the two end points, and one point per inner division. With 4.8
        // / 1.5 = 3.2, the cases give 3 parts, so 2 inner points and 5 entries in all. 4.8 / 1.0
        // gives 4 parts, and a quotient below 2 gives no inner point. Inner points come out from
        // the terminal end toward the origin.
        ASSERT_EQ(result.size(), 3 + c.fractions.size());
        EXPECT_EQ(result[0], Vector2D(99, 99));
        EXPECT_NEAR(result[1].x, -2.4, 1e-9);  // end points first, by x
        EXPECT_NEAR(result[2].x, 2.4, 1e-9);
        for (std::size_t i = 0; i < c.fractions.size(); ++i) {
            const Vector2D expected = s.origin() + (s.terminal() - s.origin()) * c.fractions[i];
            EXPECT_NEAR(result[3 + i].x, expected.x, 1e-9);
            EXPECT_NEAR(result[3 + i].y, expected.y, 1e-9);
        }
    }
}

TEST(VoronoiDiagram, EdgesWithoutTrianglesAreReportedAndSkipped)
{
    // Collinear generators leave two edges and no triangle.
    VoronoiDiagramOriginal vd({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(2, 0) });

    // Captures what compute() writes to std::cerr while it runs.
    vorn_test::StreamCapture err(std::cerr);
    vd.compute();

    std::istringstream in(err.text());
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        const std::string head = "voronoi_diagram.cpp:";
        const std::string tail = ":Unexpected reach. no triangle for edge";
        // Requiring the line to be longer than head plus tail keeps both substr calls in range and
        // leaves a non-empty middle.
        ASSERT_GT(line.size(), head.size() + tail.size()) << line;
        EXPECT_EQ(line.compare(0, head.size(), head), 0) << line;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
        const std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
        // The text between head and tail must be digits only.
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
    }
    // One line for each of the two edges between the collinear generators.
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(vd.segments().empty());
    EXPECT_TRUE(vd.rays().empty());
    EXPECT_TRUE(vd.vertices().empty());
}

TEST(VoronoiDiagram, AddPointsFromAVectorDropsNearDuplicates)
{
    VoronoiDiagramOriginal vd;
    vd.addPoint(Vector2D(-1, 0));
    // An empty vector adds nothing.
    vd.addPoint(std::vector<Vector2D>());
    // (1, 0.0005) lies within squared distance 2.5e-7 of (1, 0) and (-1, 0) repeats the first
    // point: both are dropped, leaving the acute triangle (-1, 0), (1, 0), (0, 2).
    vd.addPoint({ Vector2D(1, 0), Vector2D(0, 2), Vector2D(1, 0.0005), Vector2D(-1, 0) });
    vd.compute();

    // Circumcentre (0, y) with 1 + y^2 = (2 - y)^2, so y = 0.75.
    EXPECT_TRUE(vd.segments().empty());
    // A single vertex with three rays fits only three generators left after dropping.
    ASSERT_EQ(vd.vertices().size(), 1u);
    EXPECT_NEAR(vd.vertices().begin()->x, 0.0, 1e-9);
    EXPECT_NEAR(vd.vertices().begin()->y, 0.75, 1e-9);

    // Through the midpoints (0, 0), (0.5, 1) and (-0.5, 1): atan2(0.25, 0.5) = 26.565051177077990.
    ASSERT_EQ(vd.rays().size(), 3u);
    const std::vector<double> expected = { -90.0, 26.565051177077990, 153.43494882292202 };
    const std::vector<double> dirs = sorted_directions(vd.rays());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(dirs[i], expected[i], kAngleTol);
    }
}

namespace {

// A piece as its two ends, smaller end first (x, then y), rounded to 1e-9.
using Piece = std::pair<std::pair<double, double>, std::pair<double, double>>;

std::pair<double, double> rounded(const Vector2D& p)
{
    // Rounds to 1e-9, so values differing only by floating noise become equal keys. Adding 0.0
    // turns -0.0 into 0.0.
    return { std::round(p.x * 1e9) / 1e9 + 0.0, std::round(p.y * 1e9) / 1e9 + 0.0 };
}

Piece piece(const Vector2D& a, const Vector2D& b)
{
    const auto ra = rounded(a);
    const auto rb = rounded(b);
    // Orders the two ends, so a piece compares equal whichever direction compute() emitted it in.
    return ra < rb ? Piece(ra, rb) : Piece(rb, ra);
}

}  // namespace

TEST(VoronoiDiagram, BoundingRectangleCasesWorkedByHand)
{
    // The rhombus (-5, 0), (5, 0), (0, 1), (0, -1) has the Voronoi vertices (-2.4, 0) and
    // (2.4, 0), the segment between them, and rays from (2.4, 0) along (1, 5) and (1, -5) and
    // from (-2.4, 0) along (-1, 5) and (-1, -5).
    struct Case {
        Rect2D rect;
        std::vector<Piece> pieces;  // sorted
        const Vector2D* start;      // every piece starts at this Voronoi vertex, if any
        const char* what;
    };
    const Vector2D left(-2.4, 0.0);
    const Vector2D right(2.4, 0.0);
    // Takes the vector by value and returns a sorted copy, matching the sort applied to the
    // computed pieces.
    auto sorted = [](std::vector<Piece> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Worked ray end: along (1, 5) from (2.4, 0), y reaches 10 after 2 in x, giving (4.4, 10). In
    // the second case, y = 1 is reached at x = 2.6, and the segment is cut at the rectangle's left
    // edge x = -1.
    const Case cases[] = {
        { Rect2D(-10.0, -10.0, 20.0, 20.0),
          sorted({ piece(left, right), piece(left, Vector2D(-4.4, 10)),
                   piece(left, Vector2D(-4.4, -10)), piece(right, Vector2D(4.4, 10)),
                   piece(right, Vector2D(4.4, -10)) }),
          nullptr, "everything inside: the segment whole, each ray cut at the border" },
        { Rect2D(-1.0, -1.0, 11.0, 2.0),
          sorted({ piece(right, Vector2D(-1, 0)), piece(right, Vector2D(2.6, 1)),
                   piece(right, Vector2D(2.6, -1)) }),
          &right, "only (2.4, 0) inside" },
        { Rect2D(-10.0, -1.0, 11.0, 2.0),
          sorted({ piece(left, Vector2D(1, 0)), piece(left, Vector2D(-2.6, 1)),
                   piece(left, Vector2D(-2.6, -1)) }),
          &left, "only (-2.4, 0) inside" },
        { Rect2D(-1.0, -3.0, 2.0, 6.0), { piece(Vector2D(-1, 0), Vector2D(1, 0)) }, nullptr,
          "the segment crosses the rectangle" },
        { Rect2D(2.0, 1.0, 2.0, 3.0), { piece(Vector2D(2.6, 1), Vector2D(3.2, 4)) }, nullptr,
          "one ray crosses the rectangle" },
        { Rect2D(20.0, 20.0, 5.0, 5.0), {}, nullptr, "nothing reaches the rectangle" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoronoiDiagramOriginal vd(
            { Vector2D(-5, 0), Vector2D(5, 0), Vector2D(0, 1), Vector2D(0, -1) });
        vd.setBoundingRect(c.rect);
        vd.compute();

        // Even with no piece inside the rectangle, no ray is left over.
        EXPECT_TRUE(vd.rays().empty());
        std::vector<Piece> pieces;
        std::set<std::pair<double, double>> ends;
        for (const Segment2D& s : vd.segments()) {
            pieces.push_back(piece(s.origin(), s.terminal()));
            ends.insert(rounded(s.origin()));
            ends.insert(rounded(s.terminal()));
            if (c.start) {
                // A clipped piece keeps the inside Voronoi vertex as its origin.
                EXPECT_NEAR(s.origin().x, c.start->x, 1e-9);
                EXPECT_NEAR(s.origin().y, c.start->y, 1e-9);
            }
        }
        std::sort(pieces.begin(), pieces.end());
        EXPECT_EQ(pieces, c.pieces);

        // The end-point set holds exactly the ends of the pieces.
        std::set<std::pair<double, double>> points;
        for (const Vector2D& p : vd.vertices()) {
            points.insert(rounded(p));
        }
        EXPECT_EQ(points, ends);
        // Comparing sizes catches vertices that are duplicates after rounding, since the set would
        // then be smaller than vertices().
        EXPECT_EQ(vd.vertices().size(), ends.size());
    }
}
