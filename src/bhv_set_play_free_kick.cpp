/*
 * Handles our generic free kicks. The kicker chosen by Bhv_SetPlay::is_kicker walks to the ball,
 * spends cycles facing forward or recovering, and then tries the planner's chain. If the chain
 * does not act, it tries a forced pass to a nearby teammate, and last of all a turn or a clear.
 * Each other player walks to its home position, kept behind the offside line. It may sidestep a
 * nearby opponent, and it asks the kicker to wait while it is far off or tired.
 */
#include <src/bhv_set_play_free_kick.h>

#include <src/chain_action/bhv_chain_action.h>
#include <src/bhv_go_to_static_ball.h>
#include <src/bhv_set_play.h>

#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

bool Bhv_SetPlayFreeKick::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "bhv_set_play_free_kick: execute");
    if (Bhv_SetPlay::is_kicker(agent)) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void Bhv_SetPlayFreeKick::doKick(vorn::PlayerAgent* agent)
{
    // Each step returns as soon as it acts, so later steps run only once the player is at the ball
    // and done waiting.
    if (Bhv_GoToStaticBall(AngleDeg(0.0)).execute(agent)) {
        agent->debugClient().addMessage("FreeKick:GoToBall");
        return;
    }
    if (doKickWait(agent)) {
        return;
    }
    if (Bhv_ChainAction().execute(agent)) {
        agent->debugClient().addMessage("FreeKick:Chain");
        Bhv_SetPlay::wait_after_chain_kick(agent);
        return;
    }

    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    // max_speed is the fastest ball this kick can give: full power times the current kick rate.
    const double max_speed = SP.maxPower() * wm.self().kickRate();

    const vorn::PlayerObject* mate = wm.getTeammateNearestToSelf(10, false);
    // The forced pass goes to a teammate within 20 m that is either ahead of x = -30 or within 10
    // m. It aims 0.5 m ahead of where the teammate will come to rest.
    if (mate && mate->distFromSelf() < 20.0
        && (mate->pos().x > -30.0 || mate->distFromSelf() < 10.0)) {
        Vector2D target = mate->inertiaFinalPoint();
        target.x += 0.5;
        const double speed
            = Bhv_SetPlay::forced_pass_speed(wm.ball().pos().dist(target), max_speed);
        dlog.addText(Logger::TEAM, "bhv_set_play_free_kick: force pass to (%.2f %.2f) %.3f",
                     target.x, target.y, speed);
        agent->debugClient().addMessage("FreeKick:ForcePass");
        agent->debugClient().setTarget(target);
        vorn::Body_KickOneStep(target, speed, false).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        return;
    }

    // As a last resort the player turns to the ball while its body is more than 1.5 degrees off
    // the ball's direction, and clears only once it faces the ball.
    if ((wm.ball().angleFromSelf() - wm.self().body()).abs() > 1.5) {
        agent->debugClient().addMessage("FreeKick:Turn");
        vorn::Body_TurnToBall(1).execute(agent);
    } else {
        agent->debugClient().addMessage("FreeKick:Clear");
        vorn::Body_ClearBall2009().execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
}

bool Bhv_SetPlayFreeKick::doKickWait(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const Vector2D face_point(40.0, 0.0);
    const long count = wm.setplayCount();
    const bool see_now = (wm.seeTime() == wm.time());

    // From 5 cycles before the drop ball the kicker never waits.
    if (Bhv_SetPlay::real_set_play_count(wm) >= SP.dropBallTime() - 5) {
        dlog.addText(Logger::TEAM, "bhv_set_play_free_kick: real set play count over");
        return false;
    }

    const char* reason = nullptr;
    // The first matching reason wins, and every reason turns the player toward (40, 0). After 14
    // cycles, a fresh sight and more than 60 % stamina end the wait even before the turn is done.
    if (wm.time().stopped() != 0) {
        reason = "FreeKick:Stopped";
    } else if (Bhv_SetPlay::is_delaying_tactics_situation(agent)) {
        reason = "FreeKick:Delay";
    } else if (wm.teammatesFromBall().empty()) {
        reason = "FreeKick:NoTeammate";
    } else if (count <= 3) {
        reason = "FreeKick:Wait";
    } else if (count > 14 && see_now && wm.self().stamina() > SP.staminaMax() * 0.6) {
        return false;
    } else if (((face_point - wm.self().pos()).th() - wm.self().body()).abs() > 5.0) {
        reason = "FreeKick:Turn";
    }
    if (reason) {
        dlog.addText(Logger::TEAM, "bhv_set_play_free_kick: wait %s", reason);
        agent->debugClient().addMessage("%s", reason);
        vorn::Body_TurnToPoint(face_point, 1).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        return true;
    }
    // Once the player is facing forward, it keeps waiting turned to the ball until it sees this
    // cycle and has 90 % stamina.
    if (!see_now || wm.self().stamina() < SP.staminaMax() * 0.9) {
        dlog.addText(Logger::TEAM, "bhv_set_play_free_kick: wait, turn to ball");
        agent->debugClient().addMessage("FreeKick:Recover");
        vorn::Body_TurnToBall(1).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        return true;
    }
    return false;
}

Vector2D Bhv_SetPlayFreeKick::move_target(const vorn::WorldModel& wm, const Vector2D& home)
{
    const ServerParam& SP = ServerParam::i();
    Vector2D target = home;
    // The sidestep is used only after the set play's first cycle, with more than 90 % stamina and
    // an opponent within 3 m.
    if (wm.setplayCount() > 0 && wm.self().stamina() > SP.staminaMax() * 0.9) {
        const vorn::PlayerObject* opp = wm.getOpponentNearestToSelf(5, true);
        if (opp && opp->distFromSelf() < 3.0) {
            target = Bhv_SetPlay::sidestep_target(target, wm.ball().pos(), wm.time().cycle());
        }
    }
    // The target is kept 0.5 m behind the offside line.
    target.x = std::min(target.x, wm.offsideLineX() - 0.5);
    return target;
}

void Bhv_SetPlayFreeKick::doMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const Vector2D home = Bhv_SetPlay::home_position(wm);
    const Vector2D target = move_target(wm, home);
    const double dash_power = Bhv_SetPlay::get_set_play_dash_power(wm, home);
    const double ball_dist = wm.ball().distFromSelf();
    // The tolerance is 7 % of the ball distance, at least 1 m; a ball 30 m away gives 2.1 m.
    const double dist_thr = std::max(1.0, ball_dist * 0.07);

    agent->debugClient().setTarget(target);
    agent->debugClient().addCircle(target, dist_thr);

    if (!vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToBall(1).execute(agent);
    }

    // With the ball 20 m from the target and a 1 m tolerance, the limit is max(4, 1) + 6 = 10 m.
    const double limit = std::max(wm.ball().pos().dist(target) * 0.2, dist_thr) + 6.0;
    if ((wm.self().pos().dist(target) > limit || wm.self().stamina() < SP.staminaMax() * 0.7)
        && !wm.self().staminaModel().capacityIsEmpty()) {
        dlog.addText(Logger::TEAM, "bhv_set_play_free_kick: say wait request");
        agent->debugClient().addMessage("Sayw");
        agent->addSayMessage(new vorn::WaitRequestMessage());
    }
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
}
