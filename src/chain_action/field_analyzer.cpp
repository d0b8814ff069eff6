/*
 * Static helpers that judge positions and movements on the field for action planning, plus a
 * singleton that holds an update stamp and three Voronoi diagrams. The helpers predict cycles to
 * turn, reach a point or kick, and they clip a predicted ball path to the pitch. They judge
 * whether a shot from a point is open by sampling directions across the goal mouth against the
 * angles blockers hide, and they locate goal posts, count possible passes and find a nearby
 * blocker. They share no state, and every player type lookup goes through player_type_of().
 * update() only refreshes the stamp, while updateVoronoiDiagram() rebuilds all three diagrams and
 * writeDebugLog() draws the opponents' one.
 */
#include <src/chain_action/field_analyzer.h>

#include <src/chain_action/pass_checker.h>
#include <src/chain_action/predict_state.h>

#include <vorn/action/kick_table.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/math_util.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/game_mode.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Converts asin results from radians to degrees.
constexpr double RAD2DEG = 180.0 / M_PI;

// A player that may close a shot: the direction from the shot origin to where it comes to
// rest, and the angle its reach hides around that direction.
struct Blocker {
    vorn::AngleDeg angle;
    double hide_angle;
};

Blocker make_blocker(const vorn::AbstractPlayerObject& player, const vorn::Vector2D& origin)
{
    const vorn::PlayerType& type = FieldAnalyzer::player_type_of(player);
    // Uses where the player will come to rest with its current velocity, not where it stands now.
    const vorn::Vector2D end = type.inertiaFinalPoint(player.pos(), player.vel());
    const double dist = end.dist(origin);
    // A goalie hides with its catch length, any other player with its kickable area.
    const double reach =
        player.goalie() ? vorn::ServerParam::i().catchAreaLength() : type.kickableArea();
    Blocker b;
    b.angle = (end - origin).th();
    // The hidden half-angle is asin(reach / dist): reach 1 at 2 m gives 30 degrees. The ratio is
    // capped at 1, and a player on the origin hides 90 degrees.
    b.hide_angle = (dist < 1.0e-10) ? 90.0 : std::asin(std::min(reach / dist, 1.0)) * RAD2DEG;
    return b;
}

}  // namespace

FieldAnalyzer::FieldAnalyzer()
    : M_update_stamp()
{
}

FieldAnalyzer& FieldAnalyzer::instance()
{
    static FieldAnalyzer s_instance;
    return s_instance;
}

void FieldAnalyzer::update(const vorn::WorldModel& wm)
{
    // Returns early when the world has not changed, and otherwise only records the new stamp.
    if (M_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    M_update_stamp = vorn::UpdateStamp(wm);
}

void FieldAnalyzer::updateVoronoiDiagram(const vorn::WorldModel& wm)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    // Clearing first means each call reflects only the current positions.
    M_all_players_voronoi_diagram.clear();
    M_teammates_voronoi_diagram.clear();
    M_opponents_voronoi_diagram.clear();

    for (const vorn::AbstractPlayerObject* p : wm.allPlayers()) {
        M_all_players_voronoi_diagram.addPoint(p->pos());
        if (p->side() == wm.ourSide()) {
            M_teammates_voronoi_diagram.addPoint(p->pos());
        } else {
            M_opponents_voronoi_diagram.addPoint(p->pos());
        }
    }

    // Only the opponents' diagram gets three extra sites: one 5.5 m in front of our goal line on
    // the centre axis, and two 10 m beyond the corners of their goal line.
    M_opponents_voronoi_diagram.addPoint(vorn::Vector2D(5.5 - SP.pitchHalfLength(), 0.0));
    M_opponents_voronoi_diagram.addPoint(
        vorn::Vector2D(SP.pitchHalfLength() + 10.0, -SP.pitchHalfWidth() - 10.0));
    M_opponents_voronoi_diagram.addPoint(
        vorn::Vector2D(SP.pitchHalfLength() + 10.0, SP.pitchHalfWidth() + 10.0));
    // The bounding rectangle is centred and 10 m smaller than the pitch in each dimension, that is
    // 5 m inside every line.
    M_opponents_voronoi_diagram.setBoundingRect(vorn::Rect2D::from_center(
        vorn::Vector2D(0.0, 0.0), SP.pitchLength() - 10.0, SP.pitchWidth() - 10.0));

    // Compute runs only after all sites are added.
    M_all_players_voronoi_diagram.compute();
    M_teammates_voronoi_diagram.compute();
    M_opponents_voronoi_diagram.compute();
}

