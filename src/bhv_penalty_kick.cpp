/*
 * Plays both roles of a penalty shootout. execute checks that the mode lies in the penalty range
 * and works out whether we are kicking, whether self is the current taker and whether self is the
 * goalie. It then sends only the taker or our goalie to a mode-specific routine; every other
 * player waits. The taker goes to the ball during setup and kicks once it is kickable. When only
 * one kick is allowed it shoots once; otherwise it shoots through getShootTarget when a reachable
 * post exists, and dribbles when none does. The goalie catches, clears, slide-chases or positions
 * itself through getGoalieMovePos. The dribble's choice of goal side persists across calls in a
 * shared file-scope counter.
 */
#include <src/bhv_penalty_kick.h>

#include <src/bhv_go_to_static_ball.h>

#include <vorn/action/bhv_neck_body_to_ball.h>
#include <vorn/action/body_back_dash.h>
#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_dribble2008.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/action/body_stop_ball.h>
#include <vorn/action/body_stop_dash.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/neck_turn_to_relative.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/penalty_kick_state.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/game_mode.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <iostream>

using vorn::AngleDeg;
using vorn::GameMode;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;

namespace {

// Returns Body_GoToPoint2010's result at full dash power. Callers issue a turn or other action
// only when it returns false.
bool go_to(vorn::PlayerAgent* agent, const Vector2D& point, const double dist_thr)
{
    return vorn::Body_GoToPoint2010(point, dist_thr, ServerParam::i().maxDashPower(), -1.0, 100,
                                    true, 15.0)
        .execute(agent);
}

/// Their goalie's position, or their goal centre when the goalie is not known.
Vector2D goalie_or_goal(const vorn::WorldModel& wm)
{
    const vorn::PlayerObject* goalie = wm.getOpponentGoalie();
    return goalie ? goalie->pos() : ServerParam::i().theirTeamGoalPos();
}

// Covers our penalty area from our goal line, pulled in by 1.0 from each side line and from the
// front line. The goalie only catches a ball inside it.
vorn::Rect2D goalie_catch_area()
{
    const ServerParam& SP = ServerParam::i();
    return vorn::Rect2D(Vector2D(-SP.pitchHalfLength(), -(SP.penaltyAreaHalfWidth() - 1.0)),
                        vorn::Size2D(SP.penaltyAreaLength() - 1.0, SP.penaltyAreaWidth() - 2.0));
}

}  // namespace

bool Bhv_PenaltyKick::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::PenaltyKickState& state = wm.penaltyKickState();
    const GameMode::Type mode = wm.gameMode().type();

    // Relies on the penalty modes being contiguous in GameMode::Type from PenaltySetup_ to
    // PenaltyFoul_. Any other mode gets a message and false.
    if (mode < GameMode::PenaltySetup_ || GameMode::PenaltyFoul_ < mode) {
        std::cerr << "Current playmode is NOT a Penalty Shootout???" << std::endl;
        return false;
    }

    const bool our_kick = state.currentTakerSide() == wm.ourSide();
    const bool taker = state.isKickTaker(wm.ourSide(), wm.self().unum());
    const bool goalie = wm.self().goalie();

    // In each mode only our taker (while we kick) or our goalie (while they kick) acts; everyone
    // else breaks out to the wait routines below.
    switch (mode) {
    case GameMode::PenaltySetup_:
        if (our_kick && taker) {
            return doKickerSetup(agent);
        }
        if (!our_kick && goalie) {
            return doGoalieSetup(agent);
        }
        break;
    case GameMode::PenaltyReady_:
        if (our_kick && taker) {
            return doKickerReady(agent);
        }
        if (!our_kick && goalie) {
            return doGoalieSetup(agent);
        }
        break;
    case GameMode::PenaltyTaken_:
        if (our_kick && taker) {
            return doKicker(agent);
        }
        if (!our_kick && goalie) {
            return doGoalie(agent);
        }
        break;
    case GameMode::PenaltyMiss_:
    case GameMode::PenaltyScore_:
        // When our kick ends, with a miss or a score, our goalie already moves to its setup point
        // for the other side's kick.
        if (our_kick && goalie) {
            return doGoalieSetup(agent);
        }
        break;
    default:
        break;
    }

    return goalie ? doGoalieWait(agent) : doKickerWait(agent);
}

