/*
 * Chooses one global face direction per world update and queued view width, and turns the neck
 * there. execute serves the cached direction when neither key has changed since the last
 * computation. Otherwise calcTargetAngle tries three rules in order: the wide-view goal-line rule,
 * Neck_ScanPlayers::get_best_angle over the server's full neck range, and the sliding-window
 * sector scan of calcAngleDefault. The three static fields are the only state, and they are shared
 * by every instance and by every caller that runs a field scan, such as the player scan's
 * fallback.
 */
#include <vorn/action/neck_scan_field.h>

#include <vorn/action/internal/neck_target.h>
#include <vorn/action/neck_scan_players.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>

#include <cmath>
#include <deque>

namespace vorn {

// Cache key: execute recomputes whenever the model's stamp or the queued next view width differs
// from these.
UpdateStamp Neck_ScanField::S_last_calc_stamp;
ViewWidth Neck_ScanField::S_last_calc_view_width(ViewWidth::NORMAL);
AngleDeg Neck_ScanField::S_cached_target_angle(0.0);

bool Neck_ScanField::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_ScanField");

    const WorldModel& wm = agent->world();
    const ViewWidth next_view_width = agent->effector().queuedNextViewWidth();

    // A second call in the same update with the same queued view, for instance from another neck
    // action's fallback, reuses the angle instead of rescanning.
    if (S_last_calc_stamp == UpdateStamp(wm) && S_last_calc_view_width == next_view_width) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_ScanField) already calculated. angle=%.1f",
                     S_cached_target_angle.degree());
        // On a cache hit turn_to's own result is returned; after a fresh computation true is
        // returned whatever turn_to reports.
        return neck_target::turn_to(agent, S_cached_target_angle);
    }

    S_last_calc_stamp = UpdateStamp(wm);
    S_last_calc_view_width = next_view_width;
    S_cached_target_angle = calcTargetAngle(agent);
    neck_target::turn_to(agent, S_cached_target_angle);
    return true;
}

AngleDeg Neck_ScanField::calcTargetAngle(PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();

    // The wide-view rule comes first and, when it gives a direction, the other two rules are not
    // tried.
    const double wide_angle = calcAngleForWidePitchEdge(agent);
    if (wide_angle != INVALID_ANGLE) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_ScanField) wide mode scan. angle=%.1f",
                     AngleDeg(wide_angle).degree());
        agent->debugClient().addMessage("NeckScan:Wide");
        return AngleDeg(wide_angle);
    }

    // Both limits INVALID_ANGLE mean the server's full neck range; this rule answers INVALID_ANGLE
    // when fewer than 22 players are known.
    const double player_angle =
        Neck_ScanPlayers::get_best_angle(agent, Neck_ScanPlayers::INVALID_ANGLE,
                                         Neck_ScanPlayers::INVALID_ANGLE);
    if (player_angle != Neck_ScanPlayers::INVALID_ANGLE) {
        dlog.addText(Logger::ACTION, __FILE__ ": (Neck_ScanField) scan players. angle=%.1f",
                     AngleDeg(player_angle).degree());
        agent->debugClient().addMessage("NeckScan:Pl");
        return AngleDeg(player_angle);
    }

    const GameMode::Type mode = wm.gameMode().type();
    // Pitch-limited scanning is used in play-on; in other modes it is used only when the ball is
    // within 0.15 of the body's edge and the mode is neither an indirect free kick nor a back
    // pass. Example: player size 0.3 needs the ball nearer than 0.45.
    const bool consider_pitch =
        mode == GameMode::PlayOn
        || (mode != GameMode::IndFreeKick_ && mode != GameMode::BackPass_
            && wm.ball().distFromSelf() < wm.self().playerType().playerSize() + 0.15);

    double target = 0.0;
    bool found = false;
    if (consider_pitch) {
        target = calcAngleDefault(agent, true);
        // A pitch-limited answer within 5 degrees of the current face is dropped for the
        // unrestricted scan, which also runs whenever consider_pitch is false.
        if ((AngleDeg(target) - wm.self().face()).abs() >= 5.0) {
            found = true;
        }
    }
    if (!found) {
        target = calcAngleDefault(agent, false);
    }

    dlog.addText(Logger::ACTION, __FILE__ ": (Neck_ScanField) scan field. angle=%.1f",
                 AngleDeg(target).degree());
    agent->debugClient().addMessage("NeckScan");
    return AngleDeg(target);
}

double Neck_ScanField::calcAngleForWidePitchEdge(const PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();

    // Only a queued wide view takes this rule; other widths go on to the next rules.
    if (agent->effector().queuedNextViewWidth().type() != ViewWidth::WIDE) {
        return INVALID_ANGLE;
    }

    const GameMode::Type mode = wm.gameMode().type();
    // Outside play-on and goal kicks the rule applies only while the ball is within 2.0 of the
    // player.
    if (mode != GameMode::PlayOn && mode != GameMode::GoalKick_
        && wm.ball().distFromSelf() > 2.0) {
        return INVALID_ANGLE;
    }

    if (SP.keepawayMode()) {
        return INVALID_ANGLE;
    }

    // Next position is estimated as position plus velocity, with no decay applied.
    const Vector2D next_self_pos = wm.self().pos() + wm.self().vel();
    const double pitch_x_thr = SP.pitchHalfLength() - 15.0;

    // Example: half length 52.5 gives threshold 37.5, so a player at x = -40 looks toward (26.25,
    // 0), a point in the +x half whichever goal line is near.
    if (std::fabs(next_self_pos.x) > pitch_x_thr) {
        const Vector2D target(SP.pitchHalfLength() * 0.5, 0.0);
        return (target - next_self_pos).th().degree();
    }

    return INVALID_ANGLE;
}

