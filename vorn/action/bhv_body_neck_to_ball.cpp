/*
 * Turns body and neck towards where the ball will be after one more cycle at its current velocity,
 * or scans the field when the ball position is not valid.
 */
#include <vorn/action/bhv_body_neck_to_ball.h>

#include <vorn/action/bhv_body_neck_to_point.h>
#include <vorn/action/bhv_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>

namespace vorn {

bool Bhv_BodyNeckToBall::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Bhv_BodyNeckToBall");

    const BallObject& ball = agent->world().ball();
    if (ball.posValid()) {
        return Bhv_BodyNeckToPoint(ball.pos() + ball.vel()).execute(agent);
    }
    return Bhv_ScanField().execute(agent);
}

}  // namespace vorn
