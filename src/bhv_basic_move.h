#ifndef VORN_SRC_BHV_BASIC_MOVE_H
#define VORN_SRC_BHV_BASIC_MOVE_H

// The default move of a field player without the ball: tackle when worth it, chase the ball
// when we are the one to get it, otherwise walk home at the normal dash power.

#include <vorn/player/soccer_behavior.h>

class Bhv_BasicMove : public vorn::SoccerBehavior {
public:
    Bhv_BasicMove() = default;

    /// Always true.
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
