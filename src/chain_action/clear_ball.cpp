/*
 * Fills a CooperativeAction of category CLEAR with its kicker, target, speed, duration and kick
 * count, and marks it final so nothing follows it in a chain; the kicker is recorded as the target
 * player too.
 */
#include <src/chain_action/clear_ball.h>

namespace vorn {

ClearBall::ClearBall(int kicker, const Vector2D& target_point, const double& first_ball_speed,
                     int duration_step, int kick_count, const char* description)
    : CooperativeAction(CooperativeAction::CLEAR, kicker, target_point, duration_step,
                        description)
{
    setTargetPlayerUnum(kicker);
    setFirstBallSpeed(first_ball_speed);
    setKickCount(kick_count);
    setFinalAction(true);
}

}  // namespace vorn
