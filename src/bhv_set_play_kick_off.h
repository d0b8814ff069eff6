#ifndef VORN_SRC_BHV_SET_PLAY_KICK_OFF_H
#define VORN_SRC_BHV_SET_PLAY_KICK_OFF_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class WorldModel;
}

/// Our kick-off: the player nearest to the ball kicks after waiting facing backwards, the
/// others walk to their home positions in our half.
class Bhv_SetPlayKickOff : public vorn::SoccerBehavior {
public:
    Bhv_SetPlayKickOff() = default;

    bool execute(vorn::PlayerAgent* agent) override;

    void doKick(vorn::PlayerAgent* agent);
    /// True when the kicker spent this cycle waiting.
    bool doKickWait(vorn::PlayerAgent* agent);
    void doMove(vorn::PlayerAgent* agent);

    /// True when no teammate is known or the nearest one is farther from the ball than us.
    static bool is_kicker(const vorn::WorldModel& wm);
    /// The kick's target; *speed gets the first speed, raised until the ball leaves the
    /// kicker's reach in one cycle.
    static vorn::Vector2D kick_target(const vorn::WorldModel& wm, double* speed);
    /// Home position moved back to our side of the centre line.
    static vorn::Vector2D move_target(const vorn::Vector2D& home);
};

#endif
