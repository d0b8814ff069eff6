#ifndef VORN_SRC_BHV_SET_PLAY_INDIRECT_FREE_KICK_H
#define VORN_SRC_BHV_SET_PLAY_INDIRECT_FREE_KICK_H

// Indirect free kicks for both sides (indirect free kick, back pass, and charge and push
// fouls next to a penalty area): our kicker passes to a shooter in front of their goal or
// plays the planner's chain, our others move up below the offside line, and at their kick
// everybody takes a place behind the ball, round our goal posts.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class PlayerAgent;
class WorldModel;
}  // namespace vorn

class Bhv_SetPlayIndirectFreeKick : public vorn::SoccerBehavior {
public:
    Bhv_SetPlayIndirectFreeKick() = default;

    /// Always true.
    bool execute(vorn::PlayerAgent* agent) override;

    /// True when the current mode's indirect kick is ours.
    static bool is_our_kick(const vorn::WorldModel& wm);

    /// The speed of a pass to a shooter at target: the slowest ball that still arrives in the
    /// fewest cycles; the maximum ball speed when even that cannot reach target.
    static double shooter_pass_speed(double dist, double max_speed);

    /// The point a defender takes for target at their kick: retreated towards our goal line,
    /// outside the avoid circle, then round the ball circle.
    static vorn::Vector2D avoid_circle_point(const vorn::WorldModel& wm, vorn::Vector2D target);

    void doKicker(vorn::PlayerAgent* agent);
    bool doKickWait(vorn::PlayerAgent* agent);
    bool doKickToShooter(vorn::PlayerAgent* agent);
    void doOffenseMove(vorn::PlayerAgent* agent);
    void doDefenseMove(vorn::PlayerAgent* agent);
};

#endif
