#ifndef VORN_SRC_HELD_BALL_CLOCK_H
#define VORN_SRC_HELD_BALL_CLOCK_H

// How long the ball has stayed in one spot in play: the referee's own count for a ball stuck
// in play, which drops the ball once it reaches the drop-ball time.

#include <vorn/common/game_time.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {
class WorldModel;
}

class HeldBallClock {
public:
    /// Once per game time: restarts the count outside play-on and whenever the ball is
    /// farther than the server's ball-stuck area from where the count began.
    void update(const vorn::WorldModel& wm);

    /// Cycles the ball has stayed within the ball-stuck area at the last update.
    long cycles() const { return M_cycles; }

private:
    vorn::GameTime M_update_time{ -1, 0 };
    vorn::Vector2D M_anchor = vorn::Vector2D::INVALIDATED;
    long M_start_cycle = 0;
    long M_cycles = 0;
};

#endif
