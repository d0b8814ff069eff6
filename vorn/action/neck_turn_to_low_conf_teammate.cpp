/*
 * Picks a teammate whose position is stale and turns the neck so that teammate lands near one edge
 * of the next view. Candidates come from teammatesFromSelf, and two edge placements, bounded by
 * the neck range, are then compared. With more than ten opponents listed, eleven view directions
 * between those placements are scored by how stale and how near the players they would show are;
 * otherwise dirRangeCount totals decide. The chosen angle becomes a neck moment clipped to the
 * server's moment range.
 */
#include <vorn/action/neck_turn_to_low_conf_teammate.h>

#include <vorn/action/internal/neck_target.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

bool Neck_TurnToLowConfTeammate::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_TurnToLowConfTeammate");

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const ActionEffector& effector = agent->effector();

    if (wm.teammatesFromSelf().empty()) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToLowConfTeammate) no teammate. scan");
        return Neck_ScanField().execute(agent);
    }

    const Vector2D my_next = effector.queuedNextSelfPos();
    const AngleDeg my_next_body = effector.queuedNextSelfBody();
    const double view_width = effector.queuedNextViewWidth().width();
    const double half = view_width * 0.5;
    const double next_neck_half_range = half + SP.maxNeckAngle();

    // Starting at count 1 with x on the own goal line lets any non-ghost teammate with count of at
    // least 1 be taken first, but the check after the loop still rejects a pick whose count stayed
    // at 1.
    int pos_count = 1;
    Vector2D candidate_point(-SP.pitchHalfLength(), 0.0);
    int candidate_unum = 0;
    for (const PlayerObject* p : wm.teammatesFromSelf()) {
        if (p->isGhost()) {
            continue;
        }
        // The loop stops at the first teammate beyond 40 and never looks at later entries.
        if (p->distFromSelf() > 40.0) {
            break;
        }
        const Vector2D next = neck_target::next_pos(*p);
        const AngleDeg rel_angle = (next - my_next).th() - my_next_body;
        // Each new pick must be at least as stale as the previous one and strictly further
        // forward, so the final pick is the last such step up, not necessarily the stalest
        // teammate. It must also lie 5 degrees inside neck reach.
        if (p->posCount() >= pos_count && p->pos().x > candidate_point.x
            && rel_angle.abs() < next_neck_half_range - 5.0) {
            pos_count = p->posCount();
            candidate_point = next;
            candidate_unum = p->unum();
        }
    }

    if (pos_count <= 1) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToLowConfTeammate) no candidate");
        return Neck_TurnToBallOrScan(0).execute(agent);
    }

    const AngleDeg player_angle = (candidate_point - my_next).th();
    // The teammate 15 degrees inside the right or the left edge of the view, within reach.
    AngleDeg left_angle = player_angle - (half - 15.0);
    AngleDeg right_angle = player_angle + (half - 15.0);
    const AngleDeg min_face = my_next_body + SP.minNeckAngle();
    const AngleDeg max_face = my_next_body + SP.maxNeckAngle();
    // Each edge placement is clamped to the direction the neck can face at its limit, so with half
    // 60 the 45-degree offset may shrink on one side.
    if (min_face.isRightOf(left_angle)) {
        left_angle = min_face;
    }
    if (right_angle.isRightOf(max_face)) {
        right_angle = max_face;
    }
    // This is the width of the arc between the two placements, which the sweep below splits into
    // tenths.
    const double angle_range = std::fabs((right_angle - left_angle).degree());

    AngleDeg target_angle = player_angle;
    if (wm.opponentsFromSelf().size() > 10) {
        // Eleven cones from the left to the right end; a counter, not a float sum, so that an
        // empty or tiny range still ends after eleven.
        AngleDeg best_angle(Neck_ScanField::INVALID_ANGLE);
        double best_score = -1.0;
        double best_angle_diff = 0.0;
        for (int i = 0; i <= 10; ++i) {
            // i runs from 0 to 10, giving angles from left_angle to left_angle plus the full
            // range; a zero range gives eleven equal angles, and the first one wins.
            const AngleDeg angle = left_angle + angle_range * i / 10.0;
            const AngleDeg left = angle - half;
            const AngleDeg right = angle + half;

            double score = 0.0;
            double angle_diff = 180.0;
            for (const AbstractPlayerObject* p : wm.allPlayers()) {
                if (p->isSelf()) {
                    continue;
                }
                const Vector2D pos = neck_target::next_pos(*p);
                if (pos.dist(my_next) > 35.0) {
                    continue;
                }
                const AngleDeg dir = (pos - my_next).th();
                if (!dir.isRightOf(left) || !dir.isLeftOf(right)) {
                    continue;
                }
                // Staler players weigh more: the seen count plus one, capped at 3 for ghosts.
                double base_val = p->seenPosCount() + 1;
                if (p->isGhost()) {
                    base_val = std::min(base_val, 3.0);
                }
                const double d = p->distFromSelf();
                // This is a Gaussian weight on distance from self with width 40: 1 at distance 0
                // and about 0.61 at 40, while players more than 35 from my_next were already
                // skipped.
                const double rate = std::exp(-(d * d) / (2.0 * 40.0 * 40.0));
                score += 2.0 * base_val * rate;
                // angle_diff ends as the smallest gap between any counted player and either cone
                // edge, and stays 180 when no player is counted.
                angle_diff = std::min({ angle_diff, (dir - right).abs(), (dir - left).abs() });
            }

            // The highest score wins; on equal scores the angle whose players stay farther from
            // the edges wins. Because best_score starts at -1, the first angle is taken whenever
            // its score is not negative.
            if (score > best_score || (score == best_score && angle_diff > best_angle_diff)) {
                best_angle = angle;
                best_angle_diff = angle_diff;
                best_score = score;
            }
        }
        target_angle = best_angle;
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_TurnToLowConfTeammate) sweep. target=%.1f",
                     target_angle.degree());
    } else {
        int left_sum_count = 0;
        int right_sum_count = 0;
        wm.dirRangeCount(left_angle, view_width, nullptr, &left_sum_count, nullptr);
        wm.dirRangeCount(right_angle, view_width, nullptr, &right_sum_count, nullptr);
        // The placement whose cone has the smaller dirRangeCount sum is taken; equal sums keep the
        // teammate at the view centre.
        if (left_sum_count < right_sum_count) {
            target_angle = left_angle;
        } else if (left_sum_count > right_sum_count) {
            target_angle = right_angle;
        }
        dlog.addText(Logger::ACTION,
                     __FILE__ ": (Neck_TurnToLowConfTeammate) counts %d %d. target=%.1f",
                     left_sum_count, right_sum_count, target_angle.degree());
    }

    // moment_to gives the neck turn to the target, which is clipped to [minNeckMoment,
    // maxNeckMoment] before the turn_neck is registered.
    double moment = neck_target::moment_to(agent, target_angle).degree();
    moment = std::min(std::max(moment, SP.minNeckMoment()), SP.maxNeckMoment());
    agent->debugClient().addMessage("LookOur%d", candidate_unum);
    return agent->doTurnNeck(AngleDeg(moment));
}

}  // namespace vorn
