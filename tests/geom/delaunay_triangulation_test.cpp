#include <vorn/geom/delaunay_triangulation.h>

#include <vorn/geom/rect_2d.h>

#include "support/cross.h"
#include "support/random_points.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <vector>

using vorn::DelaunayTriangulation;
using vorn::Rect2D;
using vorn::Vector2D;

namespace {

using vorn_test::cross;

using Triangle = DelaunayTriangulation::Triangle;
using Vertex = DelaunayTriangulation::Vertex;

// The formation's rectangle: top-left (-60, -45), 120 x 90.
const Rect2D kFormationRect(-60.0, -45.0, 120.0, 90.0);

// Strictly inside the triangle (no tolerance): the brute-force answer for random points.
bool strictly_inside(const Triangle& t, const Vector2D& p)
{
    const double a = cross(p, t.vertex(0)->pos(), t.vertex(1)->pos());
    const double b = cross(p, t.vertex(1)->pos(), t.vertex(2)->pos());
    const double c = cross(p, t.vertex(2)->pos(), t.vertex(0)->pos());
    return (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
}

std::set<int> vertex_ids(const Triangle& t)
{
    return { t.vertex(0)->id(), t.vertex(1)->id(), t.vertex(2)->id() };
}

// Points spread over the pitch.
std::vector<Vector2D> random_points(const unsigned seed, const int n)
{
    return vorn_test::random_points(seed, n, 52.5, 34.0);
}

// Checks the empty-circumcircle property by brute force and the shape of the result:
// every edge has one or two triangles and triangles + hull edges obey Euler's relation.
void expect_delaunay(const DelaunayTriangulation& dt)
{
    const std::size_t n = dt.vertices().size();
    ASSERT_FALSE(dt.triangles().empty());

    for (const auto& entry : dt.triangles()) {
        const Triangle& t = *entry.second;
        ASSERT_TRUE(t.circumcenter().isValid());
        const double r2 = t.circumradius() * t.circumradius();
        for (const Vertex& v : dt.vertices()) {
            if (vertex_ids(t).count(v.id())) {
                continue;
            }
            // relative slack for rounding in the circumcentre
            EXPECT_GE(v.pos().dist2(t.circumcenter()), r2 * (1.0 - 1.0e-9))
                << "vertex " << v.id() << " inside the circumcircle of triangle " << t.id();
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(t.vertex(i)->id(), 0) << "a corner of the enclosing triangle remains";
        }
    }

    std::size_t hull_edges = 0;
    for (const auto& entry : dt.edges()) {
        const auto* e = entry.second;
        const int count = (e->triangle(0) ? 1 : 0) + (e->triangle(1) ? 1 : 0);
        EXPECT_GE(count, 1) << "edge " << e->id();
        if (count == 1) {
            ++hull_edges;
        }
    }
    EXPECT_EQ(dt.triangles().size(), 2 * n - 2 - hull_edges);
    EXPECT_EQ(dt.edges().size(), 3 * n - 3 - hull_edges);
}

// The report lines with each source line number replaced by '#'.
std::vector<std::string> report_lines(const std::string& text)
{
    static const std::string head = "delaunay_triangulation.cpp:";
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, head.size(), head) == 0) {
            std::size_t end = head.size();
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) {
                ++end;
            }
            if (end > head.size()) {
                line.replace(head.size(), end - head.size(), "#");
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(DelaunayTriangulation, AddVertexRefusesNearDuplicates)
{
    struct Case {
        Vector2D first;
        int second_id;
    };
    const Case cases[] = {
        { Vector2D(1.0, 1.0005), -1 },  // squared distance 2.5e-7
        { Vector2D(1.0, 1.002), 1 },    // squared distance 4e-6
        { Vector2D(1.0, 1.0), -1 },
    };
    for (const Case& c : cases) {
        DelaunayTriangulation dt;
        EXPECT_EQ(dt.addVertex(c.first), 0);
        EXPECT_EQ(dt.addVertex(1.0, 1.0), c.second_id) << c.first;
        EXPECT_EQ(dt.vertices().size(), c.second_id < 0 ? 1u : 2u);
    }
}

TEST(DelaunayTriangulation, GetVertexIsRangeChecked)
{
    DelaunayTriangulation dt;
    EXPECT_EQ(dt.getVertex(0), nullptr);
    dt.addVertices({ Vector2D(0, 0), Vector2D(3, 4) });
    ASSERT_NE(dt.getVertex(1), nullptr);
    EXPECT_EQ(dt.getVertex(1)->id(), 1);
    EXPECT_EQ(dt.getVertex(1)->pos(), Vector2D(3, 4));
    EXPECT_EQ(dt.getVertex(2), nullptr);
    EXPECT_EQ(dt.getVertex(-1), nullptr);
}

TEST(DelaunayTriangulation, InitialTriangleForTheFormationRectangle)
{
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);

    ASSERT_EQ(dt.triangles().size(), 1u);
    ASSERT_EQ(dt.edges().size(), 3u);
    const Triangle& t = *dt.triangles().at(0);
    // centre (0, 0), reach (120 + 1) * 1000
    EXPECT_EQ(t.vertex(0)->pos(), Vector2D(121000.0, 0.0));
    EXPECT_EQ(t.vertex(1)->pos(), Vector2D(0.0, 121000.0));
    EXPECT_EQ(t.vertex(2)->pos(), Vector2D(-121000.0, -121000.0));
    EXPECT_EQ(vertex_ids(t), (std::set<int>{ -1, -2, -3 }));
}

TEST(DelaunayTriangulation, TooFewVerticesIsReportedOnStandardOutput)
{
    for (int n = 0; n < 3; ++n) {
        for (const bool with_rect : { false, true }) {
            DelaunayTriangulation dt;
            if (with_rect) {
                dt.createInitialTriangle(kFormationRect);
            }
            for (int i = 0; i < n; ++i) {
                dt.addVertex(i, i * i);
            }
            vorn_test::StreamCapture out(std::cout);
            dt.compute();
            EXPECT_EQ(out.text(), "delaunay_triangulation.cpp: compute() too few vertices\n");
            EXPECT_TRUE(dt.triangles().empty());
            EXPECT_TRUE(dt.edges().empty());
        }
    }
}

TEST(DelaunayTriangulation, ThreeVerticesMakeOneTriangle)
{
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);
    dt.addVertex(0.0, 0.0);
    dt.addVertex(10.0, 0.0);
    dt.addVertex(0.0, 10.0);
    dt.compute();

