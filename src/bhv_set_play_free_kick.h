#ifndef VORN_SRC_BHV_SET_PLAY_FREE_KICK_H
#define VORN_SRC_BHV_SET_PLAY_FREE_KICK_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class WorldModel;
}

/// Our free kicks: the kicker walks to the ball, waits, then plays the planner's chain or a
/// forced pass or a clear; the others take their places and ask it to wait when far off.
class Bhv_SetPlayFreeKick : public vorn::SoccerBehavior {
public:
    Bhv_SetPlayFreeKick() = default;

    bool execute(vorn::PlayerAgent* agent) override;

    void doKick(vorn::PlayerAgent* agent);
    /// True when the kicker spent this cycle waiting.
    bool doKickWait(vorn::PlayerAgent* agent);
    void doMove(vorn::PlayerAgent* agent);

    /// Where a non-kicker with this home position goes.
    static vorn::Vector2D move_target(const vorn::WorldModel& wm, const vorn::Vector2D& home);
};

#endif
