/*
 * Scores view cones by how much they refresh what is known of the other players, and picks the
 * neck angle whose cone scores best. collect_scan_targets turns every other known player into a
 * direction and a value once. score_scan_targets sums the values inside one cone, so
 * get_best_angle can try each neck angle in its range against the same list. execute caches
 * get_best_angle's answer per world update, queued view width and neck limits in static fields
 * shared by every instance, and hands over to the field scan when no angle is found.
 */
#include <vorn/action/neck_scan_players.h>

#include <vorn/action/internal/neck_target.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vorn {

namespace {

// A player as the scan scores it: its direction from the agent's next position and the
// value it adds when it is in view. Both stay the same for every neck direction tried.
struct ScanTarget {
    // Global direction from the agent's next position to the player's next position.
    AngleDeg angle;
    // Gaussian of the current distance times the squared staleness weight; always positive.
    double value;
};

void
collect_scan_targets(const WorldModel& wm, const Vector2D& next_self_pos,
                     std::vector<ScanTarget>* targets)
{
    const InterceptTable& table = wm.interceptTable();
    // Ties count as ours: the ball is ours when no opponent reaches it sooner than the faster of
    // self and teammates.
    const int our_min = std::min(table.selfReachCycle(), table.teammateReachCycle());
    const int opp_min = table.opponentReachCycle();
    const bool our_ball = opp_min >= our_min;
    const double ball_x = wm.ball().pos().x;

    targets->clear();
    for (const AbstractPlayerObject* p : wm.allPlayers()) {
        if (p->isSelf()) {
            continue;
        }

        const Vector2D pos = neck_target::next_pos(*p);
        const AngleDeg angle = (pos - next_self_pos).th();

        int pos_count = p->seenPosCount();
        // A ghost with an odd ghost count is weighted as if its count were at most 2.
        if (p->isGhost() && p->ghostCount() % 2 == 1) {
            pos_count = std::min(2, pos_count);
        }

        // A player with a count of 0 starts at 1; a teammate ahead of the ball by more than -10 in
        // x, or beyond x 30, doubles while the ball is ours.
        double base_val = pos_count + 1;
        if (our_ball && p->side() == wm.ourSide()
            && (p->pos().x > ball_x - 10.0 || p->pos().x > 30.0)) {
            base_val *= 2.0;
        }

        const double d = p->distFromSelf();
        // Spread 20 in distance, times base squared. Example: a teammate at 20 with count 3 while
        // the ball is ours has base 8 and value exp(-0.5) * 64 ≈ 38.8; an opponent in the same
        // place gives ≈ 9.7.
        targets->push_back({angle, std::exp(-(d * d) / (2.0 * 20.0 * 20.0)) * base_val * base_val});
    }
}

double
score_scan_targets(const std::vector<ScanTarget>& targets, const AngleDeg& left_angle,
                   const AngleDeg& right_angle)
{
    double score = 0.0;
    // Starting at 90, the bonus factor runs from 1, for a counted player on an edge, up to 2, when
    // no counted player is nearer than 90 to an edge.
    double view_buffer = 90.0;

    // AngleDeg's isRightOf, isLeftOf, difference and abs() on the plain degrees: the
    // differences of two normalised angles lie within a full turn, where normalising needs
    // no remainder.
    const auto within_half_turn = [](const double& d) {
        return (0.0 < d && d < 180.0) || d < -180.0;
    };
    const auto wrap = [](double d) {
        if (d < -180.0) {
            d += 360.0;
        }
        if (d > 180.0) {
            d -= 360.0;
        }
        return d;
    };
    const double left = left_angle.degree();
    const double right = right_angle.degree();
    for (const ScanTarget& t : targets) {
        const double a = t.angle.degree();
        const double from_left = a - left;
        // Only players strictly between the two edges count.
        if (!within_half_turn(from_left) || !within_half_turn(right - a)) {
            continue;
        }
        score += t.value;

        // The counted player's distance to the nearer edge, wrapped into [-180, 180] before taking
        // its size.
        const double buf = std::min(std::fabs(wrap(a - right)), std::fabs(wrap(from_left)));
        view_buffer = std::min(view_buffer, buf);
    }

    // Example: total 20 with the nearest edge 45 away gives 20 * 1.5 = 30; a cone with nobody in
    // it scores 0.
    return score * (1.0 + view_buffer / 90.0);
}

}  // namespace

// Static cache; the limits are part of the key because instances with different limits share these
// fields.
UpdateStamp Neck_ScanPlayers::S_last_calc_stamp;
ViewWidth Neck_ScanPlayers::S_last_calc_view_width(ViewWidth::NORMAL);
double Neck_ScanPlayers::S_last_calc_min_neck_angle = 0.0;
double Neck_ScanPlayers::S_last_calc_max_neck_angle = 0.0;
double Neck_ScanPlayers::S_cached_target_angle = 0.0;