    ASSERT_EQ(dt.triangles().size(), 1u);
    const Triangle& t = *dt.triangles().begin()->second;
    EXPECT_NE(t.id(), 0);  // ids count every triangle made on the way
    EXPECT_EQ(vertex_ids(t), (std::set<int>{ 0, 1, 2 }));
    EXPECT_NEAR(t.circumcenter().x, 5.0, 1e-9);
    EXPECT_NEAR(t.circumcenter().y, 5.0, 1e-9);
    EXPECT_NEAR(t.circumradius(), std::sqrt(50.0), 1e-9);

    ASSERT_EQ(dt.edges().size(), 3u);
    for (const auto& e : dt.edges()) {
        const int count = (e.second->triangle(0) ? 1 : 0) + (e.second->triangle(1) ? 1 : 0);
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(e.second->triangle(0) == &t || e.second->triangle(1) == &t);
    }
}

TEST(DelaunayTriangulation, UnitSquareHasTwoTrianglesOnOneDiagonal)
{
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);
    dt.addVertices({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(1, 1), Vector2D(0, 1) });
    dt.compute();

    ASSERT_EQ(dt.triangles().size(), 2u);
    ASSERT_EQ(dt.edges().size(), 5u);
    int inner = 0;
    for (const auto& e : dt.edges()) {
        const auto* edge = e.second;
        if (edge->triangle(0) && edge->triangle(1)) {
            ++inner;
            const int a = edge->vertex(0)->id();
            const int b = edge->vertex(1)->id();
            EXPECT_EQ(std::abs(a - b), 2) << "the shared edge is a diagonal";
        } else {
            EXPECT_TRUE(edge->triangle(0) || edge->triangle(1));
        }
    }
    EXPECT_EQ(inner, 1);
}

TEST(DelaunayTriangulation, CollinearVerticesLeaveEdgesWithoutTriangles)
{
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);
    dt.addVertices({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(2, 0) });

    vorn_test::StreamCapture out(std::cout);
    vorn_test::StreamCapture err(std::cerr);
    dt.compute();
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), "");

    EXPECT_TRUE(dt.triangles().empty());
    std::set<std::set<int>> ends;
    for (const auto& e : dt.edges()) {
        ends.insert({ e.second->vertex(0)->id(), e.second->vertex(1)->id() });
        EXPECT_EQ(e.second->triangle(0), nullptr);
        EXPECT_EQ(e.second->triangle(1), nullptr);
    }
    EXPECT_EQ(ends, (std::set<std::set<int>>{ { 0, 1 }, { 1, 2 } }));
}

TEST(DelaunayTriangulation, VertexOnAnEdgeSplitsBothNeighbours)
{
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);
    // The centre lies on whichever diagonal the square got.
    dt.addVertices({ Vector2D(0, 0), Vector2D(2, 0), Vector2D(2, 2), Vector2D(0, 2),
                     Vector2D(1, 1) });
    dt.compute();

    ASSERT_EQ(dt.triangles().size(), 4u);
    EXPECT_EQ(dt.edges().size(), 8u);
    for (const auto& t : dt.triangles()) {
        EXPECT_EQ(vertex_ids(*t.second).count(4), 1u);
    }
}