// Lines the waiting players up at x = -2 with 1.5 between uniform numbers: unum 1 stands at y =
// -8.3 and unum 11 at y = 6.7.
Vector2D Bhv_PenaltyKick::get_wait_point(const int unum)
{
    return Vector2D(-2.0, 1.5 * unum - 9.8);
}

bool Bhv_PenaltyKick::doKickerWait(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D wait_point = get_wait_point(wm.self().unum());

    // The 0.7 entry radius is looser than the 0.3 the move stops at. A player that has arrived
    // therefore only moves again after drifting more than 0.7 away.
    if (wm.self().pos().dist(wait_point) < 0.7) {
        vorn::Bhv_NeckBodyToBall(5.0).execute(agent);
    } else {
        go_to(agent, wait_point, 0.3);
        agent->setNeckAction(new vorn::Neck_TurnToRelative(AngleDeg(0.0)));
    }
    return true;
}

bool Bhv_PenaltyKick::doKickerSetup(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // The static-ball approach returns true while it still acts. Once it is done, the kicker turns
    // to their goal and keeps its neck on their goalie, or on the goal.
    if (Bhv_GoToStaticBall(AngleDeg(0.0)).execute(agent)) {
        return true;
    }

    vorn::Body_TurnToPoint(SP.theirTeamGoalPos(), 1).execute(agent);
    agent->setNeckAction(new vorn::Neck_TurnToPoint(goalie_or_goal(wm)));
    return true;
}

bool Bhv_PenaltyKick::doKickerReady(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // A taker whose stamina is more than 10 below max, and whose ready state has run longer than
    // penReadyWait() - 3 cycles, keeps to the setup routine instead of kicking.
    if (wm.self().stamina() < SP.staminaMax() - 10.0
        && wm.time().cycle() - wm.penaltyKickState().time().cycle() > SP.penReadyWait() - 3) {
        return doKickerSetup(agent);
    }
    if (!wm.self().isKickable()) {
        return doKickerSetup(agent);
    }
    return doKicker(agent);
}

bool Bhv_PenaltyKick::doKicker(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    if (!SP.penAllowMultKicks()) {
        // Once the one kick is made the taker issues nothing: a second touch is a foul.
        return doOneKickShoot(agent);
    }

    if (!wm.self().isKickable()) {
        // If the intercept issues nothing, the taker walks to the ball's position with a 0.4
        // threshold.
        if (!vorn::Body_Intercept2009(true).execute(agent)) {
            vorn::Body_GoToPoint2010(wm.ball().pos(), 0.4, SP.maxDashPower(), -1.0, 100, true,
                                     15.0)
                .execute(agent);
        }
        // The neck goes to the ball while the ball's position is not fresh, then to their goalie,
        // and scans only when no goalie is known.
        if (wm.ball().posCount() > 0) {
            agent->setNeckAction(new vorn::Neck_TurnToBall());
        } else if (wm.getOpponentGoalie()) {
            agent->setNeckAction(new vorn::Neck_TurnToPoint(wm.getOpponentGoalie()->pos()));
        } else {
            agent->setNeckAction(new vorn::Neck_ScanField());
        }
        return true;
    }

    if (doShoot(agent)) {
        return true;
    }
    return doDribble(agent);
}

