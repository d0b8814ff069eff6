/*
 * Builds, at most once per world update, the cross passes from a ball holder near the opponent
 * goal to teammates close to that goal. generate() fills the members in a fixed order, and each
 * step reads what the earlier ones stored. First it finds the passer and first kick point, then
 * the receivers, then the opponents ahead of the kick point. Last, for each receiver it builds one
 * cross. For every receiver it searches a small grid of angles, shortened distances and ball
 * travel steps. It keeps the single Pass that leaves the widest angle to any opponent and that no
 * opponent can reach in time.
 */
#include <src/chain_action/cross_generator.h>

#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/pass.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/world_model.h>
#include <vorn/time/timer.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/game_mode.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Tag put in front of every log line of this generator.
const char* const UNIT = "chain_action/cross_generator";

}  // namespace

CrossGenerator::CrossGenerator()
    : M_update_stamp()
{
    // Reserving space up front means the per-cycle clear() and push_back calls do not reallocate
    // until more than 1024 courses are held.
    M_courses.reserve(1024);
    // Sets the passer to null and the count to zero, so the accessors return defined values even
    // before the first generate().
    clear();
}

CrossGenerator& CrossGenerator::instance()
{
    // A function-local static, built on the first call; every caller shares this one generator and
    // its cached courses.
    static CrossGenerator s_instance;
    return s_instance;
}

void CrossGenerator::clear()
{
    // Resets only the per-cycle results; M_update_stamp is kept so generate() can still tell
    // whether the world has changed since the last build.
    M_total_count = 0;
    M_passer = nullptr;
    M_first_point.invalidate();
    M_receiver_candidates.clear();
    M_opponents.clear();
    M_courses.clear();
}

const std::vector<CooperativeAction::Ptr>& CrossGenerator::courses(const vorn::WorldModel& wm)
{
    // generate() returns at once when the stamp matches, so repeated calls within one world state
    // return the same cached list.
    generate(wm);
    return M_courses;
}

