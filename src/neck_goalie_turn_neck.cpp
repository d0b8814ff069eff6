/*
 * Chooses the goalie's neck action from the ball's position and how fresh it is, and returns that
 * action's result.
 */
#include <src/neck_goalie_turn_neck.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

bool Neck_GoalieTurnNeck::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    if (wm.ball().pos().x > 0.0) {
        return vorn::Neck_TurnToPoint(vorn::Vector2D(0.0, 0.0)).execute(agent);
    }
    // A ball seen this cycle more than 15 m to either side of the long axis lets the goalie scan
    // the field instead.
    if (wm.ball().posCount() == 0 && wm.ball().pos().absY() > 15.0) {
        return vorn::Neck_ScanField().execute(agent);
    }
    return vorn::Neck_TurnToBall().execute(agent);
}
