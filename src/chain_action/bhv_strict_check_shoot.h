#ifndef VORN_SRC_CHAIN_ACTION_BHV_STRICT_CHECK_SHOOT_H
#define VORN_SRC_CHAIN_ACTION_BHV_STRICT_CHECK_SHOOT_H

// Kicks the best-scored shot of this cycle's shoot generator: in one kick when one kick is
// fast enough, else in up to three kicks.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

class Bhv_StrictCheckShoot : public vorn::SoccerBehavior {
public:
    Bhv_StrictCheckShoot() = default;

    /// True when a shot kick was registered; false when the ball is not kickable, there is
    /// no course, or the kick fails.
    bool execute(vorn::PlayerAgent* agent) override;

private:
    /// Registers a neck turn towards point when the next see can show it; false otherwise.
    bool doTurnNeckToShootPoint(vorn::PlayerAgent* agent, const vorn::Vector2D& point);
};

#endif
