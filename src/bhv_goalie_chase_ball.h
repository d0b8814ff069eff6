#ifndef VORN_SRC_BHV_GOALIE_CHASE_BALL_H
#define VORN_SRC_BHV_GOALIE_CHASE_BALL_H

// The goalie leaving its position for the ball: a test for when to go, and the chase itself
// (intercept, or slide along its own x to cut the ball's line).

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class PlayerAgent;
}

class Bhv_GoalieChaseBall : public vorn::SoccerBehavior {
public:
    Bhv_GoalieChaseBall() = default;

    /// True unless it falls back to the basic move, whose result it returns.
    bool execute(vorn::PlayerAgent* agent) override;

    /// True when the goalie should go for the ball this cycle (play-on only).
    static bool is_ball_chase_situation(const vorn::PlayerAgent* agent);
    /// True when the ball moves like a shot into our goal.
    static bool is_ball_shoot_moving(const vorn::PlayerAgent* agent);

    /// One dash (forwards or backwards) or turn towards target; neck to the ball.
    void doGoToCatchPoint(vorn::PlayerAgent* agent, const vorn::Vector2D& target);
};

#endif
