/*
 * Finds the shots on the opponent goal for the current cycle, recomputing them only when the world
 * update changes. generate() fixes the ball's start point and spreads 25 targets across the
 * narrowed goal mouth. For each target, createShoot() raises the first ball speed in 0.3 steps
 * until a stored shot clears every opponent or the speed cap has been tried. Each candidate speed
 * runs maybeGoalieCatch() and opponentCanReach(), which step the ball cycle by cycle against each
 * opponent's reach. evaluateCourses() then scores the surviving courses; M_first_ball_pos and
 * M_total_count are shared by all of these steps and reset by clear().
 */
#include <src/chain_action/shoot_generator.h>

#include <src/chain_action/field_analyzer.h>

#include <vorn/action/kick_table.h>
#include <vorn/common/game_time.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_object.h>
#include <vorn/player/update_stamp.h>
#include <vorn/player/world_model.h>
#include <vorn/time/timer.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/game_mode.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

// Every course starts optimistic, with both never-reach flags true and three kick steps. The reach
// checks clear the flags, and createShoot() lowers kick_step_ to 1 when one kick gives the speed.
ShootGenerator::Course::Course(int index, const vorn::Vector2D& target_point,
                               const double& first_ball_speed,
                               const vorn::AngleDeg& ball_move_angle,
                               const double& ball_move_dist, int ball_reach_step)
    : index_(index),
      target_point_(target_point),
      first_ball_vel_(vorn::Vector2D::from_polar(first_ball_speed, ball_move_angle)),
      first_ball_speed_(first_ball_speed),
      ball_move_angle_(ball_move_angle),
      ball_move_dist_(ball_move_dist),
      ball_reach_step_(ball_reach_step),
      goalie_never_reach_(true),
      opponent_never_reach_(true),
      kick_step_(3),
      score_(0.0)
{
}

ShootGenerator::ShootGenerator()
    : M_total_count(0),
      M_first_ball_pos(0.0, 0.0)
{
    M_courses.reserve(32);
    clear();
}

ShootGenerator& ShootGenerator::instance()
{
    // A function-local static, built on the first call and then shared by every caller for the
    // rest of the process.
    static ShootGenerator s_instance;
    return s_instance;
}

void ShootGenerator::clear()
{
    M_total_count = 0;
    M_courses.clear();
}

const ShootGenerator::Cont& ShootGenerator::courses(const vorn::WorldModel& wm)
{
    generate(wm);
    return M_courses;
}

const ShootGenerator::Course* ShootGenerator::best(const Cont& list)
{
    if (list.empty()) {
        return nullptr;
    }
    // ScoreCmp is a greater-than test, so min_element with it returns the highest score.
    return &*std::min_element(list.begin(), list.end(), ScoreCmp());
}

