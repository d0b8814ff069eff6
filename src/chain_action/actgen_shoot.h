#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_SHOOT_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_SHOOT_H

#include <src/chain_action/action_generator.h>

#include <vorn/player/abstract_player_object.h>

/// Offers a shot at the centre of the opponent goal when the state's ball holder has an open
/// shot from where it stands.
class ActGen_Shoot : public ActionGenerator {
private:
    mutable vorn::AbstractPlayerCont M_blockers;  //!< reused by every call

public:
    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override;
};

#endif
