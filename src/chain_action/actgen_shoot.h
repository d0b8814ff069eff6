#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_SHOOT_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_SHOOT_H

#include <src/chain_action/action_generator.h>

/// Offers a shot at the centre of the opponent goal when the state's ball holder has an open
/// shot from where it stands.
class ActGen_Shoot : public ActionGenerator {
public:
    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override;
};

#endif
