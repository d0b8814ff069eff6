#ifndef VORN_SRC_CHAIN_ACTION_CLEAR_BALL_H
#define VORN_SRC_CHAIN_ACTION_CLEAR_BALL_H

#include <src/chain_action/cooperative_action.h>

namespace vorn {

/// A planned clearance; nothing follows it in a chain.
class ClearBall : public CooperativeAction {
public:
    ClearBall(int kicker, const Vector2D& target_point, const double& first_ball_speed,
              int duration_step, int kick_count, const char* description);
};

}  // namespace vorn

#endif