TEST(DelaunayTriangulation, RandomPointSetsAreDelaunay)
{
    struct Case {
        unsigned seed;
        int count;
        bool formation_rect;
    };
    const Case cases[] = {
        { 1, 300, true },
        { 2, 300, false },
        { 3, 200, true },
        { 4, 50, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        DelaunayTriangulation dt;
        if (c.formation_rect) {
            dt.createInitialTriangle(kFormationRect);
        }
        for (const Vector2D& p : random_points(c.seed, c.count)) {
            ASSERT_GE(dt.addVertex(p), 0);
        }
        dt.compute();
        expect_delaunay(dt);
    }
}

TEST(DelaunayTriangulation, GridPointsWithManyOnEdgeInsertionsStayDelaunay)
{
    // Co-circular and collinear points: insertions on edges and ties in the circle test.
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 6; ++j) {
            dt.addVertex(-40.0 + 10.0 * i, -30.0 + 10.0 * j);
        }
    }
    dt.compute();
    expect_delaunay(dt);
    EXPECT_EQ(dt.triangles().size(), 2u * 8u * 6u);
}

TEST(DelaunayTriangulation, PointLocationAgreesWithBruteForce)
{
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);
    dt.addVertices(random_points(11, 120));
    dt.compute();
    ASSERT_FALSE(dt.triangles().empty());

    std::mt19937 rng(12);
    std::uniform_real_distribution<double> ux(-60.0, 60.0);
    std::uniform_real_distribution<double> uy(-40.0, 40.0);
    int found = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector2D p(ux(rng), uy(rng));
        const Triangle* expected = nullptr;
        for (const auto& t : dt.triangles()) {
            if (strictly_inside(*t.second, p)) {
                expected = t.second;
                break;
            }
        }
        EXPECT_EQ(dt.findTriangleContains(p), expected) << p;
        if (expected) {
            ++found;
        }
    }
    EXPECT_GT(found, 1000);
}

TEST(DelaunayTriangulation, PointLocationOnEdgesAndVertices)
{
    DelaunayTriangulation dt;
    dt.createInitialTriangle(kFormationRect);
    dt.addVertices({ Vector2D(0, 0), Vector2D(4, 0), Vector2D(4, 4), Vector2D(0, 4),
                     Vector2D(2, 5) });
    dt.compute();
    ASSERT_EQ(dt.triangles().size(), 3u);

    // On the hull edge from (0, 0) to (4, 0): the one triangle on that edge.
    const Triangle* on_hull = dt.findTriangleContains(Vector2D(2, 0));
    ASSERT_NE(on_hull, nullptr);
    EXPECT_EQ(vertex_ids(*on_hull).count(0) + vertex_ids(*on_hull).count(1), 2u);

    // Exactly at a vertex: the lowest-id triangle that has it.
    for (const Vertex& v : dt.vertices()) {
        const Triangle* lowest = nullptr;
        for (const auto& t : dt.triangles()) {
            if (vertex_ids(*t.second).count(v.id())) {
                lowest = t.second;
                break;
            }
        }
        EXPECT_EQ(dt.findTriangleContains(v.pos()), lowest) << v.pos();
    }

    // Outside the hull, also on the line of a hull edge beyond its end.
    EXPECT_EQ(dt.findTriangleContains(Vector2D(-1, 0)), nullptr);
    EXPECT_EQ(dt.findTriangleContains(Vector2D(5, -0.5)), nullptr);
    EXPECT_EQ(dt.findTriangleContains(Vector2D(100, 100)), nullptr);
}

TEST(DelaunayTriangulation, NearestVertexAgreesWithBruteForce)
{
    DelaunayTriangulation dt;
    EXPECT_EQ(dt.findNearestVertex(Vector2D(0, 0)), nullptr);

    const std::vector<Vector2D> points = random_points(21, 80);
    dt.addVertices(points);

    std::mt19937 rng(22);
    std::uniform_real_distribution<double> u(-70.0, 70.0);
    for (int i = 0; i < 500; ++i) {
        const Vector2D p(u(rng), u(rng));
        std::size_t best = 0;
        for (std::size_t k = 1; k < points.size(); ++k) {
            if (points[k].dist2(p) < points[best].dist2(p)) {
                best = k;
            }
        }
        const Vertex* v = dt.findNearestVertex(p);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->id(), static_cast<int>(best)) << p;
    }
}

