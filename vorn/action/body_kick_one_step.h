#ifndef VORN_ACTION_BODY_KICK_ONE_STEP_H
#define VORN_ACTION_BODY_KICK_ONE_STEP_H

// One kick at once, as fast as a single kick can send the ball towards the target, up to the
// requested speed.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

namespace vorn {

class Body_KickOneStep : public BodyAction {
private:
    const Vector2D M_target_point;  //!< where the ball goes
    double M_first_speed;           //!< the requested speed; lowered to ball_speed_max
    const bool M_force_mode;        //!< kick even with an unknown ball velocity, clip the power
    Vector2D M_ball_result_pos;     //!< the ball one cycle after the kick; invalid before it
    Vector2D M_ball_result_vel;     //!< its velocity then; invalid before the kick
    int M_kick_step;                //!< 1 after a kick, else 0

public:
    Body_KickOneStep(const Vector2D& target_point, const double& first_speed,
                     const bool force_mode = false)
        : M_target_point(target_point),
          M_first_speed(first_speed),
          M_force_mode(force_mode),
          M_ball_result_pos(Vector2D::INVALIDATED),
          M_ball_result_vel(Vector2D::INVALIDATED),
          M_kick_step(0)
    {
    }

    /// Registers the kick and returns the agent's answer; stops the ball (its result) when
    /// the ball's velocity is not known outside force mode; holds the ball (its result) when
    /// the kick needs more than the largest power outside force mode; false without a
    /// command when the ball is not kickable.
    bool execute(PlayerAgent* agent) override;

    /// Returns the ball's expected position one cycle after the kick; invalid without one.
    const Vector2D& ballResultPos() const { return M_ball_result_pos; }
    /// Returns the ball's expected velocity one cycle after the kick; invalid without one.
    const Vector2D& ballResultVel() const { return M_ball_result_vel; }

    /// Returns the largest velocity one kick of rate krate gives the ball moving at ball_vel
    /// along dir; with no velocity along dir, the one that slows the ball down most.
    static Vector2D get_max_possible_vel(const AngleDeg& dir, const double& krate,
                                         const Vector2D& ball_vel);
};

}  // namespace vorn

#endif