bool Bhv_PenaltyKick::doOneKickShoot(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // The taken mode begins with the taker's kick: a ball slowed down since then must not be
    // kicked again, a second kick is a foul.
    if (!SP.penAllowMultKicks()
        && (wm.ball().vel().r() > 0.3 || wm.gameMode().type() == GameMode::PenaltyTaken_)) {
        vorn::dlog.addText(Logger::TEAM, "bhv_penalty_kick: the kick was made");
        return false;
    }

    if (!wm.self().isKickable()) {
        go_to(agent, wm.ball().pos(), 0.4);
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return true;
    }

    // The kick needs the body within 3 degrees of the ball's direction; otherwise this cycle is
    // spent turning.
    if ((wm.ball().angleFromSelf() - wm.self().body()).abs() > 3.0) {
        vorn::Body_TurnToBall(1).execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToPoint(goalie_or_goal(wm)));
        return true;
    }

    // Without a known goalie the shot goes to the goal centre. With one, it aims 1.0 inside the
    // post at positive y and flips to the negative post when the goalie stands more than 0.5 on
    // the positive side. A central goalie whose body was seen within a cycle and points to
    // positive degrees also flips it. Example: a goalie at y = 2 sends the shot to y =
    // -(goalHalfWidth() - 1).
    Vector2D shot_point = SP.theirTeamGoalPos();
    if (const vorn::PlayerObject* goalie = wm.getOpponentGoalie()) {
        shot_point.assign(SP.pitchHalfLength(), SP.goalHalfWidth() - 1.0);
        if (goalie->pos().absY() > 0.5) {
            if (goalie->pos().y > 0.0) {
                shot_point.y *= -1.0;
            }
        } else if (goalie->bodyCount() <= 1 && goalie->body().degree() > 0.0) {
            shot_point.y *= -1.0;
        }
    }
    vorn::dlog.addText(Logger::TEAM, "bhv_penalty_kick: one kick shot to (%.1f %.1f)",
                       shot_point.x, shot_point.y);
    vorn::Body_KickOneStep(shot_point, SP.ballSpeedMax(), false).execute(agent);
    return true;
}

bool Bhv_PenaltyKick::doShoot(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const long spent = wm.time().cycle() - wm.penaltyKickState().time().cycle();

    // Once more than penTakenWait() - 25 cycles have passed since the penalty state's time, the
    // taker stops dribbling and shoots at once.
    if (spent > SP.penTakenWait() - 25) {
        vorn::dlog.addText(Logger::TEAM, "bhv_penalty_kick: state time %ld, spent %ld, shoot now",
                           wm.penaltyKickState().time().cycle(), spent);
        return doOneKickShoot(agent);
    }

    Vector2D target;
    double speed = 0.0;
    if (!getShootTarget(agent, &target, &speed)) {
        return false;
    }
    // Kicks in up to 2 steps and accepts a first speed down to 96% of the one asked for.
    vorn::Body_SmartKick(target, speed, speed * 0.96, 2).execute(agent);
    agent->setNeckAction(new vorn::Neck_TurnToPoint(target));
    return true;
}

