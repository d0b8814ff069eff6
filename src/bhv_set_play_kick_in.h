#ifndef VORN_SRC_BHV_SET_PLAY_KICK_IN_H
#define VORN_SRC_BHV_SET_PLAY_KICK_IN_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class WorldModel;
}

/// Our kick-ins and corner kicks, in the shape of the free kick with their own choices.
class Bhv_SetPlayKickIn : public vorn::SoccerBehavior {
public:
    Bhv_SetPlayKickIn() = default;

    bool execute(vorn::PlayerAgent* agent) override;

    void doKick(vorn::PlayerAgent* agent);
    /// True when the kicker spent this cycle waiting.
    bool doKickWait(vorn::PlayerAgent* agent);
    void doMove(vorn::PlayerAgent* agent);

    /// Target of the forced pass to receiver_pos (the teammate's inertia end point), moved to
    /// a fallback point when an opponent is near; invalid when no receiver.
    static vorn::Vector2D forced_pass_target(const vorn::WorldModel& wm,
                                             const vorn::Vector2D& receiver_pos);
    /// Target of the forced advance from a kick-in taker at self_pos.
    static vorn::Vector2D advance_target(const vorn::Vector2D& self_pos);
};

#endif
