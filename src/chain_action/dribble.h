#ifndef VORN_SRC_CHAIN_ACTION_DRIBBLE_H
#define VORN_SRC_CHAIN_ACTION_DRIBBLE_H

#include <src/chain_action/cooperative_action.h>

namespace vorn {

/// A planned dribble or self pass: kicks, turns and dashes of the dribbler, who keeps the
/// ball; it lasts as many cycles as it has commands.
class Dribble : public CooperativeAction {
public:
    Dribble(int dribbler, const Vector2D& target_point, const double& first_ball_speed,
            int kick_count, int turn_count, int dash_count, const char* description);
};

}  // namespace vorn

#endif
