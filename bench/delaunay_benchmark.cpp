/*
 * Times three operations of a Delaunay triangulation over seeded uniform random points on a
 * pitch-sized area: locating the triangle that contains a point, finding the nearest vertex, and
 * building the whole triangulation. The vertices come from seed 1 and the queries from seed 2 over
 * a 5% wider area, so runs repeat exactly and some queries lie outside the hull.
 */
#include <vorn/geom/delaunay_triangulation.h>
#include <vorn/geom/rect_2d.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Draws n points uniformly in a box of half-sizes 52.5 by 34.0 times scale; scale 1.05 widens it
// to ±55.125 by ±35.7.
std::vector<vorn::Vector2D> random_points(const unsigned seed, const int n, const double scale)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(-52.5 * scale, 52.5 * scale);
    std::uniform_real_distribution<double> uy(-34.0 * scale, 34.0 * scale);
    std::vector<vorn::Vector2D> points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(ux(rng), uy(rng));
    }
    return points;
}

// A formation-sized triangulation (state.range(0) samples), located at ball positions that
// partly fall outside the hull.
void BM_DelaunayFindTriangleContains(benchmark::State& state)
{
    vorn::DelaunayTriangulation dt;
    dt.createInitialTriangle(vorn::Rect2D(-60.0, -45.0, 120.0, 90.0));
    for (const vorn::Vector2D& p : random_points(1, static_cast<int>(state.range(0)), 1.0)) {
        dt.addVertex(p);
    }
    dt.compute();

    const std::vector<vorn::Vector2D> queries = random_points(2, 1024, 1.05);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dt.findTriangleContains(queries[i]));
        // The mask wraps the index to 0 after 1023, which works only because the query count is a
        // power of two.
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_DelaunayFindTriangleContains)->Arg(30)->Arg(100)->Arg(300);

void BM_DelaunayFindNearestVertex(benchmark::State& state)
{
    // Only the vertices are added here, with no initial triangle or compute, before the
    // nearest-vertex queries.
    vorn::DelaunayTriangulation dt;
    for (const vorn::Vector2D& p : random_points(1, static_cast<int>(state.range(0)), 1.0)) {
        dt.addVertex(p);
    }

    const std::vector<vorn::Vector2D> queries = random_points(2, 1024, 1.05);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dt.findNearestVertex(queries[i]));
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_DelaunayFindNearestVertex)->Arg(30)->Arg(100);

void BM_DelaunayCompute(benchmark::State& state)
{
    const std::vector<vorn::Vector2D> points =
        random_points(1, static_cast<int>(state.range(0)), 1.0);
    for (auto _ : state) {
        vorn::DelaunayTriangulation dt;
        dt.createInitialTriangle(vorn::Rect2D(-60.0, -45.0, 120.0, 90.0));
        dt.addVertices(points);
        dt.compute();
        benchmark::DoNotOptimize(dt.triangles().size());
    }
}
BENCHMARK(BM_DelaunayCompute)->Arg(30)->Arg(100);

}  // namespace