bool Bhv_PenaltyKick::getShootTarget(const vorn::PlayerAgent* agent, Vector2D* point,
                                     double* first_speed)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const Vector2D& ball = wm.ball().pos();

    // Beyond 35 from their goal centre no target is given, so doKicker falls back to the dribble.
    if (SP.theirTeamGoalPos().dist2(ball) > 35.0 * 35.0) {
        return false;
    }

    const vorn::PlayerObject* goalie = wm.getOpponentGoalie();
    if (!goalie) {
        if (point) {
            *point = SP.theirTeamGoalPos();
        }
        if (first_speed) {
            *first_speed = SP.ballSpeedMax();
        }
        return true;
    }

    // The margin inside each post grows as the kicker is farther from the goal line in x, from 1.0
    // up to 3.0. A gap d gives 1 + min(2, 0.1d): d = 5 gives 1.5, and any d of 20 or more gives
    // 3.0.
    const double post_buf
        = 1.0 + std::min(2.0, 0.1 * (SP.pitchHalfLength() - wm.self().pos().absX()));
    const Vector2D candidates[2] = {
        Vector2D(SP.pitchHalfLength(), -(SP.goalHalfWidth() - post_buf)),
        Vector2D(SP.pitchHalfLength(), SP.goalHalfWidth() - post_buf),
    };

    // The goalie's position age, capped at 5, plus its catch reach and 0.2, is added to the
    // distance it is taken to cover.
    const double reach_margin = std::min(5, goalie->posCount()) + SP.catchAreaLength() + 0.2;
    const Vector2D goalie_next = goalie->pos() + goalie->vel();

    double best_speed = SP.ballSpeedMax() + 1.0;
    int best = -1;
    for (int i = 0; i < 2; ++i) {
        const AngleDeg dir = (candidates[i] - ball).th();
        // A ball at speed v travels at most v / (1 - decay) in all, so the start speed is one
        // whose full travel equals the distance plus 5, with 1.2 as a floor. Speeds then rise in
        // steps of 0.4.
        double speed = std::max(1.2, (ball.dist(candidates[i]) + 5.0) * (1.0 - SP.ballDecay()));
        while (true) {
            bool last = false;
            if (!(speed <= SP.ballSpeedMax())) {  // a speed that is not a number is the last
                speed = SP.ballSpeedMax();
                last = true;
            }

            Vector2D ball_pos = ball;
            Vector2D ball_vel = Vector2D::polar2vector(speed, dir);
            // A ball that stops short is met once n has grown past the goalie's distance;
            // a goalie not at a finite place never is, so the count ends the loop.
            constexpr int MAX_BALL_STEPS = 1000;
            bool reached = false;
            int n = 0;
            // The ball is stepped with decay until it passes the goal line. At step n the goalie
            // counts as reaching it once the ball is within n + reach_margin of the goalie's next
            // position, so the goalie is taken to cover one unit per cycle.
            while (ball_pos.absX() < SP.pitchHalfLength() && n < MAX_BALL_STEPS) {
                if (ball_pos.dist(goalie_next) < n + reach_margin) {
                    reached = true;
                    break;
                }
                ball_pos += ball_vel;
                ball_vel *= SP.ballDecay();
                ++n;
            }

            // The first speed that beats the goalie is the lowest one for this post; the lower of
            // the two posts wins. A post that is reached even at ballSpeedMax() is never recorded.
            if (!reached) {
                if (speed < best_speed) {
                    best_speed = speed;
                    best = i;
                }
                break;
            }
            if (last) {
                break;
            }
            speed += 0.4;
        }
    }

    // best_speed keeps its start value of ballSpeedMax() + 1 when neither post can beat the
    // goalie, so that case returns false.
    if (best < 0 || best_speed > SP.ballSpeedMax()) {
        return false;
    }
    if (point) {
        *point = candidates[best];
    }
    if (first_speed) {
        *first_speed = best_speed;
    }
    return true;
}

// The magnitude counts down toward zero and flips sign at ±1 with a fresh 20: 20, 19, …, 1, then
// -20, …, -1, then 20 again. An input of 0 gives 1.
int Bhv_PenaltyKick::next_side_count(const int count)
{
    static const int CONTINUAL_COUNT = 20;
    if (count == 1) {
        return -CONTINUAL_COUNT;
    }
    if (count == -1) {
        return CONTINUAL_COUNT;
    }
    if (count > 0) {
        return count - 1;
    }
    return count + 1;
}

namespace {

// How long the dribble keeps to its side of the goal, shared by every instance.
int S_target_continual_count = 20;

}  // namespace

void Bhv_PenaltyKick::resetSharedState()
{
    // Restores the start value, so the dribble begins with a positive count.
    S_target_continual_count = 20;
}

