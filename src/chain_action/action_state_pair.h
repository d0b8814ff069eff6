#ifndef VORN_SRC_CHAIN_ACTION_ACTION_STATE_PAIR_H
#define VORN_SRC_CHAIN_ACTION_ACTION_STATE_PAIR_H

// One link of a chain: a planned action and the predicted field after it. Copies share both.

#include <src/chain_action/cooperative_action.h>
#include <src/chain_action/predict_state.h>

#include <memory>
#include <utility>
#include <vector>

class ActionStatePair {
private:
    CooperativeAction::ConstPtr M_action;  //!< the planned action
    PredictState::ConstPtr M_state;        //!< the field after it

public:
    /// Takes ownership of state, which must come from new.
    ActionStatePair(const CooperativeAction::ConstPtr& action, const PredictState* state)
        : M_action(action),
          M_state(state)
    {
    }

    ActionStatePair(CooperativeAction::ConstPtr action, PredictState::ConstPtr state)
        : M_action(std::move(action)),
          M_state(std::move(state))
    {
    }

    const CooperativeAction& action() const { return *M_action; }
    const PredictState& state() const { return *M_state; }
};

/// A chain of planned actions, first action first.
typedef std::vector<ActionStatePair> ActionChain;

#endif
