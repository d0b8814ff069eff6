/*
 * Tries to fit both the ball and a target player into the next view cone, turning to the middle of
 * their directions when both fit. Otherwise it hands over to the ball turn, the player turn or the
 * field scan. Both directions are measured from the agent's queued next position, using the queued
 * next ball position and the player's next position.
 */
#include <vorn/action/neck_turn_to_ball_and_player.h>

#include <vorn/action/internal/neck_target.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_player_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

namespace vorn {

bool Neck_TurnToBallAndPlayer::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_TurnToBallAndPlayer. count_thr=%d", M_count_thr);

    // The player is skipped when absent, self or a ghost, or when its position count is below
    // count_thr.
    if (!M_target_player || M_target_player->posCount() < M_count_thr
        || M_target_player->isSelf() || M_target_player->isGhost()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallAndPlayer) ball only");
        return Neck_TurnToBall().execute(agent);
    }

    const ActionEffector& effector = agent->effector();
    const Vector2D my_next = effector.queuedNextSelfPos();
    const AngleDeg my_next_body = effector.queuedNextSelfBody();
    const double view_width = effector.queuedNextViewWidth().width();
    // Largest body-relative direction a cone can still hold, less a margin of 2. Example: view 90
    // and max neck 90 give 133.
    const double limit = view_width * 0.5 + ServerParam::i().maxNeckAngle() - 2.0;

    const AngleDeg ball_angle = (effector.queuedNextBallPos() - my_next).th();
    const AngleDeg player_angle = (neck_target::next_pos(*M_target_player) - my_next).th();

    const bool can_face_to_ball = (ball_angle - my_next_body).abs() < limit;
    const bool can_face_to_player = (player_angle - my_next_body).abs() < limit;

    if (!can_face_to_ball && !can_face_to_player) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallAndPlayer) neither. scan");
        return Neck_ScanField().execute(agent);
    }
    if (!can_face_to_ball) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallAndPlayer) player only");
        return Neck_TurnToPlayerOrScan(M_target_player, 0).execute(agent);
    }
    if (!can_face_to_player) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallAndPlayer) ball only");
        return Neck_TurnToBall().execute(agent);
    }

    // Both fit only if their separation leaves 5 of the cone spare. Example: with view 90,
    // directions more than 85 apart go to the ball alone.
    if ((ball_angle - player_angle).abs() > view_width - 5.0) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallAndPlayer) too far apart. ball");
        return Neck_TurnToBall().execute(agent);
    }

    // The two lie less than a half turn apart: the middle of the shorter arc between them.
    const AngleDeg target = ball_angle + (player_angle - ball_angle).degree() * 0.5;
    dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBallAndPlayer) both. target=%.1f",
                 target.degree());
    // Example: ball at 170 and player at -170 differ by 20 after normalising, so the target is
    // 180.
    return neck_target::turn_to(agent, target);
}

}  // namespace vorn