// The target defaults to their goal centre, with up to 6 dashes. The goalie's distance is reduced
// by its position age, capped at 5. With no goalie known, the distance and its x both count as
// 200, so only the kicker's own x can trigger the side run.
bool Bhv_PenaltyKick::doDribble(vorn::PlayerAgent* agent)
{

    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();
    const vorn::PlayerObject* goalie = wm.getOpponentGoalie();

    const Vector2D goal_c = SP.theirTeamGoalPos();
    const double penalty_x = SP.pitchHalfLength() - SP.penaltyAreaLength();
    const double goalie_dist
        = goalie ? self.pos().dist(goalie->pos()) - std::min(5, goalie->posCount()) : 200.0;
    const double goalie_abs_x = goalie ? goalie->pos().absX() : 200.0;
    const double side_y = SP.goalHalfWidth() + 4.0;

    Vector2D target = goal_c;
    int dash_count = 6;

    // Near the penalty area, or with the goalie within 10, and while the kicker is still short of
    // the goalie in x, the kicker runs to a side just past the goalie. The side counter only
    // advances while the goalie is within 4.
    if ((self.pos().absX() >= penalty_x - 3.0 || goalie_dist <= 10.0)
        && self.pos().absX() < goalie_abs_x) {
        if (goalie_dist < 4.0) {
            S_target_continual_count = next_side_count(S_target_continual_count);
        }
        if (S_target_continual_count > 0) {
            // A positive count aims at -side_y, switching to +side_y once y is below -side_y + 2.
            // A negative count mirrors this, aiming at +side_y until y is above side_y - 2.
            target.y = self.pos().y < 2.0 - side_y ? side_y : -side_y;
        } else {
            target.y = self.pos().y > side_y - 2.0 ? -side_y : side_y;
        }
        // The target x sits 1.0 past the goalie, kept between 2.0 before the penalty line and 4.0
        // before the goal line.
        target.x = std::clamp(goalie_abs_x + 1.0, penalty_x - 2.0, SP.pitchHalfLength() - 4.0);
        // The dashes per dribble follow 0.8 × distance / max speed, rounded down and kept within 1
        // to 6. A quotient of 3.7 gives 3 dashes.
        dash_count = vorn::clamp_to_int(
            std::floor(0.8 * self.pos().dist(target) / SP.defaultPlayerSpeedMax()), 1, 6, 1);
    }

    // Within 5 of the goalie, a target less than 80 degrees from the goalie's direction is
    // replaced by a point 10 away at the goalie's direction plus or minus 55 degrees. The sign
    // depends on which half of the pitch in y the kicker is on.
    if (goalie && goalie_dist < 5.0) {
        dash_count = 6;
        const AngleDeg target_dir = (target - self.pos()).th();
        const AngleDeg goalie_dir = (goalie->pos() - self.pos()).th();
        if ((target_dir - goalie_dir).abs() < 80.0) {
            const double turn = self.pos().y > 0.0 ? -55.0 : 55.0;
            target = self.pos() + Vector2D::polar2vector(10.0, goalie_dir + turn);
        }
    }

    const Vector2D rel = target - self.pos();
    const double buf = target.absX() < penalty_x ? 4.0 : 2.0;
    // The ball is kicked straight to the target when the target is within 5 in x and the goalie is
    // not closer to the target than the kicker, less buf. The margin buf is 4 outside the area and
    // 2 inside.
    if (rel.absX() < 5.0 && (!goalie || goalie->pos().dist(target) > rel.r() - buf)) {
        // The kick is only made while the body faces within 5 degrees of the target. Otherwise the
        // kicker turns if the ball will still be kickable next cycle, with 0.2 to spare, and stops
        // the ball if not.
        if ((rel.th() - self.body()).abs() < 5.0) {
            const double speed
                = std::min(SP.ballSpeedMax(),
                           vorn::calc_first_term_geom_series_last(0.5, rel.r(), SP.ballDecay()));
            vorn::Body_SmartKick(target, speed, speed * 0.96, 3).execute(agent);
        } else if ((wm.ball().rpos() + wm.ball().vel() - self.vel()).r()
                   < self.playerType().kickableArea() - 0.2) {
            vorn::Body_TurnToPoint(target, 1).execute(agent);
        } else {
            vorn::Body_StopBall().execute(agent);
        }
    } else {
        vorn::Body_Dribble2008(target, 2.0, SP.maxDashPower(), dash_count, false).execute(agent);
    }

    if (goalie) {
        agent->setNeckAction(new vorn::Neck_TurnToPoint(goalie->pos()));
    } else {
        agent->setNeckAction(new vorn::Neck_ScanField());
    }
    return true;
}

bool Bhv_PenaltyKick::doGoalieWait(vorn::PlayerAgent* agent)
{
    vorn::Body_TurnToBall(1).execute(agent);
    agent->setNeckAction(new vorn::Neck_TurnToBall());
    return true;
}

bool Bhv_PenaltyKick::doGoalieSetup(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    // The goalie stands penMaxGoalieDistX() - 0.1 out from our goal line, on the centre line,
    // keeping just inside the allowed distance.
    const Vector2D move_point(-SP.pitchHalfLength() + SP.penMaxGoalieDistX() - 0.1, 0.0);

    // The goalie turns to the pitch centre only once it has arrived and its body is more than 2
    // degrees off.
    if (!go_to(agent, move_point, 0.5) && wm.self().body().abs() > 2.0) {
        vorn::Body_TurnToPoint(Vector2D(0.0, 0.0), 1).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_TurnToBall());
    return true;
}