TEST(DelaunayTriangulation, NearestVertexTiesAndDistanceBound)
{
    DelaunayTriangulation dt;
    dt.addVertex(1.0, 0.0);
    dt.addVertex(-1.0, 0.0);
    ASSERT_NE(dt.findNearestVertex(Vector2D(0, 0)), nullptr);
    EXPECT_EQ(dt.findNearestVertex(Vector2D(0, 0))->id(), 0);  // first added wins a tie

    // Squared distance 1e7 and beyond is out of reach (distance about 3162.28).
    ASSERT_NE(dt.findNearestVertex(Vector2D(1.0 + 3162.0, 0.0)), nullptr);
    EXPECT_EQ(dt.findNearestVertex(Vector2D(1.0 + 3162.0, 0.0))->id(), 0);
    EXPECT_EQ(dt.findNearestVertex(Vector2D(1.0 + 3162.3, 0.0)), nullptr);
    EXPECT_EQ(dt.findNearestVertex(Vector2D(0.0, 5000.0)), nullptr);
}

TEST(DelaunayTriangulation, CoincidentVerticesFailOnTheSecondOne)
{
    DelaunayTriangulation dt;
    dt.addVertices({ Vector2D(0, 0), Vector2D(5, 0), Vector2D(0, 5), Vector2D(1, 2),
                     Vector2D(1, 2) });

    vorn_test::StreamCapture err(std::cerr);
    dt.compute();
    const std::string text = err.text();

    ASSERT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = report_lines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    const std::string head =
        "delaunay_triangulation.cpp:# ***ERROR*** updateOnlineVertex(). detect the same vertex "
        "in old triangle=(";
    const std::string tail = ") illegal_vertex=(1, 2)";
    EXPECT_EQ(lines[0].compare(0, head.size(), head), 0) << lines[0];
    ASSERT_GT(lines[0].size(), head.size() + tail.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail) << lines[0];
    // the triangle found has the earlier (1, 2) as a corner
    EXPECT_LT(lines[0].find("(1, 2)"), lines[0].size() - tail.size()) << lines[0];
    EXPECT_EQ(lines[1],
              "delaunay_triangulation.cpp:# ERROR in updateOnlineVertex(). illegal vertex. "
              "index=5");
    EXPECT_TRUE(dt.triangles().empty());
    EXPECT_TRUE(dt.edges().empty());
    EXPECT_EQ(dt.vertices().size(), 5u);
}

TEST(DelaunayTriangulation, VertexOutsideTheEnclosingTriangleIsReported)
{
    // Without a rectangle the enclosing triangle reaches 3000 in x + y from the minimum corner.
    DelaunayTriangulation dt;
    dt.addVertices({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1), Vector2D(4000, 0) });

    vorn_test::StreamCapture err(std::cerr);
    dt.compute();
    EXPECT_EQ(report_lines(err.text()),
              std::vector<std::string>{
                  "delaunay_triangulation.cpp:# compute() could not determine ContainedType. "
                  "(4000, 0)" });
    EXPECT_EQ(err.text().back(), '\n');
    EXPECT_TRUE(dt.triangles().empty());
    EXPECT_TRUE(dt.edges().empty());

    // The formation's start triangle reaches far enough.
    dt.createInitialTriangle(kFormationRect);
    dt.compute();
    EXPECT_EQ(dt.triangles().size(), 2u);
}

TEST(DelaunayTriangulation, SecondComputeStartsAfresh)
{
    DelaunayTriangulation dt;
    dt.addVertices({ Vector2D(0, 0), Vector2D(10, 0), Vector2D(0, 10) });
    dt.compute();
    ASSERT_EQ(dt.triangles().size(), 1u);

    {
        // The same vertices again: the finished triangle must not be taken as the start.
        vorn_test::StreamCapture err(std::cerr);
        dt.compute();
        EXPECT_EQ(err.text(), "");
        EXPECT_EQ(dt.triangles().size(), 1u);
    }

    // More vertices after a compute: the old results go (they point into the vertex array).
    dt.addVertex(10.0, 10.0);
    EXPECT_TRUE(dt.triangles().empty());
    EXPECT_EQ(dt.findTriangleContains(Vector2D(1, 1)), nullptr);
    for (const Vector2D& p : random_points(31, 40)) {
        dt.addVertex(p);
    }
    {
        vorn_test::StreamCapture err(std::cerr);
        dt.compute();
        EXPECT_EQ(err.text(), "");
    }
    expect_delaunay(dt);

    // The formation's order, run twice.
    for (int round = 0; round < 2; ++round) {
        dt.clear();
        dt.createInitialTriangle(kFormationRect);
        dt.addVertices({ Vector2D(-10, -10), Vector2D(10, -10), Vector2D(0, 10) });
        dt.compute();
        EXPECT_EQ(dt.triangles().size(), 1u);
    }
}

