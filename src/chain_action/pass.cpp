/*
 * Builds a PASS cooperative action: the base takes passer, receive point, duration and
 * description, and the setters then record receiver, first ball speed, kick count and final-action
 * flag.
 */
#include <src/chain_action/pass.h>

namespace vorn {

Pass::Pass(int passer, int receiver, const Vector2D& receive_point,
           const double& first_ball_speed, int duration_step, int kick_count, bool final_action,
           const char* description)
    : CooperativeAction(CooperativeAction::PASS, passer, receive_point, duration_step,
                        description)
{
    setTargetPlayerUnum(receiver);
    setFirstBallSpeed(first_ball_speed);
    setKickCount(kick_count);
    setFinalAction(final_action);
}

}  // namespace vorn
