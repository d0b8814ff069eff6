// The whole chain search of one decision for the ball holder on a full field: the root state
// from the world model, the generators, the field evaluator and the best-first search under
// its limits (4 actions, 500 evaluations).

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/actgen_direct_pass.h>
#include <src/chain_action/actgen_max_action_chain_length_filter.h>
#include <src/chain_action/actgen_range_action_chain_length_filter.h>
#include <src/chain_action/actgen_shoot.h>
#include <src/chain_action/actgen_simple_dribble.h>
#include <src/chain_action/composite_action_generator.h>
#include <src/sample_field_evaluator.h>

#include "tests/support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/world_model.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Two 4-4-2 shapes, everybody seen this cycle; our number 7 has the ball in their half.
struct Field {
    vorn::WorldModel wm;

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
        const vorn::GameTime now(1000, 0);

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
        vorn::WorldModelTestAccess::ourDefenseLineX(wm) = -22.0;
        vorn::WorldModelTestAccess::theirDefenseLineX(wm) = 30.0;
        vorn::WorldModelTestAccess::buildViews(wm);
    }
};

void run(benchmark::State& bench, const std::shared_ptr<const ActionGenerator>& generator)
{
    const Field field;
    const std::shared_ptr<const FieldEvaluator> evaluator =
        std::make_shared<SampleFieldEvaluator>();
    int chains = 0;
    for (auto _ : bench) {
        ActionChainGraph graph(evaluator, generator, ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH,
                               ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT);
        graph.calculate(field.wm);
        chains = graph.chainCount();
        benchmark::DoNotOptimize(graph.getFirstAction());
    }
    bench.counters["chains"] = chains;
}

// Passes at every step, dribbles after the first action, shots from the second on: deep
// chains, so the search runs to its evaluation limit.
void BM_ChainSearchDeep(benchmark::State& bench)
{
    auto composite = std::make_shared<CompositeActionGenerator>();
    composite->addGenerator(
        new ActGen_RangeActionChainLengthFilter(new ActGen_Shoot, 2, 0xFFFFFFFF));
    composite->addGenerator(new ActGen_DirectPass);
    composite->addGenerator(new ActGen_SimpleDribble);
    run(bench, composite);
}
BENCHMARK(BM_ChainSearchDeep)->Unit(benchmark::kMillisecond);

// The shape of the player's set: first actions only, then at most a shot.
void BM_ChainSearchFirstActionThenShot(benchmark::State& bench)
{
    auto composite = std::make_shared<CompositeActionGenerator>();
    composite->addGenerator(
        new ActGen_RangeActionChainLengthFilter(new ActGen_Shoot, 2, 0xFFFFFFFF));
    composite->addGenerator(new ActGen_MaxActionChainLengthFilter(new ActGen_DirectPass, 1));
    run(bench, composite);
}
BENCHMARK(BM_ChainSearchFirstActionThenShot)->Unit(benchmark::kMillisecond);

}  // namespace