TEST(DelaunayTriangulation, VoronoiVertexIsTheCircumcentre)
{
    DelaunayTriangulation dt;
    dt.addVertices(random_points(41, 30));
    dt.compute();
    for (const auto& t : dt.triangles()) {
        EXPECT_FALSE(t.second->voronoiVertex().isValid());
    }
    dt.updateVoronoiVertex();
    for (const auto& t : dt.triangles()) {
        const Triangle& tri = *t.second;
        const Vector2D& v = tri.voronoiVertex();
        ASSERT_TRUE(v.isValid());
        const double d0 = v.dist(tri.vertex(0)->pos());
        EXPECT_NEAR(v.dist(tri.vertex(1)->pos()), d0, 1e-6 * (1.0 + d0));
        EXPECT_NEAR(v.dist(tri.vertex(2)->pos()), d0, 1e-6 * (1.0 + d0));
    }
}

TEST(DelaunayTriangulation, EdgeSlotsAreFilledOnceAndNotCompacted)
{
    const Vertex a(0, 0.0, 0.0);
    const Vertex b(1, 1.0, 0.0);
    const Vertex c(2, 0.0, 1.0);
    DelaunayTriangulation::Edge ab(0, &a, &b);
    DelaunayTriangulation::Edge bc(1, &b, &c);
    DelaunayTriangulation::Edge ca(2, &c, &a);
    EXPECT_TRUE(ab.hasVertex(&a));
    EXPECT_FALSE(ab.hasVertex(&c));

    const Triangle t1(1, &ab, &bc, &ca);  // enters itself into slot 0 of each edge
    EXPECT_EQ(ab.triangle(0), &t1);
    EXPECT_EQ(ab.triangle(1), nullptr);
    ab.setTriangle(const_cast<Triangle*>(&t1));  // already there
    EXPECT_EQ(ab.triangle(1), nullptr);

    const Triangle t2(2, &ab, &bc, &ca);
    const Triangle t3(3, &ab, &bc, &ca);  // both slots full: not entered
    EXPECT_EQ(ab.triangle(1), &t2);
    EXPECT_NE(ab.triangle(0), &t3);
    EXPECT_NE(ab.triangle(1), &t3);

    ab.removeTriangle(&t1);
    EXPECT_EQ(ab.triangle(0), nullptr);
    EXPECT_EQ(ab.triangle(1), &t2);

    // Corner 2 of a triangle is the end of its second edge that the first edge lacks.
    EXPECT_EQ(t1.vertex(0), &a);
    EXPECT_EQ(t1.vertex(1), &b);
    EXPECT_EQ(t1.vertex(2), &c);
    EXPECT_EQ(t1.getVertexExclude(&ab), &c);
    EXPECT_EQ(t1.getEdgeInclude(&c, &b), &bc);
}

TEST(DelaunayTriangulation, VertexFromAnIdAloneSitsAtTheOrigin)
{
    for (const int id : { 0, 7, -2 }) {
        const Vertex v(id);
        EXPECT_EQ(v.id(), id);
        EXPECT_EQ(v.pos(), Vector2D(0.0, 0.0));
    }
}

TEST(DelaunayTriangulation, RectangleConstructorStartsFromItsEnclosingTriangle)
{
    DelaunayTriangulation dt(kFormationRect);
    EXPECT_TRUE(dt.vertices().empty());
    ASSERT_EQ(dt.triangles().size(), 1u);
    ASSERT_EQ(dt.edges().size(), 3u);
    const Triangle& t = *dt.triangles().at(0);
    EXPECT_EQ(t.vertex(0)->pos(), Vector2D(121000.0, 0.0));
    EXPECT_EQ(t.vertex(1)->pos(), Vector2D(0.0, 121000.0));
    EXPECT_EQ(t.vertex(2)->pos(), Vector2D(-121000.0, -121000.0));

    // The 120 x 90 rectangle reaches past 3000 in x + y, which the box made from the vertices
    // alone does not (see VertexOutsideTheEnclosingTriangleIsReported).
    dt.addVertices({ Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1), Vector2D(4000, 0) });
    vorn_test::StreamCapture err(std::cerr);
    dt.compute();
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(dt.triangles().size(), 2u);
}

