/*
 * Builds a planned hold whose target player is the holder itself, always counted as a single kick.
 */
#include <src/chain_action/hold_ball.h>

namespace vorn {

HoldBall::HoldBall(int holder, const Vector2D& target_point, int duration_step,
                   const char* description)
    : CooperativeAction(CooperativeAction::HOLD, holder, target_point, duration_step,
                        description)
{
    setTargetPlayerUnum(holder);
    setKickCount(1);
}

}  // namespace vorn
