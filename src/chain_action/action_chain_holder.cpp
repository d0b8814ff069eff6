/*
 * Keeps one chain graph for the whole process and rebuilds it at most once per world update for a
 * given pair of evaluator and generator. update() records the stamp and the pair before it
 * searches. It then builds a fresh graph that takes the old graph's working storage, swaps it in
 * and runs calculate().
 */
#include <src/chain_action/action_chain_holder.h>

#include <vorn/player/world_model.h>

#include <iostream>

ActionChainHolder::ActionChainHolder()
    : M_graph(std::make_shared<ActionChainGraph>(FieldEvaluator::ConstPtr(),
                                                 ActionGenerator::ConstPtr())),
      M_last_stamp()
{
}

ActionChainHolder& ActionChainHolder::instance()
{
    static ActionChainHolder s_instance;
    return s_instance;
}

void ActionChainHolder::clear()
{
    M_graph = std::make_shared<ActionChainGraph>(FieldEvaluator::ConstPtr(),
                                                 ActionGenerator::ConstPtr());
    M_evaluator.reset();
    M_generator.reset();
    M_last_stamp = vorn::UpdateStamp();
    M_last_evaluator.reset();
    M_last_generator.reset();
}

void ActionChainHolder::update(const vorn::WorldModel& wm)
{
    if (!M_evaluator || !M_generator) {
        std::cerr << "ActionChainHolder::update: no field evaluator or action generator"
                  << std::endl;
        return;
    }

    // The stamp and pair are recorded before calculate(), so a second call in the same update with
    // the same pair never searches again.
    if (M_last_stamp == vorn::UpdateStamp(wm) && M_evaluator == M_last_evaluator
        && M_generator == M_last_generator) {
        return;
    }

    M_last_stamp = vorn::UpdateStamp(wm);
    M_last_evaluator = M_evaluator;
    M_last_generator = M_generator;

    const ActionChainGraph::Ptr graph = std::make_shared<ActionChainGraph>(
        M_evaluator, M_generator, ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH,
        ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT);
    graph->takeSearchStorage(*M_graph);
    M_graph = graph;
    M_graph->calculate(wm);
}
