#ifndef VORN_SRC_BHV_GOALIE_BASIC_MOVE_H
#define VORN_SRC_BHV_GOALIE_BASIC_MOVE_H

// The goalie's positioning: a move point on the guard line 1.5 m in front of the goal (or on
// the goal line next to a post), then the first of a fixed row of small steps that issues a
// command.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

class Bhv_GoalieBasicMove : public vorn::SoccerBehavior {
public:
    Bhv_GoalieBasicMove() = default;

    /// Always true: when no step acts it turns by 0 and sets the goalie neck.
    bool execute(vorn::PlayerAgent* agent) override;

    /// The point the goalie keeps.
    static vorn::Vector2D getTargetPoint(const vorn::PlayerAgent* agent);
    /// The dash power of the steps that walk to move_point.
    static double getBasicDashPower(const vorn::PlayerAgent* agent,
                                    const vorn::Vector2D& move_point);

    // The steps: true when they issued a command.
    bool doPrepareDeepCross(vorn::PlayerAgent* agent, const vorn::Vector2D& move_point);
    bool doStopAtMovePoint(vorn::PlayerAgent* agent, const vorn::Vector2D& move_point);
    bool doMoveForDangerousState(vorn::PlayerAgent* agent, const vorn::Vector2D& move_point);
    bool doCorrectX(vorn::PlayerAgent* agent, const vorn::Vector2D& move_point);
    bool doCorrectBodyDir(vorn::PlayerAgent* agent, const vorn::Vector2D& move_point,
                          bool consider_opp);
    bool doGoToMovePoint(vorn::PlayerAgent* agent, const vorn::Vector2D& move_point);

    /// Walks to target watching the ball (play-on and penalty taken), else goes there and turns
    /// to body_angle on arrival; sets its own neck.
    void doGoToPointLookBall(vorn::PlayerAgent* agent, const vorn::Vector2D& target,
                             const vorn::AngleDeg& body_angle, double dist_thr,
                             double dash_power, double back_power_rate);
};

#endif
