/*
 * Turns the neck to one player's predicted next position when its position count exceeds the
 * threshold and it lies within neck reach of the next view. A null or fresh target leads straight
 * to the field scan. A self, ghost or out-of-reach target leads to the ball-or-scan action with
 * threshold 0.
 */
#include <vorn/action/neck_turn_to_player_or_scan.h>

#include <vorn/action/internal/neck_target.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

namespace vorn {

bool Neck_TurnToPlayerOrScan::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_TurnToPlayerOrScan. count_thr=%d", M_count_thr);

    if (!M_target_player || M_target_player->posCount() <= M_count_thr) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToPlayerOrScan) no need to look. scan");
        return Neck_ScanField().execute(agent);
    }

    if (M_target_player->isSelf() || M_target_player->isGhost()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToPlayerOrScan) self or ghost");
        return Neck_TurnToBallOrScan(0).execute(agent);
    }

    const ActionEffector& effector = agent->effector();
    const Vector2D target_next = neck_target::next_pos(*M_target_player);
    const AngleDeg rel_angle =
        (target_next - effector.queuedNextSelfPos()).th() - effector.queuedNextSelfBody();
    const double half = effector.queuedNextViewWidth().width() * 0.5;

    // Reach is half the next view plus the neck limit minus a 2-degree margin; e.g. half 30 and
    // limit 90 accept up to 118 degrees from the next body.
    if (rel_angle.abs() < half + ServerParam::i().maxNeckAngle() - 2.0) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToPlayerOrScan) look at (%.1f %.1f)",
                     target_next.x, target_next.y);
        return Neck_TurnToPoint(target_next).execute(agent);
    }

    dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToPlayerOrScan) out of reach");
    return Neck_TurnToBallOrScan(0).execute(agent);
}

}  // namespace vorn
