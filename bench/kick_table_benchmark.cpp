#include <vorn/action/kick_table.h>

#include <vorn/common/player_type.h>

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Building grid and tables for the default parameters, as after each server_param message.
void BM_KickTableCreateTables(benchmark::State& state)
{
    for (auto _ : state) {
        vorn::KickTable table;  // fresh, so the build is not skipped as already done
        benchmark::DoNotOptimize(table.createTables());
    }
}
BENCHMARK(BM_KickTableCreateTables)->Unit(benchmark::kMillisecond);

// Loading the same tables from the text of a kick-table file.
void BM_KickTableRead(benchmark::State& state)
{
    vorn::KickTable built;
    built.createTables();
    std::ostringstream os;
    built.write(os);
    const std::string text = os.str();

    // Each read reports "ok" on the error stream: keep that out of the results.
    std::ostringstream sink;
    std::streambuf* const cerr_buf = std::cerr.rdbuf(sink.rdbuf());
    vorn::KickTable table;
    for (auto _ : state) {
        std::istringstream is(text);
        benchmark::DoNotOptimize(table.read(is));
        sink.str(std::string());
    }
    std::cerr.rdbuf(cerr_buf);
}
BENCHMARK(BM_KickTableRead)->Unit(benchmark::kMillisecond);

// One one-kick velocity limit, which the planner and the shoot table call many times a cycle.
void BM_KickTableCalcMaxVelocity(benchmark::State& state)
{
    const vorn::Vector2D ball_vel(0.6, -0.3);
    double dir = -180.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            vorn::KickTable::calc_max_velocity(vorn::AngleDeg(dir), 0.0216, ball_vel));
        dir = (dir >= 175.0) ? -180.0 : dir + 5.0;
    }
}
BENCHMARK(BM_KickTableCalcMaxVelocity);

// One search for one target and speed, three kicks allowed: a kicker of the default type at
// rest at the origin, the ball just behind it, no opponent near.
void BM_KickTableSearch(benchmark::State& state)
{
    vorn::KickTable table;
    table.createTables();
    const vorn::PlayerType type;
    vorn::KickTable::StateCache cache = { table.stateList(), table.stateList() };
    for (auto& states : cache) {
        for (vorn::KickTable::State& s : states) {
            s.flag_ = 0;
        }
    }
    const vorn::Vector2D ball(-0.6, 0.1);
    const vorn::KickTable::Kicker kicker{ vorn::Vector2D(0.0, 0.0), vorn::Vector2D(0.0, 0.0),
                                          vorn::AngleDeg(0.0), &type, ball,
                                          vorn::Vector2D(0.0, 0.0) };
    vorn::KickTable::State current(-1, ball.r(), ball, type.kickRate(ball.r(), ball.th().degree()));
    current.flag_ = 0;

    vorn::KickTable::Sequence sequence;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.search(kicker, current, cache, vorn::Vector2D(20.0, 8.0),
                                              2.5, 2.0, 3, sequence));
    }
}
BENCHMARK(BM_KickTableSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
