/*
 * Searches clearing kicks for the agent. generate rebuilds only when the world's update stamp
 * changes, and a new stamp resets the shared count and list. createCourses then sweeps the
 * directions from direction_range and, per direction, first speeds rising by SPEED_STEP. Each pair
 * is scored by predictOpponentsReachStep, which asks predictOpponentReachStep for each opponent.
 * The best course overall and, when it needs several kicks, the best one-kick course are stored as
 * ClearBall actions in M_courses.
 */
#include <src/chain_action/clear_generator.h>

#include <src/chain_action/clear_ball.h>
#include <src/chain_action/field_analyzer.h>

#include <vorn/action/kick_table.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/world_model.h>
#include <vorn/time/msec_timer.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <memory>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

namespace {

// Both the starting opponent step and the first search limit; no course can score above 50 unless
// the ball leaves the pitch.
constexpr int MAX_OPPONENT_STEP = 50;
// Marker offset: 1000 + n means the ball was outside the pitch at cycle n before any opponent
// reached it, and exactly 1000 means not reached within the limit.
constexpr int NOT_REACHED = 1000;

/// One course: the opponent step, first speed, direction and kicks.
struct Course {
    int step = 0;
    double speed = -1.0;
    double dir = 0.0;
    int kicks = 0;
};

// Points exactly on a touch or goal line count as inside.
bool out_of_pitch(const Vector2D& p)
{
    const ServerParam& SP = ServerParam::i();
    return std::fabs(p.x) > SP.pitchHalfLength() || std::fabs(p.y) > SP.pitchHalfWidth();
}

}  // namespace

ClearGenerator::ClearGenerator()
    : M_update_stamp(),
      M_total_count(0)
{
    M_courses.reserve(360);
}

ClearGenerator& ClearGenerator::instance()
{
    static ClearGenerator s_instance;
    return s_instance;
}

void ClearGenerator::clear()
{
    M_total_count = 0;
    M_courses.clear();
}

double ClearGenerator::min_first_speed()
{
    // Computed at the first call only, so later changes to the server parameters are not seen. For
    // example, a player speed max of 1.05 and a ball speed max of 3.0 give min(1.55, 1.5) = 1.5.
    static const double s_speed = std::min(ServerParam::i().defaultPlayerSpeedMax() + 0.5,
                                           ServerParam::i().ballSpeedMax() - 1.5);
    return s_speed;
}

