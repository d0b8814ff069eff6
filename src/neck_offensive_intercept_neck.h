#ifndef VORN_SRC_NECK_OFFENSIVE_INTERCEPT_NECK_H
#define VORN_SRC_NECK_OFFENSIVE_INTERCEPT_NECK_H

// The neck and view of a player going for the ball to attack with it: it watches an opponent
// that holds the ball, looks at the best shot's target when the ball is almost ours, and
// otherwise picks a view width from the reach cycles and hands it, with a neck chosen from
// where the ball will be (ball, opponent goalie, least known teammate), to
// Neck_DefaultInterceptNeck, which may look at the pass receiver instead.

#include <vorn/player/neck_action.h>

class Neck_OffensiveInterceptNeck : public vorn::NeckAction {
public:
    Neck_OffensiveInterceptNeck() = default;

    /// Registers the neck (and at most one view) action; always true.
    bool execute(vorn::PlayerAgent* agent) override;

    vorn::NeckAction* clone() const override { return new Neck_OffensiveInterceptNeck(); }

    /// Turns the neck to the target of this cycle's best shot; false when the ball is more
    /// than one cycle away, there is no shot, the neck cannot bring the target into view next
    /// cycle, or the target was already in this cycle's see.
    bool doTurnNeckToShootPoint(vorn::PlayerAgent* agent);
};

#endif
