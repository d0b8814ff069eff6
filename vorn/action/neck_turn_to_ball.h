#ifndef VORN_ACTION_NECK_TURN_TO_BALL_H
#define VORN_ACTION_NECK_TURN_TO_BALL_H

#include <vorn/player/neck_action.h>

namespace vorn {

/// Keeps the ball in the next view: places the cone so that, besides the ball, it refreshes
/// the players or the sectors seen longest ago; runs the field scan when the ball is unknown
/// or out of the neck's reach.
class Neck_TurnToBall : public NeckAction {
public:
    Neck_TurnToBall() = default;

    /// Registers a turn_neck; true.
    bool execute(PlayerAgent* agent) override;

    NeckAction* clone() const override { return new Neck_TurnToBall(); }
};

}  // namespace vorn

#endif
