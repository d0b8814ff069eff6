/*
 * Handles our goal kicks. The taker keeps playing the ball after it has left the goal area. Before
 * that, it walks to the ball, waits on a chain of reasons, and then plays the planner's chain or a
 * kick to the far side. The other players intercept a loose ball they reach first. Otherwise they
 * walk to their home positions shifted toward the ball's side, sidestep a nearby opponent, and ask
 * the taker to wait while they are far off or tired. The kick counts as taken once the ball lies
 * outside the goal area widened by 1 m, the test in ball_in_goal_area.
 */
#include <src/bhv_set_play_goal_kick.h>

#include <src/chain_action/bhv_chain_action.h>
#include <src/bhv_go_to_static_ball.h>
#include <src/bhv_set_play.h>

#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/math_util.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

bool Bhv_SetPlayGoalKick::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "bhv_set_play_goal_kick: execute");
    if (Bhv_SetPlay::is_kicker(agent)) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

bool Bhv_SetPlayGoalKick::ball_in_goal_area(const Vector2D& ball)
{
    const ServerParam& SP = ServerParam::i();
    return ball.x < SP.goalAreaLength() - SP.pitchHalfLength() + 1.0
           && std::fabs(ball.y) < SP.goalAreaWidth() * 0.5 + 1.0;
}

Vector2D Bhv_SetPlayGoalKick::far_side_target(const Vector2D& ball)
{
    const ServerParam& SP = ServerParam::i();
    // The point lies 5 m in front of our penalty line, at the penalty area's edge on the side away
    // from the ball. A ball at y = 0 sends it to the positive side.
    return Vector2D(SP.ourPenaltyAreaLineX() - 5.0,
                    ball.y > 0.0 ? -SP.penaltyAreaHalfWidth() : SP.penaltyAreaHalfWidth());
}

Vector2D Bhv_SetPlayGoalKick::move_target(const Vector2D& home, const Vector2D& ball)
{
    const ServerParam& SP = ServerParam::i();
    // Half the ball's y is added to the home's y. Home y 10 and ball y 8 give 14. The result is
    // kept 1 m inside the touch line.
    Vector2D target(home.x, home.y + ball.y * 0.5);
    if (std::fabs(target.y) > SP.pitchHalfWidth() - 1.0) {
        target.y = vorn::sign(target.y) * (SP.pitchHalfWidth() - 1.0);
    }
    return target;
}

void Bhv_SetPlayGoalKick::doKick(vorn::PlayerAgent* agent)
{
    // The second kick goes first. Once the ball is out of the goal area, the taker plays it rather
    // than walking back to a static ball.
    if (doSecondKick(agent)) {
        return;
    }
    if (Bhv_GoToStaticBall(AngleDeg(0.0)).execute(agent)) {
        agent->debugClient().addMessage("GoalKick:GoToBall");
        return;
    }
    if (doKickWait(agent)) {
        return;
    }
    if (doPass(agent)) {
        return;
    }
    doKickToFarSide(agent);
}

