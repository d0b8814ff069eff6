#ifndef VORN_ACTION_BODY_GO_TO_POINT2010_H
#define VORN_ACTION_BODY_GO_TO_POINT2010_H

// Moves the agent towards a point with one body command per cycle: a sideways or diagonal
// dash when the point is close and off to the side, a turn when it lies outside a tolerance
// cone, otherwise a dash tuned not to overshoot; it runs backwards to a point close behind
// while stamina allows, and bends its path around the posts of our own goal.
//
// Reads: the agent (position, velocity, body, type, stamina) and vorn::ServerParam.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

namespace vorn {

class PlayerAgent;

class Body_GoToPoint2010 : public BodyAction {
private:
    Vector2D M_target_point;   //!< the point to reach; the goal-post check may replace it
    const double M_dist_thr;   //!< arrival distance
    const double M_max_dash_power;  //!< largest dash power used (a magnitude)
    const double M_dash_speed;  //!< cap on the planned first-cycle speed; negative: no cap
    const int M_cycle;         //!< cycles over which the drift and the arrival are reckoned
    const bool M_save_recovery;  //!< keep stamina above the recovery threshold
    const double M_dir_thr;    //!< smallest body-direction error (degrees) that makes a turn
    bool M_back_mode;          //!< set while running backwards

public:
    /// Stores the magnitude of max_dash_power; the decision code passes dash_speed -1, cycle
    /// 100, save_recovery true and dir_thr 15.
    Body_GoToPoint2010(const Vector2D& point, const double& dist_thr,
                       const double& max_dash_power, const double& dash_speed, const int cycle,
                       const bool save_recovery, const double& dir_thr);

    /// True when a turn or dash towards the point was registered; false after registering a
    /// turn of 0 (arrived, no power allowed, or nothing useful to do).
    bool execute(PlayerAgent* agent) override;

private:
    void checkGoalPost(const PlayerAgent* agent);
    // my_drift: where the agent drifts to in M_cycle cycles without commands.
    bool doOmniDash(PlayerAgent* agent, const Vector2D& my_drift);
    bool doTurn(PlayerAgent* agent, const Vector2D& my_drift);
    bool doDash(PlayerAgent* agent, const Vector2D& my_drift);
};

}  // namespace vorn

#endif
