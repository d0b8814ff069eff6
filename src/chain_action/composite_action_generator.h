#ifndef VORN_SRC_CHAIN_ACTION_COMPOSITE_ACTION_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_COMPOSITE_ACTION_GENERATOR_H

#include <src/chain_action/action_generator.h>

#include <vector>

/// Calls several generators in the order they were added.
class CompositeActionGenerator : public ActionGenerator {
private:
    std::vector<ActionGenerator::ConstPtr> M_generators;  //!< owned, in call order

public:
    /// Room for a few generators from the start.
    CompositeActionGenerator() { M_generators.reserve(8); }

    /// Appends generator and takes ownership of it; null is ignored.
    void addGenerator(const ActionGenerator* generator);

    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override;
};

#endif