TEST(DelaunayTriangulation, InitDropsVerticesAndResultsAndRestarts)
{
    DelaunayTriangulation dt;
    dt.addVertices({ Vector2D(0, 0), Vector2D(10, 0), Vector2D(0, 10), Vector2D(10, 10) });
    dt.compute();
    ASSERT_EQ(dt.triangles().size(), 2u);

    // Rectangle (10, 20) of 4 x 2: centre (12, 21), reach (4 + 1) * 1000.
    dt.init(Rect2D(10.0, 20.0, 4.0, 2.0));
    EXPECT_TRUE(dt.vertices().empty());
    ASSERT_EQ(dt.triangles().size(), 1u);
    ASSERT_EQ(dt.edges().size(), 3u);
    const Triangle& t = *dt.triangles().at(0);  // the id counters start again from 0
    EXPECT_EQ(t.vertex(0)->pos(), Vector2D(5012.0, 21.0));
    EXPECT_EQ(t.vertex(1)->pos(), Vector2D(12.0, 5021.0));
    EXPECT_EQ(t.vertex(2)->pos(), Vector2D(-4988.0, -4979.0));
    EXPECT_EQ(vertex_ids(t), (std::set<int>{ -1, -2, -3 }));
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(dt.edges().count(id), 1u) << id;
    }

    // New vertices get ids from 0 and triangulate on the new start.
    EXPECT_EQ(dt.addVertex(11.0, 20.0), 0);
    EXPECT_EQ(dt.addVertex(13.0, 20.0), 1);
    EXPECT_EQ(dt.addVertex(12.0, 22.0), 2);
    dt.compute();
    ASSERT_EQ(dt.triangles().size(), 1u);
    EXPECT_EQ(vertex_ids(*dt.triangles().begin()->second), (std::set<int>{ 0, 1, 2 }));

    // An empty region still gives the minimum reach of 1000.
    dt.init(Rect2D(0.0, 0.0, 0.0, 0.0));
    ASSERT_EQ(dt.triangles().size(), 1u);
    EXPECT_EQ(dt.triangles().at(0)->vertex(0)->pos(), Vector2D(1000.0, 0.0));
}

namespace {

// Two hand-made triangles sharing the side b-c:
//   A = (a, b, c), counter-clockwise; B = (b, c, d), clockwise.
//   c (0,3) ---- d (5,4)
//   |  \        /
//   |    \    /
//   a (0,0) -- b (4,0)
struct TwoTriangles {
    Vertex a{ 0, 0.0, 0.0 };
    Vertex b{ 1, 4.0, 0.0 };
    Vertex c{ 2, 0.0, 3.0 };
    Vertex d{ 3, 5.0, 4.0 };
    DelaunayTriangulation::Edge ab{ 0, &a, &b };
    DelaunayTriangulation::Edge bc{ 1, &b, &c };
    DelaunayTriangulation::Edge ca{ 2, &c, &a };
    DelaunayTriangulation::Edge cd{ 3, &c, &d };
    DelaunayTriangulation::Edge db{ 4, &d, &b };
    Triangle A{ 0, &ab, &bc, &ca };
    Triangle B{ 1, &bc, &cd, &db };
};

}  // namespace

TEST(DelaunayTriangulation, TriangleKnowsItsCornersAndEdges)
{
    const TwoTriangles s;
    EXPECT_TRUE(s.A.hasVertex(&s.a));
    EXPECT_TRUE(s.A.hasVertex(&s.b));
    EXPECT_TRUE(s.A.hasVertex(&s.c));
    EXPECT_FALSE(s.A.hasVertex(&s.d));
    EXPECT_FALSE(s.B.hasVertex(&s.a));
    EXPECT_FALSE(s.A.hasVertex(nullptr));
    // Identity, not position: a copy of a corner is no corner.
    const Vertex a_copy(0, 0.0, 0.0);
    EXPECT_FALSE(s.A.hasVertex(&a_copy));

    EXPECT_TRUE(s.A.hasEdge(&s.ab));
    EXPECT_TRUE(s.A.hasEdge(&s.ca));
    EXPECT_TRUE(s.A.hasEdge(&s.bc));
    EXPECT_TRUE(s.B.hasEdge(&s.bc));
    EXPECT_FALSE(s.A.hasEdge(&s.cd));
    EXPECT_FALSE(s.B.hasEdge(&s.ab));
    EXPECT_FALSE(s.B.hasEdge(nullptr));
}

TEST(DelaunayTriangulation, TriangleExcludeLookups)
{
    const TwoTriangles s;

    // The side opposite a corner.
    EXPECT_EQ(s.A.getEdgeExclude(&s.a), &s.bc);
    EXPECT_EQ(s.A.getEdgeExclude(&s.b), &s.ca);
    EXPECT_EQ(s.A.getEdgeExclude(&s.c), &s.ab);
    EXPECT_EQ(s.B.getEdgeExclude(&s.d), &s.bc);
    EXPECT_EQ(s.B.getEdgeExclude(&s.b), &s.cd);
    EXPECT_EQ(s.A.getEdgeExclude(&s.d), &s.ab);  // no corner: the first edge

    // The corner off two given vertices, in either order.
    EXPECT_EQ(s.A.getVertexExclude(&s.b, &s.c), &s.a);
    EXPECT_EQ(s.A.getVertexExclude(&s.c, &s.b), &s.a);
    EXPECT_EQ(s.A.getVertexExclude(&s.a, &s.c), &s.b);
    EXPECT_EQ(s.B.getVertexExclude(&s.b, &s.c), &s.d);
    EXPECT_EQ(s.B.getVertexExclude(&s.d, &s.b), &s.c);
    EXPECT_EQ(s.A.getVertexExclude(&s.a, &s.a), &s.b);    // only a excluded
    EXPECT_EQ(s.A.getVertexExclude(&s.d, nullptr), &s.a);  // nothing excluded: the first
}