void FieldAnalyzer::writeDebugLog()
{
    // Nothing is drawn unless PASS logging is enabled.
    if (!vorn::dlog.isEnabled(vorn::Logger::PASS)) {
        return;
    }
    for (const vorn::Segment2D& s : M_opponents_voronoi_diagram.resultSegments()) {
        vorn::dlog.addLine(vorn::Logger::PASS, s.origin(), s.terminal(), "#0000ff");
    }
    // Rays have no end, so each is drawn as a 20 m segment along its direction.
    for (const vorn::Ray2D& r : M_opponents_voronoi_diagram.resultRays()) {
        vorn::dlog.addLine(vorn::Logger::PASS, r.origin(),
                           r.origin() + vorn::Vector2D::polar2vector(20.0, r.dir()), "#0000ff");
    }
}

const vorn::PlayerType& FieldAnalyzer::player_type_of(const vorn::AbstractPlayerObject& player)
{
    // A player of unknown type falls back to the unknown hetero type, so callers always get a
    // usable reference.
    if (player.playerTypePtr()) {
        return *player.playerTypePtr();
    }
    return *vorn::PlayerTypeSet::i().get(vorn::Hetero_Unknown);
}

double FieldAnalyzer::estimate_virtual_dash_distance(const vorn::AbstractPlayerObject& player)
{
    // Up to 10 terms, one per cycle the position has gone unseen. Each term is 80% of top speed
    // scaled by exp(-i²/15), so one cycle adds about 0.75 × top speed and a fresh player adds 0.
    const int n = std::min(10, std::min(player.posCount(), player.seenPosCount()));
    const double speed = FieldAnalyzer::player_type_of(player).realSpeedMax() * 0.8;
    double dist = 0.0;
    for (int i = 1; i <= n; ++i) {
        dist += speed * std::exp(-(i * i) / 15.0);
    }
    return dist;
}

int FieldAnalyzer::predict_player_turn_cycle(const vorn::PlayerType& player_type,
                                             const vorn::AngleDeg& player_body,
                                             const double& player_speed,
                                             const double& target_dist,
                                             const vorn::AngleDeg& target_angle,
                                             const double& dist_thr, bool use_back_dash)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    double angle_diff = (target_angle - player_body).abs();
    // Close targets behind the body may be reached by dashing backwards when the dash power range
    // allows it, so the turn is measured from the back. A 170 degree difference becomes 10, which
    // needs no turn.
    if (use_back_dash && target_dist < 5.0 && angle_diff > 90.0
        && SP.minDashPower() < 1.0 - SP.maxDashPower()) {
        angle_diff = std::fabs(angle_diff - 180.0);
    }

    // The margin is 15 degrees at least (180 within dist_thr): no turn below that, and the
    // margin's asin only matters when it may exceed 15 degrees (asin(0.25) is 14.48).
    if (angle_diff <= 15.0) {
        return 0;
    }
    double turn_margin = 180.0;
    // A ratio of 0.5, for example dist_thr 1 with a target 2 m away, gives a 30 degree margin. A
    // target inside dist_thr keeps the 180 margin, so no turn is counted.
    if (dist_thr < target_dist) {
        const double ratio = dist_thr / target_dist;
        turn_margin = ratio <= 0.25 ? 15.0 : std::max(15.0, std::asin(ratio) * RAD2DEG);
    }

    // Real turns take a handful; a speed beyond any real one (a turn of almost nothing) must
    // not keep the count going.
    constexpr int MAX_TURNS = 1000;
    int n_turn = 0;
    double speed = player_speed;
    while (angle_diff > turn_margin && n_turn < MAX_TURNS) {
        // Each cycle turns by the speed-reduced amount, and the speed then decays, so later turns
        // get larger.
        const double turn = player_type.effectiveTurn(SP.maxMoment(), speed);
        if (turn <= 0.0) {
            break;
        }
        angle_diff -= turn;
        speed *= player_type.playerDecay();
        ++n_turn;
    }
    return n_turn;
}

