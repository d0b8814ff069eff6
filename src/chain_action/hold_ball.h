#ifndef VORN_SRC_CHAIN_ACTION_HOLD_BALL_H
#define VORN_SRC_CHAIN_ACTION_HOLD_BALL_H

#include <src/chain_action/cooperative_action.h>

namespace vorn {

/// A planned hold: the holder keeps the ball near the target point with one kick.
class HoldBall : public CooperativeAction {
public:
    HoldBall(int holder, const Vector2D& target_point, int duration_step,
             const char* description);
};

}  // namespace vorn

#endif
