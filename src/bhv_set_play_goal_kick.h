#ifndef VORN_SRC_BHV_SET_PLAY_GOAL_KICK_H
#define VORN_SRC_BHV_SET_PLAY_GOAL_KICK_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class WorldModel;
}

/// Our goal kick taken by a field player: a chain play or a slow kick to the far side of our
/// penalty area played again from there; the others shift towards the ball's side.
class Bhv_SetPlayGoalKick : public vorn::SoccerBehavior {
public:
    Bhv_SetPlayGoalKick() = default;

    bool execute(vorn::PlayerAgent* agent) override;

    void doKick(vorn::PlayerAgent* agent);
    bool doSecondKick(vorn::PlayerAgent* agent);
    /// True when the kicker spent this cycle waiting.
    bool doKickWait(vorn::PlayerAgent* agent);
    bool doPass(vorn::PlayerAgent* agent);
    bool doKickToFarSide(vorn::PlayerAgent* agent);
    bool doIntercept(vorn::PlayerAgent* agent);
    void doMove(vorn::PlayerAgent* agent);

    /// True while the ball still lies in our goal area (grown by 1 m).
    static bool ball_in_goal_area(const vorn::Vector2D& ball);
    /// Target of the kick to the far side of our penalty area.
    static vorn::Vector2D far_side_target(const vorn::Vector2D& ball);
    /// Where a non-kicker with this home position goes before any sidestep.
    static vorn::Vector2D move_target(const vorn::Vector2D& home, const vorn::Vector2D& ball);
};

#endif