int FieldAnalyzer::predict_player_reach_cycle(const vorn::AbstractPlayerObject& player,
                                              const vorn::Vector2D& target_point,
                                              const double& dist_thr,
                                              const double& penalty_distance, int body_count_thr,
                                              int default_n_turn, int wait_cycle,
                                              bool use_back_dash)
{
    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(player);

    // Position and velocity come from whichever estimate is fresher; a tie picks the seen value.
    const vorn::Vector2D& first_pos =
        (player.posCount() < player.seenPosCount()) ? player.pos() : player.seenPos();
    const vorn::Vector2D& first_vel =
        (player.velCount() < player.seenVelCount()) ? player.vel() : player.seenVel();
    // The speed is decayed over the wait cycles before turning starts.
    const double first_speed = first_vel.r() * std::pow(ptype.playerDecay(), wait_cycle);

    // With a body direction staler than body_count_thr the given default turn count is used
    // instead of a prediction.
    const auto turns_to = [&](const vorn::Vector2D& from, const double dist) {
        if (player.bodyCount() > body_count_thr) {
            return default_n_turn;
        }
        return predict_player_turn_cycle(ptype, player.body(), first_speed, dist,
                                         (target_point - from).th(), dist_thr, use_back_dash);
    };

    const vorn::Vector2D end_pos = ptype.inertiaFinalPoint(first_pos, first_vel);
    const double end_dist = end_pos.dist(target_point);
    const int n_turn = turns_to(end_pos, end_dist);
    // The rough estimate dashes from the final drift point. Results above 6 are returned as they
    // are, and only near cases are refined cycle by cycle.
    const int n_dash = ptype.cyclesToReachDistance(end_dist + penalty_distance);
    const int estimate = wait_cycle + n_turn + n_dash;
    if (estimate > 6) {
        return estimate;
    }

    for (int cycle = std::max(0, wait_cycle); cycle <= 6; ++cycle) {
        const vorn::Vector2D pos = ptype.inertiaPoint(first_pos, first_vel, cycle);
        const double dist = pos.dist(target_point) + penalty_distance;
        if (dist < dist_thr) {
            return cycle;
        }
        // Dashing only has to bring the player within half the threshold.
        const double dash_dist = dist - dist_thr * 0.5;
        if (dash_dist < 0.001) {
            return cycle;
        }
        // The player cannot cover this distance at top speed in the cycles left after waiting.
        if (dash_dist > ptype.realSpeedMax() * (cycle - wait_cycle)) {
            continue;
        }
        const int dashes = ptype.cyclesToReachDistance(dash_dist);
        // Turns are predicted only once the dashes fit, and the cycle is accepted when waits,
        // turns and dashes all fit into it.
        if (cycle >= wait_cycle + dashes) {
            const int turns = turns_to(pos, dist);
            if (cycle >= wait_cycle + turns + dashes) {
                return cycle;
            }
        }
    }
    // When no cycle up to 6 works, the rough estimate is returned.
    return estimate;
}

