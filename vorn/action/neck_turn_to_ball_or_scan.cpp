/*
 * Chooses the neck action for the next cycle from the ball's position count. It runs a field scan
 * when the ball is known well enough, will be sensed anyway, or lies beyond any neck turn;
 * otherwise it turns to the ball. Every reach test uses the position and body angle the effector
 * has queued for the next cycle, not the current ones.
 */
#include <vorn/action/neck_turn_to_ball_or_scan.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

namespace vorn {

bool Neck_TurnToBallOrScan::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_TurnToBallOrScan. count_thr=%d", M_count_thr);

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const ActionEffector& effector = agent->effector();

    if (wm.ball().posCount() <= M_count_thr) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallOrScan) ball known. scan");
        return Neck_ScanField().execute(agent);
    }

    const Vector2D my_next = effector.queuedNextSelfPos();
    const Vector2D ball_next = effector.queuedNextBallPos();

    // Within visibleDistance the ball is sensed whatever the neck does, and the 0.2 margin keeps a
    // ball right at that edge counted as outside it.
    if (wm.ball().posCount() <= 0 && my_next.dist(ball_next) < SP.visibleDistance() - 0.2) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallOrScan) ball will be sensed. scan");
        return Neck_ScanField().execute(agent);
    }

    const double half = effector.queuedNextViewWidth().width() * 0.5;
    const AngleDeg rel_angle = (ball_next - my_next).th() - effector.queuedNextSelfBody();
    // The ball can enter the next view only if its angle from the next body is within half the
    // view plus the neck limit, with 2 degrees of slack; e.g. a 120-degree view and a 90-degree
    // limit allow up to 152.
    if (rel_angle.abs() > half + SP.maxNeckAngle() + 2.0) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallOrScan) ball out of reach. scan");
        return Neck_ScanField().execute(agent);
    }

    return Neck_TurnToBall().execute(agent);
}

}  // namespace vorn
