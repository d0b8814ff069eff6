/*
 * Owns a list of generators, taken from raw pointers into ConstPtr, and runs each in the order it
 * was added, passing all of them the same result vector, state, world and path.
 */
#include <src/chain_action/composite_action_generator.h>

void CompositeActionGenerator::addGenerator(const ActionGenerator* generator)
{
    if (generator) {
        M_generators.emplace_back(generator);
    }
}

void CompositeActionGenerator::generate(std::vector<ActionStatePair>* result,
                                        const PredictState& state, const vorn::WorldModel& wm,
                                        const std::vector<ActionStatePair>& path) const
{
    for (const ActionGenerator::ConstPtr& g : M_generators) {
        g->generate(result, state, wm, path);
    }
}