int FieldAnalyzer::predict_self_reach_cycle(const vorn::WorldModel& wm,
                                            const vorn::Vector2D& target_point,
                                            const double& dist_thr, int wait_cycle,
                                            bool save_recovery,
                                            vorn::StaminaModel* stamina_model)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(self);

    // Already within dist_thr of the drift point after waiting, this returns 0, not wait_cycle.
    if (self.inertiaPoint(wait_cycle).dist2(target_point) < dist_thr * dist_thr) {
        return 0;
    }

    // The stamina copy is advanced through the wait cycles.
    vorn::StaminaModel first_stamina = self.staminaModel();
    first_stamina.simulateWaits(ptype, wait_cycle);
    const double first_speed = self.vel().r() * std::pow(ptype.playerDecay(), wait_cycle);

    for (int cycle = std::max(0, wait_cycle);; ++cycle) {
        if (cycle > 29) {
            // Any target not reachable within 29 cycles gets 1000.
            return 1000;
        }
        const vorn::Vector2D pos = self.inertiaPoint(cycle);
        const double dist = pos.dist(target_point);
        if (dist < dist_thr) {
            return cycle;
        }
        const double dash_dist = dist - dist_thr * 0.5;
        if (dash_dist > ptype.realSpeedMax() * (cycle - wait_cycle)) {
            continue;
        }
        const int n_turn = predict_player_turn_cycle(ptype, self.body(), first_speed, dist,
                                                     (target_point - pos).th(), dist_thr, false);
        // At least one dash cycle must remain after the wait and the turns.
        if (wait_cycle + n_turn >= cycle) {
            continue;
        }
        // A fresh stamina copy per candidate cycle keeps failed simulations from affecting the
        // next one.
        vorn::StaminaModel stamina = first_stamina;
        stamina.simulateWaits(ptype, n_turn);
        // If the nominal dash count does not fit, the detailed stamina simulation is skipped.
        if (cycle < wait_cycle + n_turn + ptype.cyclesToReachDistance(dash_dist)) {
            continue;
        }

        int n_dash = 0;
        double speed = 0.0;
        double reach_dist = 0.0;
        while (wait_cycle + n_turn + n_dash < cycle) {
            // Dash power is limited by stamina. With save_recovery it stops stamina from dropping
            // below the recovery threshold, and the loop ends when less than 1 power would remain.
            double dash_power = std::min(SP.maxDashPower(), stamina.stamina());
            if (save_recovery && stamina.stamina() - dash_power < SP.recoverDecThrValue()) {
                dash_power = std::max(0.0, stamina.stamina() - SP.recoverDecThrValue());
                if (dash_power < 1.0) {
                    break;
                }
            }
            // Speed accumulates up to the type's top speed. The distance adds the speed, and the
            // speed then decays for the next cycle.
            speed += ptype.dashPowerRate() * dash_power * stamina.effort();
            speed = std::min(speed, ptype.playerSpeedMax());
            reach_dist += speed;
            speed *= ptype.playerDecay();
            stamina.simulateDash(ptype, dash_power);
            ++n_dash;
            if (reach_dist >= dash_dist) {
                break;
            }
        }

        if (reach_dist >= dash_dist) {
            // On success the stamina after the dashes goes back through stamina_model when it is
            // non-null. The result is waits + turns + dashes, which may be less than cycle.
            if (stamina_model) {
                *stamina_model = stamina;
            }
            return wait_cycle + n_turn + n_dash;
        }
    }
}

int FieldAnalyzer::estimate_min_reach_cycle(const vorn::Vector2D& player_pos,
                                            const double& player_speed_max,
                                            const vorn::Vector2D& ball_first_pos,
                                            const vorn::AngleDeg& ball_move_angle)
{
    const vorn::AngleDeg back = -ball_move_angle;
    // The call passes the cosine and sine of the negated ball direction on to the other overload.
    return estimate_min_reach_cycle(player_pos, player_speed_max, ball_first_pos, back.cos(),
                                    back.sin());
}

