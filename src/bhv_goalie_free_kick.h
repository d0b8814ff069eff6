#ifndef VORN_SRC_BHV_GOALIE_FREE_KICK_H
#define VORN_SRC_BHV_GOALIE_FREE_KICK_H

// The goalie's free kick after its own catch: a move to the side of the penalty area away
// from the ball, a wait, a move to the kick point, a second wait, then a pass or a clear. In
// every other set play it only keeps its position.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {
class PlayerAgent;
}

class Bhv_GoalieFreeKick : public vorn::SoccerBehavior {
public:
    Bhv_GoalieFreeKick() = default;

    /// Always true.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Forgets a free kick under way, as at the start of the process.
    static void resetSharedState();

    /// The kick point with the fewest opponents around it: (-43, 10), (-43, -10) or (-43, 0).
    static vorn::Vector2D getKickPoint(const vorn::PlayerAgent* agent);

    /// Passes to the best receiver far from our goal and free of opponents, else clears.
    void doKick(vorn::PlayerAgent* agent);
    /// Faces the pitch (or along the front of the area) and scans.
    void doWait(vorn::PlayerAgent* agent);
};

#endif
