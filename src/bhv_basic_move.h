#ifndef VORN_SRC_BHV_BASIC_MOVE_H
#define VORN_SRC_BHV_BASIC_MOVE_H

// The default move of a field player without the ball: tackle when worth it, chase the ball
// when we are the one to get it or when an opponent keeps it in one spot, otherwise walk home
// at the normal dash power.

#include <vorn/player/soccer_behavior.h>

class Bhv_BasicMove : public vorn::SoccerBehavior {
public:
    Bhv_BasicMove() = default;

    /// Always true.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Cycles a ball may stay in one spot under an opponent's control before the nearest of
    /// our field players goes for it; a huge number when the referee never drops such a ball.
    static long held_ball_press_cycles(long drop_ball_time, double ball_stuck_area);
};

#endif