int FieldAnalyzer::predict_kick_count(const vorn::WorldModel& wm,
                                      const vorn::AbstractPlayerObject* kicker,
                                      const double& first_ball_speed,
                                      const vorn::AngleDeg& ball_move_angle)
{
    // Set plays count as a single kick, except for penalty kicks.
    if (wm.gameMode().type() != vorn::GameMode::PlayOn && !wm.gameMode().isPenaltyKickMode()) {
        return 1;
    }

    if (kicker == &wm.self() && wm.self().isKickable()) {
        const vorn::Vector2D max_vel = vorn::KickTable::calc_max_velocity(
            ball_move_angle, wm.self().kickRate(), wm.ball().vel());
        // If one kick can already give this speed in this direction from the ball's current
        // velocity, a single kick is needed. Squares are compared to avoid a sqrt.
        if (first_ball_speed * first_ball_speed <= max_vel.r2()) {
            return 1;
        }
    }

    // Otherwise the count follows the speed: 2.0 takes 2 kicks, 3.0 takes 3 and 1.2 takes 1.
    if (first_ball_speed > 2.5) {
        return 3;
    }
    if (first_ball_speed > 1.5) {
        return 2;
    }
    return 1;
}

vorn::Vector2D FieldAnalyzer::get_ball_field_line_cross_point(const vorn::Vector2D& ball_from,
                                                              const vorn::Vector2D& ball_to,
                                                              const vorn::Vector2D& p1,
                                                              const vorn::Vector2D& p2,
                                                              const double& back_offset)
{
    const vorn::Segment2D ball_path(ball_from, ball_to);
    const vorn::Segment2D line(p1, p2);
    const vorn::Vector2D cross = ball_path.intersection(line, true);
    if (!cross.isValid()) {
        // A path that does not cross this line is returned unchanged.
        return ball_to;
    }
    const vorn::Vector2D move = ball_to - ball_from;
    // With a zero-length move there is no direction to step back along, so the crossing point
    // itself is returned.
    if (move.r() <= 1.0e-10) {
        return cross;
    }
    // The point is pulled back toward ball_from by back_offset, so it stays inside the line.
    return cross + (ball_from - ball_to).setLengthVector(back_offset);
}

vorn::Vector2D FieldAnalyzer::get_field_bound_predict_ball_pos(const vorn::WorldModel& wm,
                                                               int predict_step,
                                                               const double& back_offset)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double L = SP.pitchHalfLength();
    const double W = SP.pitchHalfWidth();
    const vorn::Rect2D pitch =
        vorn::Rect2D::from_center(vorn::Vector2D(0.0, 0.0), SP.pitchLength(), SP.pitchWidth());

    const vorn::Vector2D current = wm.ball().pos();
    const vorn::Vector2D predict = wm.ball().inertiaPoint(predict_step);

    // When both now and later are off the pitch, the current ball position is clamped into it. For
    // example (60, 10) becomes (L, 10).
    if (!pitch.contains(current) && !pitch.contains(predict)) {
        const vorn::Vector2D result(std::clamp(current.x, -L, L), std::clamp(current.y, -W, W));
        vorn::dlog.addText(vorn::Logger::TEAM,
                           "get_field_bound_predict_ball_pos: out of field. current=(%.2f %.2f)"
                           " predict=(%.2f %.2f) result=(%.2f %.2f)",
                           current.x, current.y, predict.x, predict.y, result.x, result.y);
        return result;
    }

    const vorn::Vector2D corners[4] = { vorn::Vector2D(L, W), vorn::Vector2D(L, -W),
                                        vorn::Vector2D(-L, -W), vorn::Vector2D(-L, W) };
    // The four edges of the full-size pitch clip the path in turn, each starting from the previous
    // result, so the result ends on or inside every edge crossed.
    vorn::Vector2D result = predict;
    for (int i = 0; i < 4; ++i) {
        result = get_ball_field_line_cross_point(current, result, corners[i], corners[(i + 1) % 4],
                                                 back_offset);
    }
    vorn::dlog.addText(vorn::Logger::TEAM,
                       "get_field_bound_predict_ball_pos: current=(%.2f %.2f)"
                       " predict=(%.2f %.2f) result=(%.2f %.2f)",
                       current.x, current.y, predict.x, predict.y, result.x, result.y);
    return result;
}