double Neck_ScanField::calcAngleDefault(const PlayerAgent* agent, const bool consider_pitch)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const ActionEffector& effector = agent->effector();

    // Each Rect2D gets a corner and a size: the pitch; the pitch widened by 3 on every side; and a
    // 10 by 30 box reaching from 3 inside the +x goal line to 7 beyond it.
    Rect2D pitch_rect(-SP.pitchHalfLength(), -SP.pitchHalfWidth(), SP.pitchLength(),
                      SP.pitchWidth());
    Rect2D expand_pitch_rect(-SP.pitchHalfLength() - 3.0, -SP.pitchHalfWidth() - 3.0,
                             SP.pitchLength() + 6.0, SP.pitchWidth() + 6.0);
    Rect2D goalie_rect(SP.pitchHalfLength() - 3.0, -15.0, 10.0, 30.0);
    // In keepaway the keepaway area replaces the pitch, no margin is added, and the goal box is
    // moved far off so that it holds none of the test points.
    if (SP.keepawayMode()) {
        const double length = SP.keepawayLength();
        const double width = SP.keepawayWidth();
        pitch_rect = Rect2D(-length * 0.5, -width * 0.5, std::fabs(length), std::fabs(width));
        expand_pitch_rect = pitch_rect;
        goalie_rect = Rect2D(10000.0, 10000.0, 0.1, 0.1);
    }

    const double view_width = ViewWidth::width(effector.queuedNextViewWidth().type());
    const AngleDeg next_body = effector.queuedNextSelfBody();

    // left_start is the left edge of the leftmost cone the neck can reach, and scan_range spans
    // from it to the right edge of the rightmost one. Example: neck range -90..90 and width 90
    // give body - 135 and a range of 270.
    AngleDeg left_start = next_body + (SP.minNeckAngle() - view_width * 0.5);
    const double scan_range = (SP.maxNeckAngle() - SP.minNeckAngle()) + view_width;
    const double shrinked_next_view_width = view_width - WorldModel::DIR_STEP * 1.5;

    // Fallback answer: left_start + scan_range / 2 works out to the body plus the middle neck
    // angle, (min + max) / 2.
    AngleDeg sol_angle = left_start + scan_range * 0.5;

    if (shrinked_next_view_width > scan_range) {
        dlog.addText(Logger::ACTION,
                     __FILE__ ": (calcAngleDefault) view wider than the scan range. angle=%.1f",
                     sol_angle.degree());
        return sol_angle.degree();
    }

    // One count per 5-degree sector of the window; the window slides over the neck's reach
    // and keeps its sum up to date.
    const int size = clamp_to_int(std::nearbyint(shrinked_next_view_width / WorldModel::DIR_STEP),
                                  0, WorldModel::DIR_CONF_DIVS, 0);
    // size is the window's sector count. nearbyint sends ties to even under the default rounding
    // mode, so a 90 view gives 82.5 / 5 = 16.5 and thus 16 sectors.
    std::deque<int> dir_counts;
    int count_sum = 0;
    // After this loop left_start points just past the window's last sector.
    for (int i = 0; i < size; ++i) {
        const int c = wm.dirCount(left_start);
        dir_counts.push_back(c);
        count_sum += c;
        left_start += WorldModel::DIR_STEP;
    }

    const Vector2D my_next = effector.queuedNextSelfPos();
    int max_count_sum = 0;
    // add_dir tracks how far the window's right end has moved from left_start's first value, and
    // the do-while tests at least one window. Example: stepping from 82.5 while at most 270 tests
    // 38 windows.
    double add_dir = shrinked_next_view_width;

    do {
        const AngleDeg angle = left_start - shrinked_next_view_width * 0.5;

        // Strict comparison: the earliest window wins ties, and if every sum is zero or every
        // window is rejected, the middle angle stays.
        if (count_sum > max_count_sum) {
            bool update = true;
            if (consider_pitch) {
                // Test points lie 20 ahead along the window's middle and along both cone edges:
                // the middle must land on the pitch or in the goal box, and each edge on the
                // widened pitch or in the goal box.
                const Vector2D face_point = my_next + Vector2D::polar2vector(20.0, angle);
                const Vector2D left_face_point =
                    my_next + Vector2D::polar2vector(20.0, angle - view_width * 0.5);
                const Vector2D right_face_point =
                    my_next + Vector2D::polar2vector(20.0, angle + view_width * 0.5);
                update = (pitch_rect.contains(face_point) || goalie_rect.contains(face_point))
                         && (expand_pitch_rect.contains(left_face_point)
                             || goalie_rect.contains(left_face_point))
                         && (expand_pitch_rect.contains(right_face_point)
                             || goalie_rect.contains(right_face_point));
            }
            if (update) {
                sol_angle = angle;
                max_count_sum = count_sum;
            }
        }

        // The deque is empty only when size is 0; the sum then just gathers each new sector.
        if (!dir_counts.empty()) {
            count_sum -= dir_counts.front();
            dir_counts.pop_front();
        }
        left_start += WorldModel::DIR_STEP;
        const int c = wm.dirCount(left_start);
        dir_counts.push_back(c);
        count_sum += c;
        add_dir += WorldModel::DIR_STEP;
    } while (add_dir <= scan_range);

    dlog.addText(Logger::ACTION, __FILE__ ": (calcAngleDefault) angle=%.1f count_sum=%d",
                 sol_angle.degree(), max_count_sum);
    return sol_angle.degree();
}

}  // namespace vorn