void CrossGenerator::generate(const vorn::WorldModel& wm)
{
    if (M_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    // The stamp is stored before any of the early returns below, so a state that yields no cross
    // is not examined again on the next call.
    M_update_stamp = vorn::UpdateStamp(wm);
    clear();

    // While time is stopped or during a penalty kick, the course list stays empty.
    if (wm.time().stopped() > 0 || wm.gameMode().isPenaltyKickMode()) {
        return;
    }

    const vorn::Timer timer;

    updatePasser(wm);
    if (!M_passer || !M_first_point.isValid()) {
        vorn::dlog.addText(vorn::Logger::CROSS, "%s (generate) passer not found.", UNIT);
        return;
    }

    // Squared distances avoid a sqrt. A kick point 30 m in front of the goal and 20 m to the side
    // gives 900 + 400 = 1300 > 1225 = 35², so it is rejected.
    if (vorn::ServerParam::i().theirTeamGoalPos().dist2(M_first_point) > std::pow(35.0, 2)) {
        vorn::dlog.addText(vorn::Logger::CROSS, "%s (generate) first point(%.1f %.1f) is too far"
                           " from the goal.", UNIT, M_first_point.x, M_first_point.y);
        return;
    }

    updateReceivers(wm);
    if (M_receiver_candidates.empty()) {
        vorn::dlog.addText(vorn::Logger::CROSS, "%s (generate) no receiver.", UNIT);
        return;
    }

    // Opponents must be collected before createCourses(), because checkOpponent() and
    // getMinimumAngleWidth() read only M_opponents.
    updateOpponents(wm);
    createCourses(wm);

    // Reports the kept courses against M_total_count, which counts every step tried in the search.
    vorn::dlog.addText(vorn::Logger::CROSS, "%s (generate) PROFILE size=%d/%d elapsed %.3f [ms]",
                       UNIT, static_cast<int>(M_courses.size()), M_total_count,
                       timer.elapsedReal(vorn::Timer::MSec));
}

void CrossGenerator::updatePasser(const vorn::WorldModel& wm)
{
    // When this player can kick now, the cross starts from the ball's current position with no
    // wait.
    if (wm.self().isKickable() && !wm.self().isFrozen()) {
        M_passer = &wm.self();
        M_first_point = wm.ball().pos();
        return;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int s_min = table.selfReachCycle();
    const int t_min = table.teammateReachCycle();
    const int o_min = table.opponentReachCycle();
    const int our_min = std::min(s_min, t_min);

    // Gives up when an opponent is clearly first on the ball, that is, earlier than both our_min -
    // 4 and 90% of our_min rounded. With our_min 10 the bound is min(6, 9) = 6, so an opponent
    // reaching in 5 cycles cancels and one reaching in 6 does not. clamp_to_int keeps the rounded
    // product within int range.
    if (o_min < std::min(our_min - 4,
                         vorn::clamp_to_int(std::rint(our_min * 0.9), INT_MIN, INT_MAX, 0))) {
        return;
    }

    // Ties go to this player. Either side becomes passer only if it reaches the ball within 2
    // cycles, and the kick point is where the ball will have drifted by then.
    if (s_min <= t_min) {
        if (s_min <= 2) {
            M_passer = &wm.self();
            M_first_point = wm.ball().inertiaPoint(s_min);
        }
    } else if (t_min <= 2) {
        // fastestTeammate() may return null, and then the passer stays null and is handled just
        // below.
        M_passer = table.fastestTeammate();
        if (M_passer) {
            M_first_point = wm.ball().inertiaPoint(t_min);
        }
    }

    // An invalid kick point is what tells generate() that no passer was found.
    if (!M_passer) {
        M_first_point.invalidate();
        return;
    }

    // For a teammate's cross this player is the only receiver considered (see updateReceivers), so
    // kick points more than 20 m away (400 squared) are dropped.
    if (M_passer != &wm.self() && M_first_point.dist2(wm.self().pos()) > std::pow(20.0, 2)) {
        M_passer = nullptr;
        M_first_point.invalidate();
    }
}

void CrossGenerator::updateReceivers(const vorn::WorldModel& wm)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // These statics are computed from ServerParam on the first call only and keep those values
    // afterwards.
    static const double shootable_dist2 = std::pow(16.0, 2);
    // Minimum cross length is 2.2 times the default kickable area; the maximum is how far a ball
    // kicked at full speed travels in 9 steps. Both are stored squared.
    static const double min_cross_dist2 = std::pow(SP.defaultKickableArea() * 2.2, 2);
    static const double max_cross_dist2 =
        std::pow(vorn::inertia_n_step_distance(SP.ballSpeedMax(), 9, SP.ballDecay()), 2);

    const vorn::Vector2D goal = SP.theirTeamGoalPos();
    const bool is_self_passer = (M_passer == &wm.self());

    for (const vorn::AbstractPlayerObject* p : wm.ourPlayers()) {
        if (p == M_passer) continue;

        // When this player crosses, teammates count only if not ghosts, seen within the last 3
        // cycles and not beyond the offside line.
        if (is_self_passer) {
            if (p->isGhost()) continue;
            if (p->posCount() > 3) continue;
            if (p->pos().x > wm.offsideLineX()) continue;
        } else if (!p->isSelf()) {
            continue;
        }

        // A receiver must stand within 16 m of their goal.
        if (p->pos().dist2(goal) > shootable_dist2) continue;

        const double d2 = p->pos().dist2(M_first_point);
        // Receivers outside the distance band from the kick point, either too close or too far,
        // are skipped.
        if (d2 < min_cross_dist2 || max_cross_dist2 < d2) continue;

        M_receiver_candidates.push_back(p);
    }
}

void CrossGenerator::updateOpponents(const vorn::WorldModel& wm)
{
    const vorn::AngleDeg goal_angle =
        (vorn::ServerParam::i().theirTeamGoalPos() - M_first_point).th();
    const double dist_thr2 = std::pow(20.0, 2);

    for (const vorn::AbstractPlayerObject* p : wm.theirPlayers()) {
        // Opponents more than 90 degrees off the goal direction, that is behind the kick point,
        // are ignored. With the goal straight ahead at 0, an opponent at 120 degrees is dropped.
        if (((p->pos() - M_first_point).th() - goal_angle).abs() > 90.0) continue;
        if (p->pos().dist2(M_first_point) > dist_thr2) continue;
        M_opponents.push_back(p);
    }
}

void CrossGenerator::createCourses(const vorn::WorldModel& wm)
{
    // Each createCross() call appends at most one course.
    for (const vorn::AbstractPlayerObject* receiver : M_receiver_candidates) {
        createCross(wm, receiver);
    }
}

void CrossGenerator::createCross(const vorn::WorldModel& wm,
                                 const vorn::AbstractPlayerObject* receiver)
{
    // A cross must still move at least as fast as a default player's top speed when it arrives.
    static const double MIN_RECEIVE_BALL_SPEED = vorn::ServerParam::i().defaultPlayerSpeedMax();
    static const int MIN_RECEIVE_STEP = 2;
    static const int MAX_RECEIVE_STEP = 12;
    static const double DIST_STEP = 0.9;
    static const double ANGLE_STEP = 3.0;

    const vorn::ServerParam& SP = vorn::ServerParam::i();

    // The first ball speed must be at least 67% of the ball's maximum speed.
    const double min_first_ball_speed = SP.ballSpeedMax() * 0.67;
    double max_first_ball_speed = SP.ballSpeedMax();
    // Outside play on the upper bound becomes a power-limited kick: the player's own kick rate if
    // kickable, else the plain kick power rate.
    if (wm.gameMode().type() != vorn::GameMode::PlayOn) {
        max_first_ball_speed = wm.self().isKickable() ? wm.self().kickRate() * SP.maxPower()
                                                      : SP.kickPowerRate() * SP.maxPower();
    }

    const vorn::PlayerType& receiver_type = FieldAnalyzer::player_type_of(*receiver);
    const vorn::Vector2D receiver_pos = receiver->inertiaFinalPoint();
    const double receiver_dist = M_first_point.dist(receiver_pos);
    const vorn::AngleDeg receiver_angle = (receiver_pos - M_first_point).th();

    double best_width = -1.0;
    CooperativeAction::Ptr best_cross;

    // Tries five directions: -6, -3, 0, 3 and 6 degrees around the receiver.
    for (int a = -2; a < 3; ++a) {
        const vorn::AngleDeg cross_angle = receiver_angle + ANGLE_STEP * a;

        // Shortens the pass by 0, 0.9, up to 3.6 m, so the receiver must come back that far toward
        // the ball.
        for (int j = 0; j < 5; ++j) {
            const double sub_dist = DIST_STEP * j;
            const double ball_move_dist = receiver_dist - sub_dist;
            const vorn::Vector2D target_point =
                M_first_point + vorn::Vector2D::from_polar(ball_move_dist, cross_angle);

            // Drops targets within 0.5 m of the goal line x or within 3 m of a touch line.
            if (target_point.x > SP.pitchHalfLength() - 0.5
                || target_point.absY() > SP.pitchHalfWidth() - 3.0) {
                continue;
            }

            // The ball may not arrive before the receiver can cover sub_dist, nor before step 2.
            const int min_step = std::max(MIN_RECEIVE_STEP,
                                          receiver_type.cyclesToReachDistance(sub_dist) + 1);
            for (int step = min_step; step <= MAX_RECEIVE_STEP; ++step) {
                ++M_total_count;

                // This is the speed that makes a decaying ball cover ball_move_dist in exactly
                // step cycles. With a decay of 0.5 and 2 steps, v(1 + 0.5) = 10 gives v ≈ 6.67 for
                // 10 m.
                const double first_ball_speed =
                    vorn::calc_first_term_geom_series(ball_move_dist, SP.ballDecay(), step);
                // The needed speed only falls as step grows, so once it is below the minimum no
                // later step can pass.
                if (first_ball_speed < min_first_ball_speed) {
                    break;
                }
                // Too fast for this mode; a longer step needs a slower ball.
                if (max_first_ball_speed < first_ball_speed) {
                    continue;
                }
                const double receive_ball_speed =
                    first_ball_speed * std::pow(SP.ballDecay(), step);
                // The arrival speed also falls with step, so the search stops here too.
                if (receive_ball_speed < MIN_RECEIVE_BALL_SPEED) {
                    break;
                }

                const int kick_count = FieldAnalyzer::predict_kick_count(
                    wm, M_passer, first_ball_speed, cross_angle);

                // Opponents are checked for every cycle until the ball arrives, counting the extra
                // kicks. The first step that passes the speed checks decides this angle and
                // distance either way.
                if (!checkOpponent(M_first_point, receiver, target_point, first_ball_speed,
                                   cross_angle, step + kick_count - 1)) {
                    break;
                }

                // The widest angular gap to the nearest opponent in front wins among all tried
                // directions and distances.
                const double width = getMinimumAngleWidth(ball_move_dist, cross_angle);
                if (width > best_width) {
                    // The pass lasts step + kick_count cycles. Its index is the running count,
                    // which tells this candidate apart in the search.
                    auto pass = std::make_shared<vorn::Pass>(
                        M_passer->unum(), receiver->unum(), target_point, first_ball_speed,
                        step + kick_count, kick_count, false, "cross");
                    pass->setIndex(M_total_count);
                    best_cross = pass;
                    best_width = width;
                }
                // Only the fastest acceptable step is tried for each angle and distance.
                break;
            }
        }
    }

    if (best_cross) {
        M_courses.push_back(best_cross);
    }
}

bool CrossGenerator::checkOpponent(const vorn::Vector2D& first_point,
                                   const vorn::AbstractPlayerObject* receiver,
                                   const vorn::Vector2D& receive_point,
                                   const double& first_ball_speed,
                                   const vorn::AngleDeg& ball_move_angle, int max_step) const
{
    static const double CONTROL_AREA_BUF = 0.15;

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // The receiver's current position, not its inertia point, bounds which opponents matter.
    const double receiver_dist = receiver->pos().dist(first_point);
    const vorn::Vector2D first_ball_vel =
        (receive_point - first_point).setLengthVector(first_ball_speed);

    for (const vorn::AbstractPlayerObject* o : M_opponents) {
        const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*o);
        // A goalie threatens with its catchable area, any other opponent with its kickable area.
        const double control_area =
            o->goalie() ? static_cast<double>(SP.catchableArea()) : ptype.kickableArea();
        const vorn::Vector2D opponent_pos = o->inertiaFinalPoint();

        // Opponents farther from the kick point than the receiver plus 1 m are assumed never to
        // meet the ball first.
        if (opponent_pos.dist(first_point) > receiver_dist + 1.0) {
            continue;
        }

        // No earlier step than this lower bound is worth testing, and step 0 is never tested.
        const int min_cycle = FieldAnalyzer::estimate_min_reach_cycle(
            opponent_pos, ptype.realSpeedMax(), first_point, ball_move_angle);

        for (int step = std::max(1, min_cycle); step <= max_step; ++step) {
            const vorn::Vector2D ball_pos =
                vorn::inertia_n_step_point(first_point, first_ball_vel, step, SP.ballDecay());
            const double target_dist = opponent_pos.dist(ball_pos);

            // The ball passes within reach, plus a 0.15 m buffer, of where the opponent will drift
            // to: this counts as cut off without any movement.
            if (target_dist - control_area - CONTROL_AREA_BUF < 0.001) {
                return false;
            }

            double dash_dist = target_dist;
            // After the first cycle the opponent only needs to come within 60% of its reach.
            if (step > 1) {
                dash_dist -= control_area * 0.6;
            }
            if (dash_dist > ptype.realSpeedMax() * step) {
                continue;
            }

            // The dash count gets a 5% distance margin.
            const int n_dash = ptype.cyclesToReachDistance(dash_dist * 1.05);
            if (n_dash > step) {
                continue;
            }

            // With a body direction older than 2 cycles two turns are assumed; otherwise turns are
            // predicted with back dashes allowed.
            int n_turn = 2;
            if (o->bodyCount() <= 2) {
                n_turn = FieldAnalyzer::predict_player_turn_cycle(
                    ptype, o->body(), o->vel().r(), target_dist, (ball_pos - opponent_pos).th(),
                    control_area, true);
            }

            // One extra cycle is added for the kick, and 5 more when the opponent is tackling.
            int n_step = n_dash + n_turn + 1;
            if (o->isTackling()) {
                n_step += 5;
            }
            if (n_step <= step) {
                return false;
            }
        }
    }

    return true;
}

double CrossGenerator::getMinimumAngleWidth(const double& ball_move_dist,
                                            const vorn::AngleDeg& ball_move_angle) const
{
    // Starts at 180, which is also the result when no opponent qualifies.
    double min_angle_diff = 180.0;
    for (const vorn::AbstractPlayerObject* o : M_opponents) {
        // Ghosts and opponents beyond the ball's travel plus 1 m are ignored; current positions
        // are used, not inertia points.
        if (o->isGhost()) continue;
        if (o->pos().dist(M_first_point) > ball_move_dist + 1.0) continue;
        const double diff = ((o->pos() - M_first_point).th() - ball_move_angle).abs();
        min_angle_diff = std::min(min_angle_diff, diff);
    }
    return min_angle_diff;
}
