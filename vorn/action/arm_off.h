#ifndef VORN_ACTION_ARM_OFF_H
#define VORN_ACTION_ARM_OFF_H

#include <vorn/player/arm_action.h>

namespace vorn {

/// Stops pointing.
class Arm_Off : public ArmAction {
public:
    Arm_Off() = default;

    /// Registers pointto off and returns the agent's answer; false while the arm cannot move.
    bool execute(PlayerAgent* agent) override;
    ArmAction* clone() const override { return new Arm_Off(); }
};

}  // namespace vorn

#endif