void ShootGenerator::generate(const vorn::WorldModel& wm)
{
    // A static rather than a member. A matching stamp means this world state was already
    // processed, so the cached M_courses are returned unchanged.
    static vorn::UpdateStamp s_update_stamp;

    if (s_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    s_update_stamp = vorn::UpdateStamp(wm);
    // Clearing before the early returns makes a cycle with no possible shot yield an empty list
    // instead of the previous cycle's shots.
    clear();

    const vorn::GameMode::Type mode = wm.gameMode().type();
    // Shots are only built when the player can kick now or reach the ball within one cycle. They
    // are not built while the clock is stopped or in kick-off and indirect free kick modes.
    if ((!wm.self().isKickable() && wm.interceptTable().selfReachCycle() > 1)
        || wm.time().stopped() > 0 || mode == vorn::GameMode::KickOff_
        || mode == vorn::GameMode::IndFreeKick_) {
        return;
    }

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // Squared distances avoid a square root: the player must be within 30 m of the goal centre.
    if (wm.self().pos().dist2(SP.theirTeamGoalPos()) > std::pow(30.0, 2)) {
        return;
    }

    const vorn::Timer timer;

    // When the ball is not yet kickable, the reach takes one cycle, so the ball is taken at its
    // next position (pos + vel, without decay).
    M_first_ball_pos = wm.self().isKickable() ? wm.ball().pos() : wm.ball().pos() + wm.ball().vel();

    vorn::Vector2D goal_l(SP.pitchHalfLength(), -SP.goalHalfWidth());
    vorn::Vector2D goal_r(SP.pitchHalfLength(), +SP.goalHalfWidth());
    // Each post is pulled inward by 0.042 per metre of distance plus 0.6, capped at 1.5. Example:
    // a ball 10 m from the post gives a margin of 1.02; from about 21.4 m on, the cap of 1.5
    // applies.
    goal_l.y += std::min(1.5, 0.042 * goal_l.dist(M_first_ball_pos) + 0.6);
    goal_r.y -= std::min(1.5, 0.042 * goal_r.dist(M_first_ball_pos) + 0.6);

    // When the player stands within 1 m of the goal line and inside the goal width, the target
    // line moves to 1.5 m beyond the player. This keeps the targets ahead of a goal line that may
    // be level with or behind the player.
    if (wm.self().pos().x > SP.pitchHalfLength() - 1.0
        && wm.self().pos().absY() < SP.goalHalfWidth()) {
        goal_l.x = wm.self().pos().x + 1.5;
        goal_r.x = wm.self().pos().x + 1.5;
    }

    const int DIST_DIVS = 25;
    // 25 points include both ends, so there are 24 gaps. Example: a 10 m wide mouth gives a step
    // of about 0.417 m.
    const double y_step = std::fabs(goal_l.y - goal_r.y) / (DIST_DIVS - 1);
    for (int i = 0; i < DIST_DIVS; ++i) {
        // The counter doubles as the course index. It grows once per target here and once per
        // stored but not fully clear course in createShoot().
        ++M_total_count;
        createShoot(wm, vorn::Vector2D(goal_l.x, goal_l.y + y_step * i));
    }

    evaluateCourses(wm);

    vorn::dlog.addText(vorn::Logger::SHOOT,
                       "chain_action/shoot_generator: PROFILE %d/%d. elapsed=%.3f [ms]",
                       static_cast<int>(M_courses.size()), DIST_DIVS,
                       timer.elapsedReal(vorn::Timer::MSec));
}

void ShootGenerator::createShoot(const vorn::WorldModel& wm, const vorn::Vector2D& target_point)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    const vorn::AngleDeg ball_move_angle = (target_point - M_first_ball_pos).th();

    const vorn::PlayerObject* goalie = wm.getOpponentGoalie();
    // The target is skipped when the goalie was last seen 6 to 29 cycles ago and the shot
    // direction itself was last looked at more than 3 cycles ago.
    if (goalie && 5 < goalie->posCount() && goalie->posCount() < 30
        && wm.dirCount(ball_move_angle) > 3) {
        return;
    }

    const vorn::GameMode::Type mode = wm.gameMode().type();
    // The speed cap is the full ball speed in play-on and penalty kicks. In other modes it is one
    // kick at maximum power through the current kick rate.
    const double max_speed = (mode == vorn::GameMode::PlayOn || wm.gameMode().isPenaltyKickMode())
                                 ? static_cast<double>(SP.ballSpeedMax())
                                 : wm.self().kickRate() * SP.maxPower();

    const double ball_move_dist = M_first_ball_pos.dist(target_point);

    // When the ball is kickable, this is the largest velocity one kick gives along the shot line
    // from the ball's current velocity. Otherwise a token 0.1 is used, so one-kick shots are
    // effectively ruled out.
    const vorn::Vector2D max_one_step_vel =
        wm.self().isKickable()
            ? vorn::KickTable::calc_max_velocity(ball_move_angle, wm.self().kickRate(),
                                                 wm.ball().vel())
            : (target_point - M_first_ball_pos).setLengthVector(0.1);
    const double max_one_step_speed = max_one_step_vel.r();

    // The speed that would carry the ball the distance plus 5 m in an endless geometric series is
    // v = (d + 5)(1 - decay). It is raised to at least the one-kick speed and at least 1.5.
    // Example: with d = 15 and decay 0.94, 20 × 0.06 = 1.2 is lifted to 1.5.
    double first_ball_speed = std::max((ball_move_dist + 5.0) * (1.0 - SP.ballDecay()),
                                       std::max(max_one_step_speed, 1.5));

    bool over_max = false;
    while (!over_max) {
        // Once the next speed would pass the cap, it is clamped to the cap and tried a final time,
        // so the cap itself is always tested.
        if (!(first_ball_speed <= max_speed - 0.001)) {  // NaN too: one try, then stop
            over_max = true;
            first_ball_speed = max_speed;
        }

        if (createShoot(wm, target_point, first_ball_speed, ball_move_angle, ball_move_dist)) {
            Course& course = M_courses.back();
            if (max_one_step_speed + 0.001 >= first_ball_speed) {
                course.kick_step_ = 1;
            }
            // The first course that clears both the goalie and all others ends this target, and
            // faster speeds are not tried. A course only flagged as maybe reached is kept, and the
            // search goes on.
            if (course.goalie_never_reach_ && course.opponent_never_reach_) {
                return;
            }
            // Gives the next course stored for this target its own index.
            ++M_total_count;
        }

        first_ball_speed += 0.3;
    }
}

