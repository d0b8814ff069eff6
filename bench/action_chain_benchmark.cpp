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

#include "bench/midfield_442.h"
#include "tests/support/world_model_access.h"

#include <vorn/common/game_time.h>
#include <vorn/player/world_model.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The midfield 4-4-2 field; the search reads the sorted views and the defense lines.
struct Field {
    vorn::WorldModel wm;

    Field()
    {
        lay_midfield_442(wm, vorn::GameTime(1000, 0));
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
