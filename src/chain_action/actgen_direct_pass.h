#ifndef VORN_SRC_CHAIN_ACTION_ACTGEN_DIRECT_PASS_H
#define VORN_SRC_CHAIN_ACTION_ACTGEN_DIRECT_PASS_H

#include <src/chain_action/action_generator.h>

/// Offers a pass to the feet of every suitable teammate that SimplePassChecker accepts; never
/// back to a player who held the ball earlier in the chain.
class ActGen_DirectPass : public ActionGenerator {
public:
    void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                  const vorn::WorldModel& wm,
                  const std::vector<ActionStatePair>& path) const override;
};

#endif