bool ShootGenerator::createShoot(const vorn::WorldModel& wm, const vorn::Vector2D& target_point,
                                 const double& first_ball_speed,
                                 const vorn::AngleDeg& ball_move_angle,
                                 const double& ball_move_dist)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    const double reach_length =
        vorn::calc_length_geom_series(first_ball_speed, ball_move_dist, SP.ballDecay());
    if (!(reach_length >= 0.0)) {
        // The ball stops short of the target (a set-play kick capped below the needed speed),
        // or the distance is not a number: no shot, rather than one taken as arriving at once.
        return false;
    }
    // The step count is rounded up and clamped into an int range.
    const int ball_reach_step = vorn::clamp_to_int(std::ceil(reach_length), 0, 1000000, 1000000);

    Course course(M_total_count, target_point, first_ball_speed, ball_move_angle, ball_move_dist,
                  ball_reach_step);

    // A ball arriving within one step skips the opponent checks entirely and is stored with a
    // reach step of 1, which also covers 0.
    if (ball_reach_step <= 1) {
        course.ball_reach_step_ = 1;
        M_courses.push_back(course);
        return true;
    }

    // Opponents are ignored when tackling, when more than 30 m behind the penalty line, when
    // outside the penalty area's width, or when more than 90° off the shot line as seen from the
    // player (not from the ball).
    const double min_opponent_x = SP.theirPenaltyAreaLineX() - 30.0;
    for (const vorn::PlayerObject* o : wm.opponentsFromSelf()) {
        if (o->isTackling()) continue;
        if (o->pos().x < min_opponent_x) continue;
        if (o->pos().absY() > SP.penaltyAreaHalfWidth()) continue;
        if ((ball_move_angle - o->angleFromSelf()).abs() > 90.0) continue;

        // The goalie is always checked, however stale. Other opponents are only checked when seen
        // within 10 cycles, or within 5 cycles if ghosts.
        if (o->goalie()) {
            if (maybeGoalieCatch(o, course)) {
                return false;
            }
            continue;
        }

        if (o->posCount() > 10) continue;
        if (o->isGhost() && o->posCount() > 5) continue;

        // Any sure reach drops the whole course at this speed, and createShoot() then tries a
        // faster one.
        if (opponentCanReach(o, course)) {
            return false;
        }
    }

    M_courses.push_back(course);
    return true;
}

