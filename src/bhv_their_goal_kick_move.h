#ifndef VORN_SRC_BHV_THEIR_GOAL_KICK_MOVE_H
#define VORN_SRC_BHV_THEIR_GOAL_KICK_MOVE_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class WorldModel;
}

/// Our players during the opponents' goal kick: keep out of their penalty area, wait where
/// the kicked ball leaves it, chase a ball that is reachable outside it.
class Bhv_TheirGoalKickMove : public vorn::SoccerBehavior {
public:
    Bhv_TheirGoalKickMove() = default;

    /// Always true.
    bool execute(vorn::PlayerAgent* agent) override;

    void doNormal(vorn::PlayerAgent* agent);
    bool doChaseBall(vorn::PlayerAgent* agent);

    /// Point where the ball leaves their penalty area (grown by 0.75 m); invalid when the
    /// player should take its normal position instead.
    static vorn::Vector2D crossing_point(const vorn::WorldModel& wm);
    /// The crossing point moved so that the player reaches it without entering the area.
    static vorn::Vector2D adjust_crossing_point(const vorn::Vector2D& c,
                                                const vorn::Vector2D& self_pos);
    /// Normal position during their goal kick.
    static vorn::Vector2D normal_target(const vorn::Vector2D& home, const vorn::Vector2D& ball,
                                        const vorn::Vector2D& self_pos);
};

#endif
