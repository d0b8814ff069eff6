#ifndef VORN_PLAYER_ARM_ACTION_H
#define VORN_PLAYER_ARM_ACTION_H

#include <vorn/player/abstract_action.h>

namespace vorn {

class PlayerAgent;

/// An arm action: handed to the player agent, which runs it once after the cycle's decision.
class ArmAction : public AbstractAction {
private:
    ArmAction(const ArmAction&) = delete;
    ArmAction& operator=(const ArmAction&) = delete;

protected:
    ArmAction() = default;

public:
    ~ArmAction() override = default;

    /// Registers this cycle's commands through agent; true when a command was registered.
    bool execute(PlayerAgent* agent) override = 0;

    /// Returns a new heap object of the same concrete class built with the same parameters
    /// (so it takes a new action id); the caller owns it.
    virtual ArmAction* clone() const = 0;
};

}  // namespace vorn

#endif
