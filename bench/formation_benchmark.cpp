/*
 * Times a Delaunay-based formation: reading its configuration file, and computing the home
 * positions for a ball position. The file comes from the test data folder, with the error stream
 * silenced during the read. Position queries cycle through 1024 seeded random ball positions.
 */
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/formation_static.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<vorn::Vector2D> ball_positions()
{
    // Seed 20 keeps the positions the same on every run; the box of ±55 by ±36 reaches past the
    // pitch, so some balls lie outside the formation's samples.
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> ux(-55.0, 55.0);
    std::uniform_real_distribution<double> uy(-36.0, 36.0);
    std::vector<vorn::Vector2D> points;
    for (int i = 0; i < 1024; ++i) {
        points.emplace_back(ux(rng), uy(rng));
    }
    return points;
}

bool read_formation(vorn::Formation& formation, const std::string& file)
{
    std::ifstream in(std::string(VORN_TEST_DATA_DIR) + "/formation/" + file);
    std::ostringstream discard;
    // The error stream is pointed back at its old buffer before returning, so later output still
    // reaches the console.
    std::streambuf* old = std::cerr.rdbuf(discard.rdbuf());
    const bool ok = formation.read(in);
    std::cerr.rdbuf(old);
    return ok;
}

// Eleven home positions per call from the 70-sample test formation that covers the pitch, for
// ball positions partly outside it (nearest-sample answers).
void BM_FormationDTGetPositions(benchmark::State& state)
{
    vorn::FormationDT formation;
    if (!read_formation(formation, "dt-pitch.conf")) {
        state.SkipWithError("cannot read tests/data/formation/dt-pitch.conf");
        return;
    }
    const std::vector<vorn::Vector2D> balls = ball_positions();
    std::vector<vorn::Vector2D> positions;
    std::size_t i = 0;
    for (auto _ : state) {
        formation.getPositions(balls[i], positions);
        benchmark::DoNotOptimize(positions.data());
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_FormationDTGetPositions);

void BM_FormationDTRead(benchmark::State& state)
{
    for (auto _ : state) {
        vorn::FormationDT formation;
        benchmark::DoNotOptimize(read_formation(formation, "dt-pitch.conf"));
    }
}
BENCHMARK(BM_FormationDTRead)->Unit(benchmark::kMicrosecond);

}  // namespace