void ClearGenerator::generate(const vorn::WorldModel& wm)
{
    // A second call at the same stamp keeps the earlier list, so every caller in one cycle sees
    // the same candidates.
    if (M_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    M_update_stamp = vorn::UpdateStamp(wm);
    clear();

    const vorn::GameMode::Type mode = wm.gameMode().type();
    if (!wm.self().isKickable() || wm.self().isFrozen() || wm.time().stopped() > 0
        || mode == vorn::GameMode::KickOff_ || mode == vorn::GameMode::CornerKick_
        || wm.gameMode().isPenaltyKickMode()) {
        return;
    }

    // Timed only for the profile log line below.
    const vorn::MSecTimer timer;
    createCourses(wm);
    dlog.addText(Logger::CLEAR, "ClearGenerator: PROFILE size=%d elapsed %.3f [ms]",
                 M_total_count, timer.elapsedReal());
}

void ClearGenerator::direction_range(const Vector2D& ball_pos, double* min_dir, double* max_dir,
                                     double* dir_step)
{
    // The bounds are the angles from the ball to our two corners, clamped to ±110. With the ball
    // at (0, 0) on a 105 x 68 pitch the corner angles are about ±147, so the range is -110..110
    // with a step of 220/90 ≈ 2.44, which gives 91 directions. Near our goal line the corner
    // angles are tighter than 110 and win.
    const ServerParam& SP = ServerParam::i();
    *min_dir = std::max(
        -110.0, (Vector2D(-SP.pitchHalfLength(), -SP.pitchHalfWidth()) - ball_pos).th().degree());
    *max_dir = std::min(
        110.0, (Vector2D(-SP.pitchHalfLength(), SP.pitchHalfWidth()) - ball_pos).th().degree());
    *dir_step = std::max(1.0, (*max_dir - *min_dir) / 90.0);
}

void ClearGenerator::createCourses(const vorn::WorldModel& wm)
{
    const ServerParam& SP = ServerParam::i();
    const double min_speed = min_first_speed();
    const Vector2D ball_pos = wm.ball().pos();
    const bool play_on = wm.gameMode().type() == vorn::GameMode::PlayOn;

    double min_dir = 0.0;
    double max_dir = 0.0;
    double dir_step = 1.0;
    direction_range(ball_pos, &min_dir, &max_dir, &dir_step);

    Course best;
    Course best_one_kick;

    // The 0.001 tolerance keeps max_dir itself in the sweep despite rounding in the accumulated
    // steps.
    for (double dir = min_dir; dir < max_dir + 0.001; dir += dir_step) {
        const AngleDeg angle(dir);
        const Vector2D max_vel = vorn::KickTable::calc_max_velocity(angle, wm.self().kickRate(),
                                                                   wm.ball().vel());
        double speed = max_vel.r();
        int kicks = 1;
        // Below the minimum, the first try is the minimum speed itself, counted as two kicks.
        if (speed < min_speed) {
            // One kick cannot give the smallest speed worth trying.
            speed = min_speed;
            kicks = 2;
        }

        // Backs off one step so the first loop pass tries the starting speed unchanged.
        speed -= SPEED_STEP;
        bool last_speed = false;
        while (!last_speed) {
            ++M_total_count;
            speed += SPEED_STEP;
            // The speed that reaches or passes the maximum is clamped to it and tried as the last
            // one of this direction.
            if (!(speed <= SP.ballSpeedMax())) {  // NaN too: one try, then stop
                speed = SP.ballSpeedMax();
                last_speed = true;
            }

            const int step = predictOpponentsReachStep(wm, ball_pos, speed, angle);
            // Strict comparison: on a tie the earlier, slower or more clockwise try is kept. best
            // starts at step 0 with speed -1, so a course is recorded only when some step exceeds
            // 0.
            if (step > best.step) {
                best = Course{ step, speed, dir, kicks };
            }
            if (kicks == 1 && step > best_one_kick.step) {
                best_one_kick = Course{ step, speed, dir, kicks };
            }

            dlog.addText(Logger::CLEAR,
                         "ClearGenerator: %d dir=%.1f speed=%.2f kicks=%d opponent step=%d",
                         M_total_count, dir, speed, kicks, step);

            if (!play_on) {
                // Outside play-on only the first speed of each direction is tried.
                break;
            }
            // The kick count for the next, faster speed is set from this speed: 2, or 3 once this
            // speed is above 2.5.
            kicks = (speed > 2.5 ? 3 : 2);
        }
    }

    const int unum = wm.self().unum();
    const auto append = [&](const Course& course, const int kicks, const char* label) {
        // The target is where the ball is after course.step cycles under ball decay. For an
        // out-of-pitch course the step exceeds 1000, so the target is close to where the rolling
        // ball would stop, and the duration carries that value.
        const Vector2D target = ball_pos
            + Vector2D::polar2vector(
                vorn::inertia_n_step_distance(course.speed, course.step, SP.ballDecay()),
                AngleDeg(course.dir));
        dlog.addText(Logger::CLEAR,
                     "ClearGenerator: %s target=(%.2f %.2f) speed=%.2f dir=%.1f step=%d kicks=%d",
                     label, target.x, target.y, course.speed, course.dir, course.step, kicks);
        dlog.addLine(Logger::CLEAR, ball_pos, target, "#ff0000");
        dlog.addRect(Logger::CLEAR, target.x - 0.1, target.y - 0.1, 0.2, 0.2, "#ff0000");
        auto action = std::make_shared<vorn::ClearBall>(unum, target, course.speed, course.step,
                                                        kicks, label);
        // Both candidates get the total number of tries as their index.
        action->setIndex(M_total_count);
        M_courses.push_back(action);
    };

    // Speed -1 means no try scored above step 0, and then the list stays empty.
    if (best.speed > 0.0) {
        append(best, best.kicks, "clearN");
        // The one-kick alternative is added only when the best course needs two or more kicks; it
        // is then labelled with one kick.
        if (best.kicks >= 2 && best_one_kick.speed > 0.0) {
            append(best_one_kick, 1, "clear1");
        }
    }
}

int ClearGenerator::predictOpponentsReachStep(const vorn::WorldModel& wm,
                                              const Vector2D& first_ball_pos,
                                              const double& first_speed, const AngleDeg& dir)
{
    const Vector2D first_ball_vel = Vector2D::polar2vector(first_speed, dir);

    // min_step also serves as the limit for each next opponent, so later opponents are searched
    // only up to the earliest step found so far.
    int min_step = MAX_OPPONENT_STEP;
    int exit_step = -1;
    for (const vorn::AbstractPlayerObject* opponent : wm.theirPlayers()) {
        if (!opponent) {
            continue;
        }
        const int step = predictOpponentReachStep(*opponent, first_ball_pos, first_ball_vel, dir,
                                                  min_step);
        // Trace: opponent A finds the ball out at cycle 20 and returns 1020, giving exit 20 and
        // min 20. Opponent B reaches it at 15, which resets exit, so the result is 15. If B had
        // returned 1000 instead, nothing would change and the result would be 1020.
        if (step > NOT_REACHED) {
            // The ball leaves the pitch before this opponent gets it.
            exit_step = step - NOT_REACHED;
            if (exit_step < min_step) {
                min_step = exit_step;
            }
        } else if (step < min_step) {
            exit_step = -1;
            min_step = step;
        }
    }

    // No opponents leave min_step at 50 and exit at -1, so the result is 50.
    return exit_step > 0 ? exit_step + NOT_REACHED : min_step;
}

int ClearGenerator::predictOpponentReachStep(const vorn::AbstractPlayerObject& opponent,
                                             const Vector2D& first_ball_pos,
                                             const Vector2D& first_ball_vel,
                                             const AngleDeg& dir, const int limit)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::PlayerType& type = FieldAnalyzer::player_type_of(opponent);
    const double kickable_area = type.kickableArea();

    // A lower bound on the cycle from the opponent's distance and maximum speed; a negative
    // estimate is replaced by 10.
    int min_cycle = FieldAnalyzer::estimate_min_reach_cycle(opponent.pos(), type.realSpeedMax(),
                                                            first_ball_pos, dir);
    if (min_cycle < 0) {
        min_cycle = 10;
    }

    for (int cycle = min_cycle; cycle <= limit; ++cycle) {
        const Vector2D ball_pos = vorn::inertia_n_step_point(first_ball_pos, first_ball_vel,
                                                             cycle, SP.ballDecay());
        if (out_of_pitch(ball_pos)) {
            dlog.addText(Logger::CLEAR,
                         "ClearGenerator: opponent %d (%.1f %.1f): ball out at cycle %d",
                         opponent.unum(), opponent.pos().x, opponent.pos().y, cycle);
            return cycle + NOT_REACHED;
        }

        const Vector2D inertia_pos = opponent.inertiaPoint(cycle);
        const double target_dist = inertia_pos.dist(ball_pos);
        // Kickable with a margin of 0.15 beyond the kickable area, with a tolerance of 0.001.
        if (target_dist - kickable_area - 0.15 < 0.001) {
            dlog.addText(Logger::CLEAR,
                         "ClearGenerator: opponent %d (%.1f %.1f): kickable at cycle %d",
                         opponent.unum(), opponent.pos().x, opponent.pos().y, cycle);
            return cycle;
        }

        // From cycle 2 on, the opponent only needs to get within kickable area + 0.5 of the ball.
        const double dash_dist = cycle <= 1 ? target_dist : target_dist - kickable_area - 0.5;
        // Quick reject: even running at full speed every cycle would not cover the distance.
        if (dash_dist > type.realSpeedMax() * cycle) {
            continue;
        }

        const int n_dash = type.cyclesToReachDistance(dash_dist);
        if (n_dash > cycle) {
            continue;
        }

        int n_turn = 0;
        // Turns are counted only when the body direction was seen within the last cycle; otherwise
        // no turn is assumed.
        if (opponent.bodyCount() <= 1) {
            n_turn = FieldAnalyzer::predict_player_turn_cycle(
                type, opponent.body(), opponent.vel().r(), target_dist,
                (ball_pos - inertia_pos).th(), kickable_area, true);
        }

        // Turning costs the turns plus one extra cycle. Example: 1 turn and 6 dashes give 8.
        int n_step = n_turn == 0 ? n_dash : n_turn + n_dash + 1;
        // A tackling opponent is charged 5 more cycles.
        if (opponent.isTackling()) {
            n_step += 5;
        }
        // Older position data lets the opponent arrive earlier, by up to 3 cycles: with 8 steps
        // and a position count of 2 it needs 6, so it reaches at any cycle of 6 or more.
        n_step -= std::min(3, opponent.posCount());

        if (n_step <= cycle) {
            dlog.addText(Logger::CLEAR,
                         "ClearGenerator: opponent %d (%.1f %.1f): reaches at cycle %d",
                         opponent.unum(), opponent.pos().x, opponent.pos().y, cycle);
            return cycle;
        }
    }

    dlog.addText(Logger::CLEAR, "ClearGenerator: opponent %d (%.1f %.1f): not reached",
                 opponent.unum(), opponent.pos().x, opponent.pos().y);
    return NOT_REACHED;
}