bool Bhv_SetPlayGoalKick::doSecondKick(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    if (ball_in_goal_area(wm.ball().pos())) {
        return false;
    }

    if (wm.self().isKickable()) {
        if (!doPass(agent)) {
            agent->debugClient().addMessage("GoalKick:Clear");
            vorn::Body_ClearBall2009().execute(agent);
            agent->setNeckAction(new vorn::Neck_ScanField());
        }
        return true;
    }

    // When not intercepting, the player walks at full dash to where the ball will stop, with a 2 m
    // tolerance. Once there, it turns to the centre spot.
    if (!doIntercept(agent)) {
        agent->debugClient().addMessage("GoalKick:GoToBall2");
        if (!vorn::Body_GoToPoint2010(wm.ball().inertiaFinalPoint(), 2.0,
                                      vorn::ServerParam::i().maxDashPower(), -1.0, 100, true,
                                      15.0)
                 .execute(agent)) {
            vorn::Body_TurnToPoint(Vector2D(0.0, 0.0), 1).execute(agent);
        }
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

bool Bhv_SetPlayGoalKick::doKickWait(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const long count = wm.setplayCount();
    const bool see_now = (wm.seeTime() == wm.time());

    // The taker kicks at once from 10 cycles before the drop ball (5 for the other kickers).
    if (Bhv_SetPlay::real_set_play_count(wm) >= SP.dropBallTime() - 10) {
        dlog.addText(Logger::TEAM, "bhv_set_play_goal_kick: real set play count over");
        return false;
    }

    const char* reason = nullptr;
    // The first matching reason wins. Each reason keeps the taker turned to the ball for this
    // cycle.
    if (Bhv_SetPlay::is_delaying_tactics_situation(agent)) {
        reason = "GoalKick:Delay";
    } else if ((wm.ball().angleFromSelf() - wm.self().body()).abs() > 3.0) {
        reason = "GoalKick:Turn";
    } else if (count <= 6) {
        reason = "GoalKick:Wait";
    } else if (count <= 30 && wm.teammatesFromSelf().empty()) {
        reason = "GoalKick:NoTeammate";
    } else if (count > 14 && see_now && wm.self().stamina() > SP.staminaMax() * 0.6) {
        return false;
    } else if (!see_now || wm.self().stamina() < SP.staminaMax() * 0.9) {
        reason = "GoalKick:Recover";
    } else {
        // Facing the ball with a fresh sight and 90 % stamina, the taker stops waiting.
        return false;
    }
    dlog.addText(Logger::TEAM, "bhv_set_play_goal_kick: wait %s", reason);
    agent->debugClient().addMessage("%s", reason);
    vorn::Body_TurnToBall(1).execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

bool Bhv_SetPlayGoalKick::doPass(vorn::PlayerAgent* agent)
{
    if (Bhv_ChainAction().execute(agent)) {
        agent->debugClient().addMessage("GoalKick:Chain");
        Bhv_SetPlay::wait_after_chain_kick(agent);
        return true;
    }
    return false;
}

bool Bhv_SetPlayGoalKick::doKickToFarSide(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const Vector2D ball = wm.ball().pos();
    const Vector2D target = far_side_target(ball);

    const double dist = ball.dist(target);
    // The speed is set to arrive at 0.7, capped by the server's top ball speed and by what full
    // power gives at the current kick rate.
    double speed = vorn::calc_first_term_geom_series_last(0.7, dist, SP.ballDecay());
    speed = std::min(speed, SP.ballSpeedMax());
    speed = std::min(speed, SP.maxPower() * wm.self().kickRate());

    const Vector2D accel = (target - ball).setLengthVector(speed);
    const double kick_rate = wm.self().kickRate();
    // Power is the needed acceleration divided by the kick rate, capped at maxPower; a zero kick
    // rate uses full power. The direction is relative to the body.
    const double power = kick_rate > 0.0 ? std::min(SP.maxPower(), accel.r() / kick_rate)
                                         : SP.maxPower();
    const AngleDeg dir = accel.th() - wm.self().body();

    dlog.addText(Logger::TEAM, "bhv_set_play_goal_kick: kick to far side (%.2f %.2f) %.3f",
                 target.x, target.y, speed);
    agent->debugClient().addMessage("GoalKick:FarSide");
    agent->debugClient().setTarget(target);
    agent->doKick(power, dir);
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

bool Bhv_SetPlayGoalKick::doIntercept(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    // Intercepting starts only after the ball has left the goal area, and not while it is
    // kickable.
    if (ball_in_goal_area(wm.ball().pos()) || wm.self().isKickable()) {
        return false;
    }
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    // A teammate that reaches the ball sooner takes it; on a tie this player goes.
    if (mate_min < self_min) {
        return false;
    }
    const Vector2D p = wm.ball().inertiaPoint(self_min);
    // The player intercepts when the predicted reach point lies wide and beyond 8 m short of our
    // penalty line, or when the ball speed is below 0.5.
    if ((p.x > SP.ourPenaltyAreaLineX() - 8.0
         && std::fabs(p.y) > SP.penaltyAreaHalfWidth() - 5.0)
        || wm.ball().vel().r2() < 0.25) {
        agent->debugClient().addMessage("GoalKick:Intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        return true;
    }
    return false;
}

void Bhv_SetPlayGoalKick::doMove(vorn::PlayerAgent* agent)
{
    if (doIntercept(agent)) {
        return;
    }
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const Vector2D home = Bhv_SetPlay::home_position(wm);
    const double dash_power = Bhv_SetPlay::get_set_play_dash_power(wm, home);
    const double dist_thr = std::max(1.0, wm.ball().distFromSelf() * 0.07);

    Vector2D target = move_target(home, wm.ball().pos());
    if (wm.self().stamina() > SP.staminaMax() * 0.9) {
        const vorn::PlayerObject* opp = wm.getOpponentNearestToSelf(5, true);
        if (opp && opp->distFromSelf() < 3.0) {
            target = Bhv_SetPlay::sidestep_target(target, wm.ball().pos(), wm.time().cycle());
        }
    }

    agent->debugClient().addMessage("GoalKickMove");
    agent->debugClient().setTarget(target);
    if (!vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToBall(1).execute(agent);
    }

    // Unlike the free kick, the limit here has no tolerance term. A ball 20 m from the target
    // gives 4 + 6 = 10 m.
    if ((wm.self().pos().dist(target) > wm.ball().pos().dist(target) * 0.2 + 6.0
         || wm.self().stamina() < SP.staminaMax() * 0.7)
        && !wm.self().staminaModel().capacityIsEmpty()) {
        agent->debugClient().addMessage("Sayw");
        agent->addSayMessage(new vorn::WaitRequestMessage());
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
}