bool Bhv_PenaltyKick::doGoalie(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::Rect2D catch_area = goalie_catch_area();

    // The catch needs the ball 0.05 inside catchable range and inside the shrunken area; a ball
    // outside it is cleared if kickable.
    if (wm.ball().distFromSelf() < SP.catchableArea() - 0.05
        && catch_area.contains(wm.ball().pos())) {
        vorn::dlog.addText(Logger::TEAM, "bhv_penalty_kick: goalie catch");
        return agent->doCatch();
    }
    if (wm.self().isKickable()) {
        vorn::Body_ClearBall2009().execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return true;
    }
    // With one kick allowed, a ball slowed below speed 0.1 that is more than 1.0 farther out than
    // the penalty spot sends the goalie back to its setup point. A ball still moving faster than
    // 0.1 triggers the slide chase. A squared speed of exactly 0.01 falls through to the basic
    // move.
    if (!SP.penAllowMultKicks()) {
        const double speed2 = wm.ball().vel().r2();
        if (speed2 < 0.01
            && wm.ball().pos().absX() < SP.pitchHalfLength() - SP.penDistX() - 1.0) {
            return doGoalieSetup(agent);
        }
        if (speed2 > 0.01) {
            return doGoalieSlideChase(agent);
        }
    }
    return doGoalieBasicMove(agent);
}

bool Bhv_PenaltyKick::doGoalieBasicMove(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::Rect2D catch_area = goalie_catch_area();

    const int self_min = wm.interceptTable().selfReachCycle();
    const Vector2D intercept_point = wm.ball().inertiaPoint(self_min);
    // The goalie intercepts only when its own reach point lies in the catch area and either an
    // opponent gets there first or the goalie can reach it within 4 cycles.
    if (catch_area.contains(intercept_point)
        && (wm.interceptTable().opponentReachCycle() < self_min || self_min <= 4)) {
        if (vorn::Body_Intercept2009(false).execute(agent)) {
            agent->setNeckAction(new vorn::Neck_TurnToBall());
            return true;
        }
    }

    Vector2D ball_point;
    // The first entry in the opponents-from-ball list is taken as the holder. Its next position
    // stands in for the ball while an opponent can kick; otherwise the ball's point 3 steps ahead
    // is used.
    const vorn::PlayerObject* holder = wm.opponentsFromBall().empty()
                                           ? nullptr
                                           : wm.opponentsFromBall().front();
    if (wm.existKickableOpponent() && holder) {
        ball_point = holder->pos() + holder->vel();
    } else {
        ball_point = vorn::inertia_n_step_point(wm.ball().pos(), wm.ball().vel(), 3,
                                                SP.ballDecay());
    }

    const Vector2D move_pos = getGoalieMovePos(ball_point, wm.self().pos());
    if (!go_to(agent, move_pos, 0.5)) {
        const AngleDeg ball_dir = wm.ball().angleFromSelf();
        // When no move is issued, the goalie turns 90 degrees off the ball's direction, toward the
        // side the ball is on, so it can dash sideways.
        const double turn = ball_dir.isLeftOf(wm.self().body()) ? 90.0 : -90.0;
        vorn::Body_TurnToAngle(ball_dir + turn).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_TurnToBall());
    return true;
}

