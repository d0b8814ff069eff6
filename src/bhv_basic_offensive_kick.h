#ifndef VORN_SRC_BHV_BASIC_OFFENSIVE_KICK_H
#define VORN_SRC_BHV_BASIC_OFFENSIVE_KICK_H

// A cautious pass for a player with the ball: passes only when an opponent presses from the
// front and the pass target is free.

#include <vorn/player/soccer_behavior.h>

class Bhv_BasicOffensiveKick : public vorn::SoccerBehavior {
public:
    Bhv_BasicOffensiveKick() = default;

    /// True when a pass was kicked.
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