bool ShootGenerator::maybeGoalieCatch(const vorn::PlayerObject* goalie, Course& course)
{
    // Built once from server parameters on the first call. It spans from the penalty line and
    // covers the full penalty width centred on y = 0.
    static const vorn::Rect2D penalty_area(
        vorn::Vector2D(vorn::ServerParam::i().theirPenaltyAreaLineX(),
                       -vorn::ServerParam::i().penaltyAreaHalfWidth()),
        vorn::Size2D(vorn::ServerParam::i().penaltyAreaLength(),
                     vorn::ServerParam::i().penaltyAreaWidth()));
    static const double CONTROL_AREA_BUF = 0.15;

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*goalie);

    const int min_cycle = FieldAnalyzer::estimate_min_reach_cycle(
        goalie->pos(), ptype.realSpeedMax(), M_first_ball_pos, course.ball_move_angle_);
    // A negative estimate is taken to mean the goalie cannot reach the line, so there is no catch.
    if (min_cycle < 0) {
        return false;
    }

    const double goalie_speed = goalie->vel().r();
    // 2% of the observed distance is treated as seeing noise. Inside the penalty area it is
    // subtracted, making the goalie look closer; at 15 m this is 0.3 m.
    const double seen_dist_noise = goalie->distFromSelf() * 0.02;

    // The loop checks each cycle before the ball arrives. It stops once the ball is past the goal
    // line.
    for (int cycle = min_cycle; cycle < course.ball_reach_step_; ++cycle) {
        const vorn::Vector2D ball_pos = vorn::inertia_n_step_point(
            M_first_ball_pos, course.first_ball_vel_, cycle, SP.ballDecay());
        if (ball_pos.x > SP.pitchHalfLength()) {
            break;
        }

        const bool in_penalty_area = penalty_area.contains(ball_pos);
        // Inside the penalty area the goalie can catch, so the larger catchable area applies;
        // outside, only the kickable area applies.
        const double control_area =
            in_penalty_area ? static_cast<double>(SP.catchableArea()) : ptype.kickableArea();

        const vorn::Vector2D inertia_pos = goalie->inertiaPoint(cycle);
        double target_dist = inertia_pos.dist(ball_pos);
        if (in_penalty_area) {
            target_dist -= seen_dist_noise;
        }

        if (target_dist - control_area - CONTROL_AREA_BUF < 0.001) {
            return true;
        }

        // After the first cycle the goalie only needs to reach the edge of 90% of its control
        // area. The 0.999 factor keeps a borderline distance from rounding up to an extra dash.
        double dash_dist = target_dist;
        if (cycle > 1) {
            dash_dist -= control_area * 0.9;
            dash_dist *= 0.999;
        }

        const int n_dash = ptype.cyclesToReachDistance(dash_dist);
        // Even with its position age added, the goalie cannot cover the distance by this cycle, so
        // the loop tries a later ball position.
        if (goalie->posCount() + cycle < n_dash) {
            continue;
        }

        int n_turn = 0;
        // Turns are predicted only when the body direction was seen within a cycle; otherwise no
        // turn is assumed. A turn costs one more cycle in n_step.
        if (goalie->bodyCount() <= 1) {
            n_turn = FieldAnalyzer::predict_player_turn_cycle(
                ptype, goalie->body(), goalie_speed, target_dist, (ball_pos - inertia_pos).th(),
                control_area + 0.1, true);
        }
        const int n_step = (n_turn == 0) ? n_dash : n_turn + n_dash + 1;

        // Inside the area the goalie gets up to 5 cycles of bonus from its position age. Outside,
        // the formula gives -1 for an age of 0 or 1 and 0 otherwise, so a freshly seen goalie
        // needs one extra step.
        int bonus_step = 0;
        if (in_penalty_area) {
            bonus_step = std::min(std::max(goalie->posCount(), 0), 5);
        } else {
            bonus_step = std::min(std::max(goalie->posCount() - 1, 0), 1) - 1;
        }

        if (cycle + bonus_step >= n_step) {
            return true;
        }

        // A near miss within one more cycle plus the position age keeps the course but marks the
        // goalie as possibly reaching it.
        if (in_penalty_area && goalie->posCount() + cycle + 1 >= n_step) {
            course.goalie_never_reach_ = false;
        }
    }

    return false;
}

