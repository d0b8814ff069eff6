// The per-cycle generators of the planner's first actions on a full field: strictly checked
// passes, short dribbles and self passes, each built anew for a new game time, and the cached
// list that later readers of the same time get.

#include <src/chain_action/self_pass_generator.h>
#include <src/chain_action/short_dribble_generator.h>
#include <src/chain_action/strict_check_pass_generator.h>

#include "bench/midfield_442.h"
#include "tests/support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/world_model.h>

#include <benchmark/benchmark.h>

namespace {

// The midfield 4-4-2 field, brought up to date as before a decision.
struct Field {
    vorn::WorldModel wm;
    long cycle = 1000;

    Field()
    {
        const vorn::GameTime now(cycle, 0);
        lay_midfield_442(wm, now);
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
