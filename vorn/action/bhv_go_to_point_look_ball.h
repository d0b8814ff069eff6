#ifndef VORN_ACTION_BHV_GO_TO_POINT_LOOK_BALL_H
#define VORN_ACTION_BHV_GO_TO_POINT_LOOK_BALL_H

// Moves the agent to a point while keeping the ball in view: forwards while the ball stays
// within reach of the neck, otherwise backwards with the back to the target, so that a
// defender or the goalie retreating towards its goal can track the ball.
//
// Reads: the agent (position, velocity, body, type, stamina, goalie flag), the ball and
// vorn::ServerParam.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {

class PlayerAgent;

class Bhv_GoToPointLookBall : public SoccerBehavior {
private:
    const Vector2D M_target_point;  //!< the point to reach
    const double M_dist_thr;        //!< arrival distance
    const double M_dash_power;      //!< dash power forwards
    const double M_back_power_rate;  //!< fraction of the dash power used backwards

public:
    Bhv_GoToPointLookBall(const Vector2D& target_point, const double& dist_thr,
                          const double& dash_power, const double& back_power_rate)
        : M_target_point(target_point),
          M_dist_thr(dist_thr),
          M_dash_power(dash_power),
          M_back_power_rate(back_power_rate)
    {
    }

    /// Registers a turn or dash towards the point (or, once there, a turn of 0) and hands the
    /// agent a neck action towards the ball; false only when going forwards failed and the
    /// agent turned towards the ball instead, or when the body-neck behaviour says so.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
