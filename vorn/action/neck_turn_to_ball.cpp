/*
 * Places the next view cone so that the ball stays inside it with a margin, and spends the rest of
 * the cone on players or on stale direction sectors. execute works from the effector's queued next
 * position, body and ball. It hands over to the field scan when the ball is unknown or when no
 * neck angle can show it. It may ask Neck_ScanPlayers::get_best_angle for a neck range that keeps
 * the ball in view. Failing that, it picks one of two placements that put the ball near opposite
 * sides of the cone.
 */
#include <vorn/action/neck_turn_to_ball.h>

#include <vorn/action/internal/neck_target.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_scan_players.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// Returns the kickable area of the player's type, the default type's while it is unknown.
double kickable_area(const AbstractPlayerObject& p)
{
    return p.playerTypePtr() ? p.playerTypePtr()->kickableArea()
                             : ServerParam::i().defaultKickableArea();
}

}  // namespace

bool Neck_TurnToBall::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_TurnToBall");

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const ActionEffector& effector = agent->effector();

    if (!wm.ball().posValid()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) invalid ball. scan field");
        Neck_ScanField().execute(agent);
        return true;
    }

    const double view_width = effector.queuedNextViewWidth().width();
    const double view_half = view_width * 0.5;
    const AngleDeg neck = wm.self().neck();

    const Vector2D next_self_pos = effector.queuedNextSelfPos();
    const AngleDeg next_self_body = effector.queuedNextSelfBody();
    const Vector2D next_ball_pos = effector.queuedNextBallPos();
    const AngleDeg ball_angle = (next_ball_pos - next_self_pos).th();
    const AngleDeg rel_angle = ball_angle - next_self_body;

    dlog.addText(Logger::ACTION,
                 __FILE__ ": (Neck_TurnToBall) ball_angle=%.1f rel_angle=%.1f view_width=%.1f",
                 ball_angle.degree(), rel_angle.degree(), view_width);

    // No neck angle can bring the ball into the cone. Example: view 90 and max neck 90 rule out a
    // ball more than 135 off the body.
    if (rel_angle.abs() > view_half + SP.maxNeckAngle()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) never look. scan field");
        agent->debugClient().addMessage("NeckBall:Scan");
        Neck_ScanField().execute(agent);
        return true;
    }

    // The neck may point at most angle_buf from the ball, so the ball stays at least 10 inside an
    // edge. Example: view 90 gives half 45 and offset 35.
    double angle_buf = std::max(0.0, view_half - 10.0);

    const PlayerObject* opponent = wm.getOpponentNearestToBall(10, true);
    const PlayerObject* teammate = wm.getTeammateNearestToBall(10, true);
    const double ball_dist = next_self_pos.dist(next_ball_pos);

    // When the ball is fairly far, beyond 0.7 of the visible distance but under 15, and someone
    // can kick it or is within 0.3 of their kickable area, the ball is kept 20 inside the edge: 25
    // for a 90 view.
    if (ball_dist > SP.visibleDistance() * 0.7 && ball_dist < 15.0
        && (wm.existKickableTeammate() || wm.existKickableOpponent()
            || (opponent && kickable_area(*opponent) + 0.3 > opponent->distFromBall())
            || (teammate && kickable_area(*teammate) + 0.3 > teammate->distFromBall()))) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) ball is near.");
        angle_buf = std::max(0.0, view_half - 20.0);
    }

    // The player scan runs with more than 10 opponents known, unless the ball has x ≤ 0, lies at
    // least 8 from the touchlines, and has an opponent within 3 of it.
    if (wm.opponentsFromSelf().size() > 10
        && (wm.ball().pos().x > 0.0 || wm.ball().pos().absY() > SP.pitchHalfWidth() - 8.0
            || !opponent || opponent->distFromBall() > 3.0)) {
        double min_neck = Neck_ScanPlayers::INVALID_ANGLE;
        double max_neck = Neck_ScanPlayers::INVALID_ANGLE;
        // Beyond visible distance less 0.3, the neck range is limited around the ball's direction
        // so the chosen cone still holds the ball; nearer, the full server range is passed.
        if (ball_dist > SP.visibleDistance() - 0.3) {
            min_neck = rel_angle.degree() - angle_buf;
            max_neck = rel_angle.degree() + angle_buf;
            dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) neck range [%.1f %.1f]",
                         min_neck, max_neck);
        } else {
            dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) visible distance");
        }

        const double best = Neck_ScanPlayers::get_best_angle(agent, min_neck, max_neck);
        if (best != Neck_ScanPlayers::INVALID_ANGLE) {
            const AngleDeg moment = neck_target::moment_to(agent, AngleDeg(best));
            dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) target_angle=%.1f moment=%.1f",
                         best, moment.degree());
            agent->debugClient().addMessage("NeckBall:ScanPl");
            agent->doTurnNeck(moment);
            return true;
        }
        dlog.addText(Logger::ACTION,
                     __FILE__ ": (Neck_TurnToBall) could not find the player in the next view range");
    }

    // The two candidate necks put the ball angle_buf from the cone's middle, one on each side;
    // clamping to the neck limits can move them closer to the ball.
    double left = rel_angle.degree() - angle_buf;
    double right = rel_angle.degree() + angle_buf;
    const double clamped_left = std::min(std::max(left, SP.minNeckAngle()), SP.maxNeckAngle());
    const double clamped_right = std::min(std::max(right, SP.minNeckAngle()), SP.maxNeckAngle());
    if (clamped_left != left) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) left %.1f clamped to %.1f",
                     left, clamped_left);
        left = clamped_left;
    }
    if (clamped_right != right) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) right %.1f clamped to %.1f",
                     right, clamped_right);
        right = clamped_right;
    }
    // The sum of one side is written only for a valid width; 0 keeps the tie rule then.
    int left_sum = 0;
    int right_sum = 0;
    // Each candidate cone is scored by the sum of its sector counts; the larger sum wins, and ties
    // go right.
    wm.dirRangeCount(next_self_body + left, view_width, nullptr, &left_sum, nullptr);
    wm.dirRangeCount(next_self_body + right, view_width, nullptr, &right_sum, nullptr);

    if (left_sum > right_sum) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) left. sum %d > %d", left_sum,
                     right_sum);
        agent->debugClient().addMessage("NeckBall:Left");
        // neck is the current neck angle relative to the body, so the difference is the turn that
        // makes left the next neck angle.
        agent->doTurnNeck(AngleDeg(left) - neck);
    } else {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToBall) right. sum %d <= %d", left_sum,
                     right_sum);
        agent->debugClient().addMessage("NeckBall:Right");
        agent->doTurnNeck(AngleDeg(right) - neck);
    }
    return true;
}

}  // namespace vorn
