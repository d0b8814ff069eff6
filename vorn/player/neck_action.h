#ifndef VORN_PLAYER_NECK_ACTION_H
#define VORN_PLAYER_NECK_ACTION_H

#include <vorn/player/abstract_action.h>

namespace vorn {

class PlayerAgent;

/// A neck action: handed to the player agent, which runs it once after the cycle's decision.
class NeckAction : public AbstractAction {
private:
    NeckAction(const NeckAction&) = delete;
    NeckAction& operator=(const NeckAction&) = delete;

protected:
    NeckAction() = default;

public:
    ~NeckAction() override = default;

    /// Registers this cycle's commands through agent; true when a command was registered.
    bool execute(PlayerAgent* agent) override = 0;

    /// Returns a new heap object of the same concrete class built with the same parameters
    /// (so it takes a new action id); the caller owns it.
    virtual NeckAction* clone() const = 0;
};

}  // namespace vorn

#endif