bool FieldAnalyzer::can_shoot_from(bool is_self, const vorn::Vector2D& pos,
                                   const vorn::AbstractPlayerCont& blockers, int count_thr)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double L = SP.pitchHalfLength();
    const double post = SP.goalHalfWidth() - 0.5;

    // Points more than 17 m from the centre of their goal never count as shooting spots.
    if (pos.dist2(vorn::Vector2D(L, 0.0)) > 17.0 * 17.0) {
        return false;
    }

    // The aim points lie 0.5 m inside each post.
    const vorn::AngleDeg goal_minus = (vorn::Vector2D(L, -post) - pos).th();
    const vorn::AngleDeg goal_plus = (vorn::Vector2D(L, post) - pos).th();
    const double width = (goal_plus - goal_minus).abs();
    // Directions are sampled at least 2 degrees apart, or width / 10 when wider. A 30 degree mouth
    // gives 11 samples from 0 to 30.
    const double step = std::max(2.0, width / 10.0);
    // When this player shoots, the angle needed is 20 degrees instead of 15, and blockers' full
    // hide angle counts instead of half.
    const double angle_thr = is_self ? 20.0 : 15.0;
    const double hide_rate = is_self ? 1.0 : 0.5;

    std::vector<Blocker> records;
    records.reserve(blockers.size());
    for (const vorn::AbstractPlayerObject* p : blockers) {
        // Stale blockers and those more than 20 m from the point are ignored.
        if (p->posCount() > count_thr || p->pos().dist2(pos) > 20.0 * 20.0) {
            continue;
        }
        records.push_back(make_blocker(*p, pos));
    }

    double max_margin = 0.0;
    for (double d = 0.0; d < width + 0.001; d += step) {
        const vorn::AngleDeg angle = goal_minus + d;
        double margin = 180.0;
        bool closed = false;
        for (const Blocker& b : records) {
            // The margin is the angular separation minus the scaled hidden angle, and one blocker
            // below the threshold closes that direction.
            const double m = (b.angle - angle).abs() - b.hide_angle * hide_rate;
            if (m < angle_thr) {
                closed = true;
                break;
            }
            margin = std::min(margin, m);
        }
        if (!closed) {
            max_margin = std::max(max_margin, margin);
        }
    }
    // True when some open direction keeps the threshold. With no blockers every margin is 180, so
    // any point within range passes.
    return max_margin >= angle_thr;
}

