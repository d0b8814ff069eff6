#ifndef VORN_SRC_BHV_PENALTY_KICK_H
#define VORN_SRC_BHV_PENALTY_KICK_H

// The whole team in a penalty shoot-out: our taker sets up, dribbles and shoots, our goalie
// defends the other side's kicks, everybody else waits in a column near the centre line.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class PlayerAgent;
}

class Bhv_PenaltyKick : public vorn::SoccerBehavior {
public:
    Bhv_PenaltyKick() = default;

    /// False (and a line on the error stream) outside the shoot-out modes.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Forgets the dribble's side count, as at the start of the process.
    static void resetSharedState();

    /// The waiting point of a uniform number: (-2.0, 1.5 unum - 9.8).
    static vorn::Vector2D get_wait_point(int unum);

    bool doKickerWait(vorn::PlayerAgent* agent);
    bool doKickerSetup(vorn::PlayerAgent* agent);
    bool doKickerReady(vorn::PlayerAgent* agent);
    bool doKicker(vorn::PlayerAgent* agent);
    bool doOneKickShoot(vorn::PlayerAgent* agent);
    bool doShoot(vorn::PlayerAgent* agent);
    /// True when a shot past their goalie exists; writes its target and first speed through
    /// the pointers that are given.
    static bool getShootTarget(const vorn::PlayerAgent* agent, vorn::Vector2D* point,
                               double* first_speed);
    bool doDribble(vorn::PlayerAgent* agent);

    bool doGoalieWait(vorn::PlayerAgent* agent);
    bool doGoalieSetup(vorn::PlayerAgent* agent);
    bool doGoalie(vorn::PlayerAgent* agent);
    bool doGoalieBasicMove(vorn::PlayerAgent* agent);
    /// The goalie's target for a ball at ball_pos: on the bisector of the goal, at a distance
    /// that covers the posts.
    static vorn::Vector2D getGoalieMovePos(const vorn::Vector2D& ball_pos,
                                           const vorn::Vector2D& my_pos);
    bool doGoalieSlideChase(vorn::PlayerAgent* agent);

    /// Steps the dribble's side counter once (close goalie contact): 1 -> -20, -1 -> 20,
    /// other positives down by one, zero and other negatives up by one.
    static int next_side_count(int count);
};

#endif
