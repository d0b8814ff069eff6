/*
 * Plays our kick-ins and corner kicks: the kicker goes to the ball facing across the pitch, may
 * wait, then tries the chain planner, a forced pass to the teammate nearest the ball, and last a
 * turn, an advance or a hard kick along the touchline. Other players go to their set-play home
 * position, sidestep a nearby opponent when fresh, ask the kicker to wait when far off or tired,
 * and pick head and view actions by the kicker's distance from the ball.
 */
#include <src/bhv_set_play_kick_in.h>

#include <src/chain_action/bhv_chain_action.h>
#include <src/bhv_go_to_static_ball.h>
#include <src/bhv_set_play.h>

#include <vorn/action/body_advance_ball2009.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/view_wide.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

bool Bhv_SetPlayKickIn::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "bhv_set_play_kick_in: execute");
    if (Bhv_SetPlay::is_kicker(agent)) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

Vector2D Bhv_SetPlayKickIn::forced_pass_target(const vorn::WorldModel& wm,
                                               const Vector2D& receiver_pos)
{
    // Side of the pitch from the ball's y; a ball at y 0 counts as the negative side.
    const double sign = (wm.ball().pos().y <= 0.0) ? -1.0 : 1.0;
    Vector2D target = receiver_pos;
    // With an opponent (posCount up to 10) within 2 m of the receiver, the pass goes to a fixed
    // point near the touchline on the ball's side, then to one near their goal line; that second
    // point is not checked.
    if (wm.getDistOpponentNearestTo(target, 10) < 2.0) {
        target.assign(23.0, 28.0 * sign);
        if (wm.getDistOpponentNearestTo(target, 10) < 2.0) {
            target.assign(48.0, 27.0 * sign);
        }
    }
    target.x += 0.5;
    return target;
}

Vector2D Bhv_SetPlayKickIn::advance_target(const Vector2D& self_pos)
{
    const ServerParam& SP = ServerParam::i();
    // The target's y shrinks as the taker nears their goal line: with a half length of 52.5 and a
    // half width of 34, x 26.25 gives y 14.5, and x 52.5 gives 0.
    Vector2D target(SP.pitchHalfLength() - 2.0,
                    (1.0 - self_pos.x / SP.pitchHalfLength()) * (SP.pitchHalfWidth() - 5.0));
    if (self_pos.y < 0.0) {
        target.y *= -1.0;
    }
    return target;
}

