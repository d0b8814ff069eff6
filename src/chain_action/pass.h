#ifndef VORN_SRC_CHAIN_ACTION_PASS_H
#define VORN_SRC_CHAIN_ACTION_PASS_H

#include <src/chain_action/cooperative_action.h>

namespace vorn {

/// A planned pass (or cross): the receiver has the ball at the receive point afterwards.
class Pass : public CooperativeAction {
public:
    Pass(int passer, int receiver, const Vector2D& receive_point, const double& first_ball_speed,
         int duration_step, int kick_count, bool final_action, const char* description);
};

}  // namespace vorn

#endif
