/*
 * Builds a shot as a SHOOT cooperative action: the shooter is also its target player, and the
 * action is flagged final so nothing follows it.
 */
#include <src/chain_action/shoot.h>

namespace vorn {

Shoot::Shoot(int shooter, const Vector2D& target_point, const double& first_ball_speed,
             int duration_step, int kick_count, const char* description)
    : CooperativeAction(CooperativeAction::SHOOT, shooter, target_point, duration_step,
                        description)
{
    setTargetPlayerUnum(shooter);
    setFirstBallSpeed(first_ball_speed);
    setKickCount(kick_count);
    setFinalAction(true);
}

}  // namespace vorn