void Bhv_SetPlayKickIn::doKick(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();

    // Faces across the pitch, away from the touchline the ball lies on.
    const AngleDeg kick_angle(wm.ball().pos().y > 0.0 ? -90.0 : 90.0);
    if (Bhv_GoToStaticBall(kick_angle).execute(agent)) {
        agent->debugClient().addMessage("KickIn:GoToBall");
        return;
    }
    if (doKickWait(agent)) {
        return;
    }
    if (Bhv_ChainAction().execute(agent)) {
        agent->debugClient().addMessage("KickIn:Chain");
        Bhv_SetPlay::wait_after_chain_kick(agent);
        return;
    }

    const double max_speed = SP.maxPower() * wm.self().kickRate();
    const vorn::PlayerObject* mate = wm.getTeammateNearestToBall(10, true);
    // The receiver is the teammate nearest the ball, within 10 m of it and standing inside the
    // pitch.
    if (mate && mate->distFromBall() < 10.0 && std::fabs(mate->pos().x) < SP.pitchHalfLength()
        && std::fabs(mate->pos().y) < SP.pitchHalfWidth()) {
        const Vector2D target = forced_pass_target(wm, mate->inertiaFinalPoint());
        const double speed
            = Bhv_SetPlay::forced_pass_speed(wm.ball().pos().dist(target), max_speed);
        dlog.addText(Logger::TEAM, "bhv_set_play_kick_in: force pass to (%.2f %.2f) %.3f",
                     target.x, target.y, speed);
        agent->debugClient().addMessage("KickIn:ForcePass");
        agent->debugClient().setTarget(target);
        vorn::Body_KickOneStep(target, speed, false).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        return;
    }

    // With no pass, the kicker first turns square to the ball, then advances from x below 20 or
    // hits the ball at the highest ball speed towards advance_target.
    if ((wm.ball().angleFromSelf() - wm.self().body()).abs() > 1.5) {
        agent->debugClient().addMessage("KickIn:Turn");
        vorn::Body_TurnToBall(1).execute(agent);
    } else if (wm.self().pos().x < 20.0) {
        agent->debugClient().addMessage("KickIn:Advance");
        vorn::Body_AdvanceBall2009().execute(agent);
    } else {
        const Vector2D target = advance_target(wm.self().pos());
        agent->debugClient().addMessage("KickIn:ForceAdvance");
        agent->debugClient().setTarget(target);
        vorn::Body_KickOneStep(target, SP.ballSpeedMax(), false).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
}

bool Bhv_SetPlayKickIn::doKickWait(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const Vector2D face_point(0.0, 0.0);
    const long count = wm.setplayCount();
    const bool see_now = (wm.seeTime() == wm.time());

    // Close to the drop-ball limit the kicker never waits.
    if (Bhv_SetPlay::real_set_play_count(wm) >= SP.dropBallTime() - 5) {
        dlog.addText(Logger::TEAM, "bhv_set_play_kick_in: real set play count over");
        return false;
    }

    const char* face_reason = nullptr;
    const char* ball_reason = nullptr;
    // Face reasons turn the kicker to the centre spot, ball reasons to the ball; after three
    // cycles a kicker who sees this cycle with stamina above 90% kicks, and after fourteen one
    // above 60% does, e.g. cycle 8 at 80% stamina keeps recovering.
    if (Bhv_SetPlay::is_delaying_tactics_situation(agent)) {
        face_reason = "KickIn:Delay";
    } else if (wm.teammatesFromBall().empty()) {
        face_reason = "KickIn:NoTeammate";
    } else if (count <= 3) {
        ball_reason = "KickIn:Wait";
    } else if (count > 14 && see_now && wm.self().stamina() > SP.staminaMax() * 0.6) {
        return false;
    } else if (!see_now || wm.self().stamina() < SP.staminaMax() * 0.9) {
        ball_reason = "KickIn:Recover";
    } else {
        return false;
    }

    const char* reason = face_reason ? face_reason : ball_reason;
    dlog.addText(Logger::TEAM, "bhv_set_play_kick_in: wait %s", reason);
    agent->debugClient().addMessage("%s", reason);
    if (face_reason) {
        vorn::Body_TurnToPoint(face_point, 1).execute(agent);
    } else {
        vorn::Body_TurnToBall(1).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

void Bhv_SetPlayKickIn::doMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();

    const Vector2D home = Bhv_SetPlay::home_position(wm);
    Vector2D target = home;
    bool shifted = false;
    // Sidesteps only when stamina is above 90% and a fresh opponent (posCount up to 5) is within 3
    // m of the home point.
    if (wm.self().stamina() > SP.staminaMax() * 0.9) {
        const vorn::PlayerObject* opp = wm.getOpponentNearestToSelf(5, true);
        if (opp && opp->pos().dist(target) < 3.0) {
            target = Bhv_SetPlay::sidestep_target(target, wm.ball().pos(), wm.time().cycle());
            shifted = true;
        }
    }

    const double dash_power = Bhv_SetPlay::get_set_play_dash_power(wm, home);
    const double ball_dist = wm.ball().distFromSelf();
    const double dist_thr = std::max(1.0, ball_dist * 0.07);
    agent->debugClient().setTarget(target);

    // Distance of the teammate nearest the ball from it, 1000 when none is seen; above 1 m nobody
    // is at the ball yet.
    const double kicker_dist = wm.teammatesFromBall().empty()
                                   ? 1000.0
                                   : wm.teammatesFromBall().front()->distFromBall();

    if (!vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        if (kicker_dist > 1.0) {
            // In place while nobody stands at the ball, the player turns 120 degrees each cycle to
            // look round.
            agent->doTurn(AngleDeg(120.0));
        } else {
            vorn::Body_TurnToBall(1).execute(agent);
        }
    }

    // A sidestep allows a fixed 10 m before asking for a wait; otherwise 6 m plus 20% of the
    // ball-to-target distance.
    const double limit = shifted ? 10.0 : wm.ball().pos().dist(target) * 0.2 + 6.0;
    if ((wm.self().inertiaFinalPoint().dist(target) > limit
         || wm.self().stamina() < SP.staminaMax() * 0.7)
        && !wm.self().staminaModel().capacityIsEmpty()) {
        dlog.addText(Logger::TEAM, "bhv_set_play_kick_in: say wait request");
        agent->debugClient().addMessage("Sayw");
        agent->addSayMessage(new vorn::WaitRequestMessage());
    }

    // Wide view and scanning while the kicker is more than 3 m from the ball; near the ball the
    // head follows it.
    if (kicker_dist > 3.0) {
        agent->setViewAction(new vorn::View_Wide());
        agent->setNeckAction(new vorn::Neck_ScanField());
    } else if (ball_dist > 10.0 || kicker_dist > 1.0) {
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    } else {
        agent->setNeckAction(new vorn::Neck_TurnToBall());
    }
}