bool Neck_ScanPlayers::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_ScanPlayers");

    const WorldModel& wm = agent->world();
    const ViewWidth next_view_width = agent->effector().queuedNextViewWidth();

    // The limits are compared with a 0.001 tolerance.
    if (S_last_calc_stamp != UpdateStamp(wm) || S_last_calc_view_width != next_view_width
        || std::fabs(S_last_calc_min_neck_angle - M_min_neck_angle) > 1.0e-3
        || std::fabs(S_last_calc_max_neck_angle - M_max_neck_angle) > 1.0e-3) {
        S_last_calc_stamp = UpdateStamp(wm);
        S_last_calc_view_width = next_view_width;
        S_last_calc_min_neck_angle = M_min_neck_angle;
        S_last_calc_max_neck_angle = M_max_neck_angle;
        S_cached_target_angle = get_best_angle(agent, M_min_neck_angle, M_max_neck_angle);
    }

    // The field scan's own cache and rules then decide the turn.
    if (S_cached_target_angle == INVALID_ANGLE) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_ScanPlayers) no target. scan field");
        return Neck_ScanField().execute(agent);
    }

    const AngleDeg target(S_cached_target_angle);
    dlog.addText(Logger::ACTION, __FILE__ ": (Neck_ScanPlayers) target=%.1f cached=%.1f",
                 target.degree(), S_cached_target_angle);
    agent->debugClient().addMessage("NeckScanPl");
    neck_target::turn_to(agent, target);
    return true;
}

double Neck_ScanPlayers::get_best_angle(const PlayerAgent* agent, const double& min_neck_angle,
                                        const double& max_neck_angle)
{
    const WorldModel& wm = agent->world();
    // With fewer than 22 entries in the player list no direction is chosen.
    if (wm.allPlayers().size() < 22) {
        dlog.addText(Logger::ACTION, __FILE__ ": (get_best_angle) only %d players known",
                     static_cast<int>(wm.allPlayers().size()));
        return INVALID_ANGLE;
    }

    const ServerParam& SP = ServerParam::i();
    const ActionEffector& effector = agent->effector();
    const Vector2D next_self_pos = effector.queuedNextSelfPos();
    const AngleDeg next_self_body = effector.queuedNextSelfBody();
    const double view_half_width = effector.queuedNextViewWidth().width() * 0.5;

    // Given limits can only narrow the server's range, never widen it.
    const double neck_min = (min_neck_angle == INVALID_ANGLE
                                 ? SP.minNeckAngle()
                                 : std::max(SP.minNeckAngle(), min_neck_angle));
    const double neck_max = (max_neck_angle == INVALID_ANGLE
                                 ? SP.maxNeckAngle()
                                 : std::min(SP.maxNeckAngle(), max_neck_angle));
    // Example: range -90..90 gives step 5 and tries -90, -85, ..., 90, which is 37 cones; ranges
    // under 36 wide step by 1.
    const double neck_step = std::max(1.0, (neck_max - neck_min) / 36.0);

    double best_dir = INVALID_ANGLE;
    double best_score = std::numeric_limits<double>::lowest();

    std::vector<ScanTarget> targets;
    targets.reserve(wm.allPlayers().size());
    collect_scan_targets(wm, next_self_pos, &targets);

    // The extra 0.5 lets the last step reach neck_max despite rounding.
    for (double dir = neck_min; dir < neck_max + 0.5; dir += neck_step) {
        // Both edges are pulled 0.01 inward.
        const AngleDeg left_angle = next_self_body + (dir - (view_half_width - 0.01));
        const AngleDeg right_angle = next_self_body + (dir + (view_half_width - 0.01));
        const double score = score_scan_targets(targets, left_angle, right_angle);
        // best_score starts at the lowest double, so the first angle tried is always taken; with
        // strict >, the lowest neck angle wins among equal scores.
        if (score > best_score) {
            best_dir = dir;
            best_score = score;
        }
    }

    // Reached only when the loop tried nothing, that is, when neck_min is not below neck_max +
    // 0.5.
    if (best_dir == INVALID_ANGLE) {
        return INVALID_ANGLE;
    }

    const AngleDeg angle = next_self_body + best_dir;
    dlog.addText(Logger::ACTION, __FILE__ ": (get_best_angle) neck=%.1f angle=%.1f score=%.3f",
                 best_dir, angle.degree(), best_score);
    return angle.degree();
}

double Neck_ScanPlayers::calculate_score(const WorldModel& wm, const Vector2D& next_self_pos,
                                         const AngleDeg& left_angle, const AngleDeg& right_angle)
{
    // The target list is rebuilt on every call.
    std::vector<ScanTarget> targets;
    collect_scan_targets(wm, next_self_pos, &targets);
    return score_scan_targets(targets, left_angle, right_angle);
}

}  // namespace vorn
