#ifndef VORN_SRC_CHAIN_ACTION_ACTION_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_ACTION_GENERATOR_H

#include <src/chain_action/action_state_pair.h>

#include <memory>
#include <vector>

namespace vorn {
class WorldModel;
}

class PredictState;

/// A source of candidate actions for the chain search.
class ActionGenerator {
public:
    typedef std::shared_ptr<ActionGenerator> Ptr;
    typedef std::shared_ptr<const ActionGenerator> ConstPtr;

    virtual ~ActionGenerator() = default;

    /// Appends to result every action (with the state it leads to) that may follow path when
    /// the field is state; path is empty for a first action. Never removes what result holds.
    virtual void generate(std::vector<ActionStatePair>* result, const PredictState& state,
                          const vorn::WorldModel& wm,
                          const std::vector<ActionStatePair>& path) const = 0;
};

#endif
