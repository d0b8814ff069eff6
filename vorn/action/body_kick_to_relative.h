#ifndef VORN_ACTION_BODY_KICK_TO_RELATIVE_H
#define VORN_ACTION_BODY_KICK_TO_RELATIVE_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

namespace vorn {

class WorldModel;

/// Brings a kickable ball, in one to three kicks, to a position relative to the player's
/// body, walking it around the body through intermediate points; optionally at rest there.
class Body_KickToRelative : public BodyAction {
public:
    /// Kept for callers that size their own kick queues; the point list holds at most four.
    static constexpr int DEFAULT_KICK_QUEUE_MAX = 5;

private:
    const double M_target_dist;            //!< the ball's wanted distance from the player
    const AngleDeg M_target_angle_relative;  //!< its wanted direction relative to the body
    const bool M_stop_ball;                //!< the ball must also be at rest there

public:
    Body_KickToRelative(const double& target_dist, const AngleDeg& target_angle_relative,
                        const bool stop_ball)
        : M_target_dist(target_dist),
          M_target_angle_relative(target_angle_relative),
          M_stop_ball(stop_ball)
    {
    }

    /// Registers the first kick of the chain and returns the agent's answer; stops the ball
    /// when no chain reaches the target or it is there already; registers a turn of 0 and
    /// returns false when no kick is needed; false without a command when the ball is not
    /// kickable.
    bool execute(PlayerAgent* agent) override;

private:
    /// Searches a chain of at most three kicks; reverse sends the first intermediate point
    /// round the other side of the body. On success writes the first kick's acceleration to
    /// required_accel when given.
    bool simulate(const WorldModel& world, const bool reverse, Vector2D* required_accel) const;
};

}  // namespace vorn

#endif