// A ball behind x = -49 puts the goalie at min_x with y limited to the goal's width. Otherwise the
// goalie stands on the line from the ball that bisects its angle to the two posts.
Vector2D Bhv_PenaltyKick::getGoalieMovePos(const Vector2D& ball_pos, const Vector2D& my_pos)
{
    const ServerParam& SP = ServerParam::i();
    const double min_x = -SP.pitchHalfLength() + SP.catchAreaLength() * 0.9;

    if (ball_pos.x < -49.0) {
        if (ball_pos.absY() < SP.goalHalfWidth()) {
            return Vector2D(min_x, ball_pos.y);
        }
        return Vector2D(min_x, (ball_pos.y > 0.0 ? 1.0 : -1.0) * SP.goalHalfWidth());
    }

    const Vector2D goal_l(-SP.pitchHalfLength(), -SP.goalHalfWidth());
    const Vector2D goal_r(-SP.pitchHalfLength(), SP.goalHalfWidth());
    const AngleDeg ball2post_l = (goal_l - ball_pos).th();
    const AngleDeg ball2post_r = (goal_r - ball_pos).th();
    const AngleDeg line_dir = AngleDeg::bisect(ball2post_r, ball2post_l);

    const vorn::Line2D line_mid(ball_pos, line_dir);
    const vorn::Line2D goal_line(goal_l, goal_r);
    const Vector2D intersection = goal_line.intersection(line_mid);
    if (!intersection.isValid()) {
        // Cannot happen in front of our goal line; keep to the goal's middle then.
        return Vector2D(min_x, 0.0);
    }

    const vorn::Line2D line_l(ball_pos, goal_l);
    const vorn::Line2D line_r(ball_pos, goal_r);
    const double alpha = AngleDeg::atan2_deg(SP.goalHalfWidth(), SP.penaltyAreaLength() - 2.5);
    // The distance out from the goal line is the mean distance from the crossing point to the two
    // ball-to-post lines, divided by sin(alpha). It is kept at least goalHalfWidth() and at most
    // the ball's distance plus 1.5.
    double dist_from_goal
        = ((line_l.dist(intersection) + line_r.dist(intersection)) / 2.0)
          / AngleDeg::sin_deg(alpha);
    if (dist_from_goal <= SP.goalHalfWidth()) {
        dist_from_goal = SP.goalHalfWidth();
    }
    if ((ball_pos - intersection).r() + 1.5 <= dist_from_goal) {
        dist_from_goal = (ball_pos - intersection).r() + 1.5;
    }

    const AngleDeg position_error = line_dir - (intersection - my_pos).th();
    const double danger_angle = 21.0;
    // When the goalie is more than 21 degrees off the bisector, as seen from the crossing point,
    // the distance is scaled by (1 - (e - 21)/159)/2. This halves it even just past 21 degrees; at
    // e = 100 it is about a quarter.
    if (position_error.abs() > danger_angle) {
        dist_from_goal *= (1.0 - (position_error.abs() - danger_angle) / (180.0 - danger_angle))
                          / 2.0;
    }

    Vector2D result = intersection;
    Vector2D add_vec = ball_pos - intersection;
    add_vec.setLength(dist_from_goal);
    result += add_vec;
    // The result is clamped so the goalie never stands deeper than min_x.
    result.x = std::max(result.x, min_x);
    return result;
}

bool Bhv_PenaltyKick::doGoalieSlideChase(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();

    // First squares the body to ±90 degrees, turning toward whichever y side it already leans, so
    // that later dashes move it only along y.
    if (std::fabs(90.0 - self.body().abs()) > 2.0) {
        const Vector2D face(self.pos().x, self.body().degree() < 0.0 ? -100.0 : 100.0);
        vorn::Body_TurnToPoint(face, 1).execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return true;
    }

    const vorn::Ray2D ball_ray(wm.ball().pos(), wm.ball().vel().th());
    const vorn::Line2D ball_line(wm.ball().pos(), wm.ball().vel().th());
    const vorn::Line2D my_line(self.pos(), self.body());
    const Vector2D intersection = my_line.intersection(ball_line);

    // The ball's line is crossed with the goalie's body line. With no crossing, or a crossing
    // behind the ball's travel, the goalie falls back to a plain intercept.
    if (!intersection.isValid() || !ball_ray.inRightDir(intersection, 10.0)) {
        vorn::Body_Intercept2009(false).execute(agent);
    } else if (self.pos().dist(intersection) < SP.catchAreaLength() * 0.7) {
        // On the ball's line: stop there (nothing to do when already still).
        vorn::Body_StopDash(false).execute(agent);
    } else {
        const AngleDeg rel = (intersection - self.pos()).th() - self.body();
        // A crossing behind the body means a full-power back dash; otherwise the goalie dashes
        // forward at full power.
        if (rel.abs() > 90.0) {
            vorn::Body_BackDash(SP.maxDashPower(), false).execute(agent);
        } else {
            agent->doDash(SP.maxDashPower(), AngleDeg(0.0));
        }
    }
    agent->setNeckAction(new vorn::Neck_TurnToBall());
    return true;
}
