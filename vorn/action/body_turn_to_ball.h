#ifndef VORN_ACTION_BODY_TURN_TO_BALL_H
#define VORN_ACTION_BODY_TURN_TO_BALL_H

#include <vorn/player/body_action.h>

namespace vorn {

/// Turns the body to face where the ball drifts to in a number of cycles.
class Body_TurnToBall : public BodyAction {
private:
    const int M_cycle;  //!< cycles of ball and own drift

public:
    explicit Body_TurnToBall(const int cycle)
        : M_cycle(cycle)
    {
    }

    /// Runs Body_TurnToPoint towards the ball's drift point; false, registering nothing,
    /// while the ball's position is not valid.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
