/*
 * Looks at the ball's next position (position plus velocity) through the neck-first behaviour with
 * the stored margin, and scans the field when the ball position is not valid.
 */
#include <vorn/action/bhv_neck_body_to_ball.h>

#include <vorn/action/bhv_neck_body_to_point.h>
#include <vorn/action/bhv_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>

namespace vorn {

bool Bhv_NeckBodyToBall::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Bhv_NeckBodyToBall");

    const BallObject& ball = agent->world().ball();
    if (ball.posValid()) {
        return Bhv_NeckBodyToPoint(ball.pos() + ball.vel(), M_angle_buf).execute(agent);
    }
    return Bhv_ScanField().execute(agent);
}

}  // namespace vorn
