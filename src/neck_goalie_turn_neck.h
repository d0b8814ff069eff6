#ifndef VORN_SRC_NECK_GOALIE_TURN_NECK_H
#define VORN_SRC_NECK_GOALIE_TURN_NECK_H

// The goalie's neck: the centre spot while the ball is in the opponents' half, a scan while a
// freshly seen ball is wide, the ball otherwise.

#include <vorn/player/neck_action.h>

class Neck_GoalieTurnNeck : public vorn::NeckAction {
public:
    Neck_GoalieTurnNeck() = default;

    /// Runs the chosen neck action and returns its result.
    bool execute(vorn::PlayerAgent* agent) override;

    vorn::NeckAction* clone() const override { return new Neck_GoalieTurnNeck(); }
};

#endif