TEST(DelaunayTriangulation, TriangleContainsInsideAndOnTheSides)
{
    const TwoTriangles s;
    struct Case {
        Vector2D p;
        bool in_a;
        bool in_b;
        const char* what;
    };
    const Case cases[] = {
        { Vector2D(1.0, 1.0), true, false, "inside A" },
        { Vector2D(3.0, 2.0), false, true, "inside B" },
        { Vector2D(2.0, 1.5), true, true, "on the shared side" },
        { Vector2D(2.0, 0.0), true, false, "on A's side a-b" },
        { Vector2D(0.0, 0.0), true, false, "corner a" },
        { Vector2D(5.0, 4.0), false, true, "corner d" },
        { Vector2D(4.0, 0.0), true, true, "shared corner b" },
        { Vector2D(6.0, 0.0), false, false, "on the line of a-b beyond b" },
        { Vector2D(0.0, -1.0), false, false, "on the line of c-a beyond a" },
        { Vector2D(2.0, -1e-3), false, false, "just below a-b" },
        { Vector2D(-1.0, -1.0), false, false, "outside both" },
        { Vector2D(1.0, 3.5), false, false, "above c-d" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.A.contains(c.p), c.in_a) << c.what;
        EXPECT_EQ(s.B.contains(c.p), c.in_b) << c.what;
    }
}

TEST(DelaunayTriangulation, FoundTriangleContainsThePoint)
{
    DelaunayTriangulation dt(kFormationRect);
    const std::vector<Vector2D> points = random_points(57, 30);
    dt.addVertices(points);
    dt.compute();
    ASSERT_FALSE(dt.triangles().empty());

    for (const Vector2D& p : random_points(58, 300)) {
        int holders = 0;
        for (const auto& t : dt.triangles()) {
            if (strictly_inside(*t.second, p)) {
                ++holders;
                EXPECT_TRUE(t.second->contains(p)) << p;
            }
        }
        const Triangle* found = dt.findTriangleContains(p);
        if (found) {
            EXPECT_TRUE(found->contains(p)) << p;
        } else {
            EXPECT_EQ(holders, 0) << p;
        }
    }
    // Every corner belongs to each triangle that has it.
    for (const auto& t : dt.triangles()) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(t.second->contains(t.second->vertex(i)->pos()));
        }
    }
}

TEST(DelaunayTriangulation, IdsAndSlotsFollowTheInsertionOrder)
{
    // Traced by hand with the formation rectangle (corners A (121000, 0), B (0, 121000),
    // C (-121000, -121000); edges 0-2, triangle 0). No insertion below needs a flip:
    //   (0, 0) splits triangle 0 into 1 (A, B, v0), 2 (B, C, v0), 3 (C, A, v0); edges 3-5 to A, B, C;
    //   (10, 10) lies in triangle 1: edges 6 (v1, A), 7 (v1, B), 8 (v1, v0), triangles 4 (A, B, v1),
    //     5 (v0, B, v1), 6 (v0, A, v1);
    //   (10, 5) lies in triangle 6: edges 9 (v2, v0), 10 (v2, A), 11 (v2, v1), triangles 7, 8 and
    //     9 = (edge 8, edge 11, edge 9) with corners (v1, v0, v2).
    // Every triangle but 9 touches a corner, and 9 sits in slot 1 of each of its edges.
    DelaunayTriangulation dt(kFormationRect);
    dt.addVertices({ Vector2D(0, 0), Vector2D(10, 10), Vector2D(10, 5) });
    dt.compute();

    ASSERT_EQ(dt.triangles().size(), 1u);
    ASSERT_EQ(dt.triangles().count(9), 1u);
    const Triangle& t = *dt.triangles().at(9);
    EXPECT_EQ(t.vertex(0)->id(), 1);
    EXPECT_EQ(t.vertex(1)->id(), 0);
    EXPECT_EQ(t.vertex(2)->id(), 2);

    struct EdgeCase {
        int id;
        int end0;
        int end1;
    };
    const EdgeCase edges[] = { { 8, 1, 0 }, { 11, 2, 1 }, { 9, 2, 0 } };  // t's edge order
    ASSERT_EQ(dt.edges().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const EdgeCase& c = edges[i];
        ASSERT_EQ(dt.edges().count(c.id), 1u) << c.id;
        const DelaunayTriangulation::Edge& e = *dt.edges().at(c.id);
        EXPECT_EQ(t.edge(i), &e) << c.id;
        EXPECT_EQ(e.vertex(0)->id(), c.end0) << c.id;
        EXPECT_EQ(e.vertex(1)->id(), c.end1) << c.id;
        EXPECT_EQ(e.triangle(0), nullptr) << c.id;
        EXPECT_EQ(e.triangle(1), &t) << c.id;
    }
}

