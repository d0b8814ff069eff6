#ifndef VORN_SRC_BHV_GO_TO_STATIC_BALL_H
#define VORN_SRC_BHV_GO_TO_STATIC_BALL_H

#include <vorn/geom/angle_deg.h>
#include <vorn/player/soccer_behavior.h>

/// Walks to the resting ball and stands behind it on the kick line.
class Bhv_GoToStaticBall : public vorn::SoccerBehavior {
private:
    const vorn::AngleDeg M_kick_angle;  //!< direction the ball will be kicked in

public:
    explicit Bhv_GoToStaticBall(const vorn::AngleDeg& kick_angle) : M_kick_angle(kick_angle) {}

    /// False, with no command, when the player already stands ready at the ball.
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
