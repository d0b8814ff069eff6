#ifndef VORN_SRC_BHV_CUSTOM_BEFORE_KICK_OFF_H
#define VORN_SRC_BHV_CUSTOM_BEFORE_KICK_OFF_H

// Places the player with the move command before a kick-off: the side that does not kick off
// stays out of the centre circle, and everybody stays in its own half under the kick-off
// offside rule.

#include <vorn/common/types.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class WorldModel;
}

class Bhv_CustomBeforeKickOff : public vorn::SoccerBehavior {
private:
    vorn::Vector2D M_move_point;  //!< adjusted in place by execute

public:
    explicit Bhv_CustomBeforeKickOff(const vorn::Vector2D& move_point)
        : M_move_point(move_point)
    {
    }

    /// False in the first steps of the game; true after a move or a turn; the field scan's
    /// result when the player already stands at its point.
    bool execute(vorn::PlayerAgent* agent) override;

    /// The side that kicks off next: the side that conceded after a goal, else the side the
    /// half of the current cycle gives.
    static vorn::SideID kick_off_side(const vorn::WorldModel& wm);

    /// The side whose half (or extra half) the cycle lies in kicks off: left in the first.
    static vorn::SideID kick_off_side_at(long cycle);
};

#endif