TEST(DelaunayTriangulation, OnlyAVertexStrictlyInsideTheCircumcircleFlips)
{
    // Triangle (0, 0), (6, 0), (6, 8) has the circumcircle of centre (3, 4) and radius 5, all
    // exact in doubles. The fourth vertex joins the diagonal 1-3 only when it lies strictly
    // inside that circle; on it or outside, the diagonal 0-2 stays.
    struct Case {
        Vector2D fourth;
        std::set<int> diagonal;
        const char* what;
    };
    const Case cases[] = {
        { Vector2D(0.5, 8.0), { 1, 3 }, "inside: squared distance 22.25" },
        { Vector2D(0.0, 8.0), { 0, 2 }, "on the circle: squared distance 25" },
        { Vector2D(-0.5, 8.0), { 0, 2 }, "outside: squared distance 28.25" },
    };
    for (const Case& c : cases) {
        DelaunayTriangulation dt(kFormationRect);
        dt.addVertices({ Vector2D(0, 0), Vector2D(6, 0), Vector2D(6, 8), c.fourth });
        dt.compute();

        ASSERT_EQ(dt.triangles().size(), 2u) << c.what;
        std::vector<std::set<int>> inner;
        for (const auto& e : dt.edges()) {
            if (e.second->triangle(0) && e.second->triangle(1)) {
                inner.push_back({ e.second->vertex(0)->id(), e.second->vertex(1)->id() });
            }
        }
        EXPECT_EQ(inner, std::vector<std::set<int>>{ c.diagonal }) << c.what;
    }
}

TEST(DelaunayTriangulation, EnclosingTriangleFromTheVerticesReaches3000FromTheMinimumCorner)
{
    // Without a rectangle the corners are (mx + 3000, my), (mx, my + 3000) and
    // (mx - 3000, my - 3000) around the minimum corner (mx, my): a vertex fits while its
    // (x - mx) + (y - my) stays within 3000.
    struct Case {
        Vector2D corner;  // the minimum corner; two more vertices sit 1 to its right and above
        Vector2D far;
        bool fits;
    };
    const Case cases[] = {
        { Vector2D(0, 0), Vector2D(2999, 0), true },
        { Vector2D(0, 0), Vector2D(0, 2999), true },
        { Vector2D(0, 0), Vector2D(1500, 1500), true },  // on the far side
        { Vector2D(0, 0), Vector2D(3001, 0), false },
        { Vector2D(0, 0), Vector2D(1500.5, 1500), false },
        { Vector2D(-100, -200), Vector2D(2899, -200), true },
        { Vector2D(-100, -200), Vector2D(2901, -200), false },
        { Vector2D(-100, -200), Vector2D(-100, 2799), true },
        { Vector2D(-100, -200), Vector2D(-100, 2801), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.far);
        DelaunayTriangulation dt;
        dt.addVertices({ c.corner, c.corner + Vector2D(1, 0), c.corner + Vector2D(0, 1), c.far });

        vorn_test::StreamCapture err(std::cerr);
        dt.compute();
        if (c.fits) {
            EXPECT_EQ(err.text(), "");
            EXPECT_EQ(dt.triangles().size(), 2u);
        } else {
            std::ostringstream expected;
            expected << "delaunay_triangulation.cpp:# compute() could not determine ContainedType. "
                     << c.far;
            EXPECT_EQ(report_lines(err.text()), std::vector<std::string>{ expected.str() });
            EXPECT_TRUE(dt.triangles().empty());
        }
    }
}

TEST(DelaunayTriangulation, VoronoiVertexOfCollinearCornersIsReported)
{
    // All three bisectors are parallel: the vertex stays invalid and one line says so.
    const Vertex a(0, 0.0, 0.0);
    const Vertex b(1, 1.0, 0.0);
    const Vertex c(2, 2.0, 0.0);
    DelaunayTriangulation::Edge ab(0, &a, &b);
    DelaunayTriangulation::Edge bc(1, &b, &c);
    DelaunayTriangulation::Edge ca(2, &c, &a);
    vorn_test::StreamCapture construction(std::cerr);  // the circumcentre reports itself
    Triangle t(0, &ab, &bc, &ca);
    EXPECT_FALSE(t.circumcenter().isValid());

    vorn_test::StreamCapture err(std::cerr);
    t.updateVoronoiVertex();
    EXPECT_EQ(err.text(),
              "(DelaunayTriangulation::Triangle::updateVoronoiVertex):"
              " Could not calculate the vertex candidate point.\n");
    EXPECT_FALSE(t.voronoiVertex().isValid());
}