bool FieldAnalyzer::opponent_can_shoot_from(const vorn::Vector2D& pos,
                                            const vorn::AbstractPlayerCont& blockers,
                                            int count_thr, double shoot_dist_thr,
                                            double shoot_angle_thr, double teammate_dist_thr,
                                            double* max_angle, bool calculate_detail)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double L = SP.pitchHalfLength();
    const double post = SP.goalHalfWidth() - 0.5;

    // Non-positive arguments select the defaults of 40 m, 12 degrees and 40 m.
    if (shoot_dist_thr <= 0.0) shoot_dist_thr = 40.0;
    if (shoot_angle_thr <= 0.0) shoot_angle_thr = 12.0;
    if (teammate_dist_thr <= 0.0) teammate_dist_thr = 40.0;

    // Only distance to the nearer of our posts is tested here; when it is too far, *max_angle
    // reports 0.
    if (get_dist_from_our_near_goal_post(pos) > shoot_dist_thr) {
        if (max_angle) {
            *max_angle = 0.0;
        }
        return false;
    }

    std::vector<Blocker> records;
    records.reserve(blockers.size());
    for (const vorn::AbstractPlayerObject* p : blockers) {
        if (p->posCount() > count_thr
            || p->pos().dist2(pos) > teammate_dist_thr * teammate_dist_thr) {
            continue;
        }
        records.push_back(make_blocker(*p, pos));
    }

    const vorn::AngleDeg goal_minus = (vorn::Vector2D(-L, -post) - pos).th();
    const vorn::AngleDeg goal_plus = (vorn::Vector2D(-L, post) - pos).th();
    const double width = (goal_plus - goal_minus).abs();
    const double step = std::max(2.0, width / 10.0);

    double max_margin = 0.0;
    for (double d = 0.0; d < width + 0.001; d += step) {
        // The sweep runs from goal_minus by subtracting d, the mirror of can_shoot_from().
        const vorn::AngleDeg angle = goal_minus - d;
        double margin = 180.0;
        bool closed = false;
        for (const Blocker& b : records) {
            const double m = (b.angle - angle).abs() - b.hide_angle * 0.5;
            // With calculate_detail no direction is closed early: all blockers shrink the margin,
            // and *max_angle reports the best margin even when it is below the threshold.
            if (m < shoot_angle_thr && !calculate_detail) {
                closed = true;
                break;
            }
            margin = std::min(margin, m);
        }
        if (!closed) {
            max_margin = std::max(max_margin, margin);
        }
    }

    if (max_angle) {
        *max_angle = max_margin;
    }
    return max_margin >= shoot_angle_thr;
}

double FieldAnalyzer::get_dist_player_nearest_to_point(const vorn::Vector2D& point,
                                                       const vorn::PlayerCont& players,
                                                       int count_thr)
{
    // Starts at 65535 squared, so with no player left the result is about 256. A count_thr of -1
    // turns off the staleness filter.
    double min_dist2 = 65535.0;
    for (const vorn::PlayerObject& p : players) {
        if (p.isGhost()) continue;
        if (count_thr != -1 && p.posCount() > count_thr) continue;
        min_dist2 = std::min(min_dist2, p.pos().dist2(point));
    }
    return std::sqrt(min_dist2);
}

vorn::Vector2D FieldAnalyzer::get_our_team_near_goal_post_pos(const vorn::Vector2D& point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // The post on the same side as point.y is chosen by the sign of y; the far post version
    // negates it.
    return vorn::Vector2D(-SP.pitchHalfLength(), SP.goalHalfWidth() * vorn::sign(point.y));
}

vorn::Vector2D FieldAnalyzer::get_our_team_far_goal_post_pos(const vorn::Vector2D& point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    return vorn::Vector2D(-SP.pitchHalfLength(), -SP.goalHalfWidth() * vorn::sign(point.y));
}

vorn::Vector2D FieldAnalyzer::get_opponent_team_near_goal_post_pos(const vorn::Vector2D& point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    return vorn::Vector2D(SP.pitchHalfLength(), SP.goalHalfWidth() * vorn::sign(point.y));
}

vorn::Vector2D FieldAnalyzer::get_opponent_team_far_goal_post_pos(const vorn::Vector2D& point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    return vorn::Vector2D(SP.pitchHalfLength(), -SP.goalHalfWidth() * vorn::sign(point.y));
}

double FieldAnalyzer::get_dist_from_our_near_goal_post(const vorn::Vector2D& point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double x = -SP.pitchHalfLength();
    const double g = SP.goalHalfWidth();
    // The result is the distance to whichever of the two posts is nearer.
    return std::min(point.dist(vorn::Vector2D(x, g)), point.dist(vorn::Vector2D(x, -g)));
}

double FieldAnalyzer::get_dist_from_opponent_near_goal_post(const vorn::Vector2D& point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double x = SP.pitchHalfLength();
    const double g = SP.goalHalfWidth();
    return std::min(point.dist(vorn::Vector2D(x, g)), point.dist(vorn::Vector2D(x, -g)));
}

