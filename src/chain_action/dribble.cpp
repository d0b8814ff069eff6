/*
 * Builds a dribble action that lasts as many cycles as its kick, turn and dash counts add up to,
 * with the dribbler also stored as the target player.
 */
#include <src/chain_action/dribble.h>

namespace vorn {

Dribble::Dribble(int dribbler, const Vector2D& target_point, const double& first_ball_speed,
                 int kick_count, int turn_count, int dash_count, const char* description)
    : CooperativeAction(CooperativeAction::DRIBBLE, dribbler, target_point,
                        kick_count + turn_count + dash_count, description)
{
    setTargetPlayerUnum(dribbler);
    setFirstBallSpeed(first_ball_speed);
    setKickCount(kick_count);
    setTurnCount(turn_count);
    setDashCount(dash_count);
}

}  // namespace vorn