bool ShootGenerator::opponentCanReach(const vorn::PlayerObject* opponent, Course& course)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::PlayerType& ptype = FieldAnalyzer::player_type_of(*opponent);
    // Ordinary opponents only use the kickable area; they never get the catch area.
    const double control_area = ptype.kickableArea();

    const int min_cycle = FieldAnalyzer::estimate_min_reach_cycle(
        opponent->pos(), ptype.realSpeedMax(), M_first_ball_pos, course.ball_move_angle_);
    if (min_cycle < 0) {
        return false;
    }

    const double opponent_speed = opponent->vel().r();
    bool maybe_reach = false;

    for (int cycle = min_cycle; cycle < course.ball_reach_step_; ++cycle) {
        const vorn::Vector2D ball_pos = vorn::inertia_n_step_point(
            M_first_ball_pos, course.first_ball_vel_, cycle, SP.ballDecay());
        const vorn::Vector2D inertia_pos = opponent->inertiaPoint(cycle);
        const double target_dist = inertia_pos.dist(ball_pos);

        if (target_dist - control_area < 0.001) {
            return true;
        }

        double dash_dist = target_dist;
        if (cycle > 1) {
            // After the first cycle the opponent needs only to reach the edge of 80% of its
            // kickable area.
            dash_dist -= control_area * 0.8;
        }
        const int n_dash = ptype.cyclesToReachDistance(dash_dist);
        if (opponent->posCount() + cycle < n_dash) {
            continue;
        }

        // One turn is assumed unless the body direction was seen this very cycle, in which case it
        // is predicted.
        int n_turn = 1;
        if (opponent->bodyCount() <= 0) {
            n_turn = FieldAnalyzer::predict_player_turn_cycle(
                ptype, opponent->body(), opponent_speed, target_dist,
                (ball_pos - inertia_pos).th(), control_area, true);
        }
        const int n_step = (n_turn == 0) ? n_dash : n_turn + n_dash + 1;

        // The bonus is 0 or 1. Example: with a position age of 0, the opponent must manage n_step
        // by cycle n_step + 1; with any age of 1 or more, by cycle n_step.
        const int bonus_step = std::min(std::max(opponent->posCount(), 0), 1);
        if (cycle + bonus_step - 1 >= n_step) {
            return true;
        }

        if (opponent->posCount() + cycle + 1 >= n_step) {
            maybe_reach = true;
        }
    }

    // The maybe-reach flag is written only after the whole loop and only when no sure reach
    // returned first.
    if (maybe_reach) {
        course.opponent_never_reach_ = false;
    }
    return false;
}

void ShootGenerator::evaluateCourses(const vorn::WorldModel& wm)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // The y penalty applies only to targets more than 8 m from the ball, compared squared. Its
    // width, sigma, is the goal half width minus 1.5.
    const double y_dist_thr2 = std::pow(8.0, 2);
    const double y_sigma2 = std::pow(SP.goalHalfWidth() - 1.5, 2);

    const vorn::PlayerObject* goalie = wm.getOpponentGoalie();
    // The angle is 0 when no goalie is known, but it is then unused because goalie_rate stays 1.
    const vorn::AngleDeg goalie_angle =
        goalie ? (goalie->pos() - M_first_ball_pos).th() : vorn::AngleDeg(0.0);

    for (Course& course : M_courses) {
        double score = 1.0;
        // The base score is 1, plus 50 for a one-kick shot and 100 for each never-reach flag, so
        // the top is 251 before the rates are applied.
        if (course.kick_step_ == 1) score += 50.0;
        if (course.goalie_never_reach_) score += 100.0;
        if (course.opponent_never_reach_) score += 100.0;

        double goalie_rate = 1.0;
        if (goalie) {
            // The rate is 1 minus a Gaussian of the angle between the shot and the goalie. Sigma
            // is 1° when the goalie never reaches and 10° otherwise. Example: 10° off with sigma
            // 10 gives 1 - exp(-0.5) ≈ 0.39; a shot straight at the goalie gives 0.
            const double variance2 = course.goalie_never_reach_ ? 1.0 : std::pow(10.0, 2);
            const double angle_diff = (course.ball_move_angle_ - goalie_angle).abs();
            goalie_rate = 1.0 - std::exp(-std::pow(angle_diff, 2) / (2.0 * variance2));
        }

        double y_rate = 1.0;
        if (course.target_point_.dist2(M_first_ball_pos) > y_dist_thr2) {
            // Targets within 4 m of the centre line keep a rate of 1; beyond that the rate falls
            // off as a Gaussian. Example: with a half width of 7, sigma is 5.5, and y = 6 gives
            // exp(-4/60.5) ≈ 0.94.
            const double y_dist = std::max(0.0, course.target_point_.absY() - 4.0);
            y_rate = std::exp(-std::pow(y_dist, 2) / (2.0 * y_sigma2));
        }

        course.score_ = score * goalie_rate * y_rate;
    }
}
