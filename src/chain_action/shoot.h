#ifndef VORN_SRC_CHAIN_ACTION_SHOOT_H
#define VORN_SRC_CHAIN_ACTION_SHOOT_H

#include <src/chain_action/cooperative_action.h>

namespace vorn {

/// A planned shot at the opponent goal; nothing follows it in a chain.
class Shoot : public CooperativeAction {
public:
    Shoot(int shooter, const Vector2D& target_point, const double& first_ball_speed,
          int duration_step, int kick_count, const char* description);
};

}  // namespace vorn

#endif
