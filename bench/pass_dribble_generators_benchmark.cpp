// The per-cycle generators of the planner's first actions on a full field: strictly checked
// passes, short dribbles and self passes, each built anew for a new game time, and the cached
// list that later readers of the same time get.

#include <src/chain_action/self_pass_generator.h>
#include <src/chain_action/short_dribble_generator.h>
#include <src/chain_action/strict_check_pass_generator.h>

#include "tests/support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/world_model.h>

#include <benchmark/benchmark.h>

namespace {

// Two 4-4-2 shapes, everybody seen this cycle; our number 7 has the ball at its feet in
// midfield.
struct Field {
    vorn::WorldModel wm;
    long cycle = 1000;

    Field()
    {
        static const double ours[11][2] = {
            { -50.0, 0.0 }, { -20.0, -20.0 }, { -22.0, -7.0 }, { -22.0, 7.0 },
            { -20.0, 20.0 }, { 0.0, -22.0 },  { 12.0, -4.0 },  { 2.0, 6.0 },
            { 5.0, 22.0 },   { 22.0, -8.0 },  { 20.0, 9.0 } };
        static const double theirs[11][2] = {
            { 50.0, 0.0 },  { 30.0, -20.0 }, { 32.0, -7.0 }, { 32.0, 7.0 },
            { 30.0, 20.0 }, { 15.0, -22.0 }, { 17.0, -6.0 }, { 17.0, 6.0 },
            { 15.0, 22.0 }, { 3.0, -8.0 },   { 2.0, 9.0 } };
        const vorn::GameTime now(cycle, 0);

        wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false);
        vorn::WorldModelTestAccess::placeSelf(wm, vorn::Vector2D(ours[6][0], ours[6][1]), now);
        vorn::WorldModelTestAccess::placeBall(wm, vorn::Vector2D(12.5, -4.0));
        vorn::WorldModelTestAccess::gameMode(wm).update("play_on", now);
        for (int i = 0; i < 11; ++i) {
            if (i != 6) {
                vorn::WorldModelTestAccess::addPlayer(wm, vorn::LEFT, i + 1,
                                                      vorn::Vector2D(ours[i][0], ours[i][1]), 0,
                                                      i == 0)
                    .setPlayerType(0);
            }
            vorn::WorldModelTestAccess::addPlayer(wm, vorn::RIGHT, i + 1,
                                                  vorn::Vector2D(theirs[i][0], theirs[i][1]), 0,
                                                  i == 0)
                .setPlayerType(0);
        }
        const vorn::ActionEffector effector(nullptr);
        wm.updateJustBeforeDecision(effector, now);
    }

    /// Moves the clock on one cycle, so that the generators build anew.
    void nextCycle() { vorn::WorldModelTestAccess::setTime(wm, vorn::GameTime(++cycle, 0)); }
};

template <typename Generator>
void run_build(benchmark::State& bench)
{
    Field field;
    size_t size = 0;
    for (auto _ : bench) {
        field.nextCycle();
        size = Generator::instance().courses(field.wm).size();
        benchmark::DoNotOptimize(size);
    }
    bench.counters["actions"] = static_cast<double>(size);
}

void BM_StrictCheckPassBuild(benchmark::State& bench)
{
    run_build<StrictCheckPassGenerator>(bench);
}
BENCHMARK(BM_StrictCheckPassBuild)->Unit(benchmark::kMicrosecond);

void BM_ShortDribbleBuild(benchmark::State& bench)
{
    run_build<ShortDribbleGenerator>(bench);
}
BENCHMARK(BM_ShortDribbleBuild)->Unit(benchmark::kMicrosecond);

void BM_SelfPassBuild(benchmark::State& bench)
{
    run_build<SelfPassGenerator>(bench);
}
BENCHMARK(BM_SelfPassBuild)->Unit(benchmark::kMicrosecond);

// Every later reader of the same game time: the cached list.
void BM_StrictCheckPassCached(benchmark::State& bench)
{
    Field field;
    StrictCheckPassGenerator::instance().courses(field.wm);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(StrictCheckPassGenerator::instance().courses(field.wm).size());
    }
}
BENCHMARK(BM_StrictCheckPassCached);

}  // namespace
