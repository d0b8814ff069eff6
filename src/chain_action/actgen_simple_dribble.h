#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_SIMPLE_DRIBBLE_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_SIMPLE_DRIBBLE_H

#include <src/chain_action/action_generator.h>

/// Offers short dribbles of the state's ball holder in eight directions, as a follow-up
/// action only, where no opponent gets to the target first.
class ActGen_SimpleDribble : public ActionGenerator {
public:
    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override;
};

#endif
