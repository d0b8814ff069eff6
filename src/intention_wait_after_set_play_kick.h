#ifndef VORN_SRC_INTENTION_WAIT_AFTER_SET_PLAY_KICK_H
#define VORN_SRC_INTENTION_WAIT_AFTER_SET_PLAY_KICK_H

#include <vorn/player/soccer_intention.h>

/// Keeps the kicker still after a set-play kick while the ball is still at its feet.
class IntentionWaitAfterSetPlayKick : public vorn::SoccerIntention {
public:
    IntentionWaitAfterSetPlayKick() = default;

    /// True once an opponent can kick the ball or the ball is no longer kickable.
    bool finished(const vorn::PlayerAgent* agent) override;
    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