int FieldAnalyzer::get_pass_count(const PredictState& state, const PassChecker& pass_checker,
                                  const double first_ball_speed, int max_count)
{
    const PredictPlayerObject* holder = state.ballHolder();
    // With no ball holder no pass can be counted.
    if (!holder) {
        vorn::dlog.addText(vorn::Logger::ANALYZER, "get_pass_count: invalid ball holder");
        return 0;
    }

    int count = 0;
    for (const PredictPlayerObject::ConstPtr& p : state.ourPlayers()) {
        // Invalid players and the holder itself are skipped.
        if (!p->isValid() || p->unum() == holder->unum()) {
            continue;
        }
        if (pass_checker(state, *holder, *p, p->pos(), first_ball_speed)) {
            ++count;
            // Counting stops once max_count is reached, and a negative max_count means no cap.
            if (max_count >= 0 && count >= max_count) {
                return max_count;
            }
        }
    }
    return count;
}

bool FieldAnalyzer::is_ball_moving_to_our_goal(const vorn::Vector2D& ball_pos,
                                               const vorn::Vector2D& ball_vel,
                                               const double& post_buffer)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double goal_x = SP.ourTeamGoalLineX();
    const double g = SP.goalHalfWidth() + post_buffer;
    const vorn::AngleDeg vel_angle = ball_vel.th();
    const vorn::AngleDeg plus = (vorn::Vector2D(goal_x, g) - ball_pos).th();
    const vorn::AngleDeg minus = (vorn::Vector2D(goal_x, -g) - ball_pos).th();
    // The ball is heading at the goal when its direction lies strictly between the two post
    // directions, with post_buffer widening the mouth on each side.
    return (plus - vel_angle).degree() < 0.0 && (minus - vel_angle).degree() > 0.0;
}

bool FieldAnalyzer::to_be_final_action(const vorn::Vector2D& point,
                                       const double& their_defense_line_x)
{
    // The zone is any x up to 30 that also lies beyond their defensive line.
    return point.x <= 30.0 && point.x > their_defense_line_x;
}

bool FieldAnalyzer::to_be_final_action(const PredictState& state)
{
    return to_be_final_action(state.ball().pos(), state.theirDefensePlayerLineX());
}

bool FieldAnalyzer::to_be_final_action(const vorn::WorldModel& wm)
{
    return to_be_final_action(wm.ball().pos(), wm.theirDefensePlayerLineX());
}

const vorn::AbstractPlayerObject* FieldAnalyzer::get_blocker(const vorn::WorldModel& wm,
                                                             const vorn::Vector2D& opponent_pos)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::Vector2D base(0.4 * SP.ourPenaltyAreaLineX() - 0.6 * SP.pitchHalfLength(), 0.0);
    return get_blocker(wm, opponent_pos, base);
}

const vorn::AbstractPlayerObject* FieldAnalyzer::get_blocker(const vorn::WorldModel& wm,
                                                             const vorn::Vector2D& opponent_pos,
                                                             const vorn::Vector2D& base_pos)
{
    const vorn::AngleDeg base_angle = (base_pos - opponent_pos).th();
    for (const vorn::AbstractPlayerObject* p : wm.ourPlayers()) {
        // Goalies, players with a stale position, an uncertain number or a ghost history are
        // skipped.
        if (p->goalie() || p->posCount() > 4 || p->unumCount() > 9 || p->ghostCount() > 1) {
            continue;
        }
        const double d2 = p->pos().dist2(opponent_pos);
        // Only teammates 1 to 4 m from the opponent (1 to 16 squared) count.
        if (d2 < 1.0 || 16.0 < d2) {
            continue;
        }
        // The first teammate, in ourPlayers order, within 15 degrees of the line from the opponent
        // toward the base point is returned.
        if (((p->pos() - opponent_pos).th() - base_angle).abs() < 15.0) {
            return p;
        }
    }
    return nullptr;
}
