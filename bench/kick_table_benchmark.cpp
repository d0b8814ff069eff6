#include <vorn/action/kick_table.h>

#include <vorn/common/game_time.h>
#include <vorn/common/player_type.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/world_model.h>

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

// A field for simulate(): the kicker (left 7) at the origin facing +x with the ball 0.6 ahead
// at rest, four opponents within 10 m of the ball and the other players far away.
std::string kick_fullstate(const long cycle)
{
    std::ostringstream os;
    os << "(fullstate " << cycle
       << " (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
          " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
          " (score 0 0) ((b) 0.6 0 0 0)";
    const double near[4][2] = { { 3.0, 1.5 }, { -2.0, -2.5 }, { 5.0, -4.0 }, { 1.0, 6.0 } };
    for (int side = 0; side < 2; ++side) {
        for (int unum = 1; unum <= 11; ++unum) {
            double x = (side == 0 ? -1.0 : 1.0) * (50.0 - 3.5 * unum);
            double y = -30.0 + 5.5 * unum;
            if (side == 0 && unum == 7) {
                x = 0.0;
                y = 0.0;
            } else if (side == 1 && unum >= 2 && unum <= 5) {
                x = near[unum - 2][0];
                y = near[unum - 2][1];
            }
            os << " ((p " << (side == 0 ? 'l' : 'r') << ' ' << unum << " 0) " << x << ' ' << y
               << " 0 0 " << (side == 0 ? 0 : 180) << " 0 (stamina 7000 0.9 1 120000))";
        }
    }
    os << ")";
    return os.str();
}

/// Builds the field of kick_fullstate at the cycle into wm.
void kick_field(vorn::WorldModel& wm, const long cycle)
{
    vorn::ActionEffector act(nullptr);
    const vorn::GameTime now(cycle, 0);
    wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false);
    vorn::FullstateSensor fs;
    fs.parse(kick_fullstate(cycle).c_str(), 15.0, now);
    wm.updateAfterFullstate(fs, act, now);
    wm.updateJustBeforeDecision(act, now);
}

// The first search of a cycle, which also places the grid around the kicker with the
// opponents' interference (two fields of different game times, used in turn).
void BM_KickTableSimulateFirstOfCycle(benchmark::State& state)
{
    vorn::KickTable table;
    table.createTables();
    vorn::WorldModel fields[2];
    kick_field(fields[0], 100);
    kick_field(fields[1], 101);

    vorn::KickTable::Sequence sequence;
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.simulate(fields[turn], vorn::Vector2D(20.0, 8.0), 2.5,
                                                2.0, 3, sequence));
        turn = 1 - turn;
    }
}
BENCHMARK(BM_KickTableSimulateFirstOfCycle)->Unit(benchmark::kMicrosecond);

// A later search of the same cycle: the placed grid is kept, the release checks are redone.
void BM_KickTableSimulateSameCycle(benchmark::State& state)
{
    vorn::KickTable table;
    table.createTables();
    vorn::WorldModel field;
    kick_field(field, 100);

    vorn::KickTable::Sequence sequence;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.simulate(field, vorn::Vector2D(20.0, 8.0), 2.5, 2.0, 3,
                                                sequence));
    }
}
BENCHMARK(BM_KickTableSimulateSameCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
