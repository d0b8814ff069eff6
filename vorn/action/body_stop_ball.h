#ifndef VORN_ACTION_BODY_STOP_BALL_H
#define VORN_ACTION_BODY_STOP_BALL_H

#include <vorn/geom/angle_deg.h>
#include <vorn/player/body_action.h>

namespace vorn {

/// Kills the ball's motion with one kick and leaves it at a safe distance beside the player.
class Body_StopBall : public BodyAction {
public:
    Body_StopBall() = default;

    /// Registers the stopping kick and returns the agent's answer (true for the kick towards
    /// the player when the ball's velocity is not known); registers a turn of 0 and returns
    /// false when the ball needs almost no acceleration; false without a command when the
    /// ball is not kickable.
    bool execute(PlayerAgent* agent) override;

private:
    /// Writes the length and direction of the acceleration the ball needs; the direction is
    /// left as it was when the length is below 0.01.
    static void calcAccel(const PlayerAgent* agent, double& accel_radius, AngleDeg& accel_angle);
};

}  // namespace vorn

#endif
