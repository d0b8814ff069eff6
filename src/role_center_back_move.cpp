/*
 * Implements the centre backs' moves without the ball. Most moves first try the danger-area
 * tackle. They then compare the intercept table's reach cycles for self, teammates and opponents
 * to decide whether to intercept, win the ball or mark. Marking steers to a point on the
 * ball-attacker line just goal-side of the attacker, with a dash power that drops the farther
 * ahead that point lies. get_dash_power keeps one process-wide recovery flag that flips with
 * stamina and is cleared by resetSharedState. Each branch registers its body action and then the
 * neck action it wants.
 */
#include <src/role_center_back_move.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_tackle.h>
#include <src/bhv_danger_area_tackle.h>
#include <src/strategy.h>

#include <vorn/action/bhv_go_to_point_look_ball.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_and_player.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

namespace {

// The neck of the turn in place and of the long run: the ball (with the fastest attacker
// when it is about to get it) while the ball is contested or far, else look or scan.
void set_mark_neck(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    if (wm.existKickableOpponent() || wm.ball().distFromSelf() > 15.0) {
        const vorn::PlayerObject* fastest = wm.interceptTable().fastestOpponent();
        // A reach cycle of 1 or less means an attacker gets the ball this cycle or next, so the
        // neck tracks both that attacker and the ball; without a known fastest opponent only the
        // ball is tracked.
        if (fastest && wm.interceptTable().opponentReachCycle() <= 1) {
            agent->setNeckAction(new vorn::Neck_TurnToBallAndPlayer(fastest, 0));
        } else {
            agent->setNeckAction(new vorn::Neck_TurnToBall());
        }
    } else {
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    }
}

}  // namespace

bool rolecenterbackmove::execute(vorn::PlayerAgent*)
{
    return false;
}

void rolecenterbackmove::doDangerAreaMove(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "rolecenterbackmove::doDangerAreaMove");
    // When the tackle behaviour acts, the move ends there, so the basic move cannot register a
    // second body command in the same cycle.
    if (Bhv_DangerAreaTackle(0.85).execute(agent)) {
        return;
    }
    Bhv_BasicMove().execute(agent);
}

Vector2D rolecenterbackmove::mark_point(const Vector2D& attacker_next, const Vector2D& ball)
{
    // The point is 0.7 toward our goal from the attacker's next position. For example, with the
    // attacker next at (-40, 5) and the ball at (-30, 10), the line has slope 0.5, so x = -40.7
    // gives y = 5 - 0.35 = 4.65.
    const double x = attacker_next.x - 0.7;
    const double y = vorn::Line2D(attacker_next, ball).getY(x);
    // Ball and attacker on one vertical line: no line y at x, stay in the attacker's lane.
    if (y == vorn::Line2D::ERROR_VALUE) {
        return Vector2D(x, attacker_next.y);
    }
    return Vector2D(x, y);
}

void rolecenterbackmove::doMarkMove(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    if (Bhv_DangerAreaTackle(0.85).execute(agent)) {
        return;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const vorn::PlayerObject* fastest_opp = table.fastestOpponent();

    // Intercept only when no teammate already holds the ball and we are early enough. For example,
    // self 2 with teammate 2 passes the second test, and self 4 needs the fastest teammate at 5 or
    // more. The last test accepts self 6 against opponent 4 and teammate 7, because 6 < 7 and 6 <
    // 7.
    if (!wm.existKickableTeammate()
        && ((self_min <= 1 && opp_min >= 1) || (self_min <= 2 && mate_min >= 2)
            || (self_min <= 3 && mate_min >= 3) || (self_min <= 4 && mate_min >= 5)
            || (self_min < opp_min + 3 && self_min < mate_min))) {
        dlog.addText(Logger::TEAM, "rolecenterbackmove::doMarkMove: intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        if (fastest_opp && opp_min <= 1) {
            agent->setNeckAction(new vorn::Neck_TurnToBallAndPlayer(fastest_opp, 0));
        } else {
            agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
        }
        return;
    }

    // Getball repeats the danger-area tackle and may then run at the holder or intercept in front
    // of goal; when it acts, marking is skipped for this cycle.
    if (Getball(agent, home)) {
        return;
    }

    const Vector2D& self_pos = wm.self().pos();
    const Vector2D& ball_pos = wm.ball().pos();

    // The attacker nearest to home is marked only if it is at x -39 or deeper, within 7 of us, and
    // not already at the ball, meaning farther than the kickable area plus 0.5; otherwise the
    // basic move positions us.
    const vorn::PlayerObject* marked = wm.getOpponentNearestTo(home, 1, nullptr);
    if (!marked || marked->pos().x > -39.0 || marked->distFromSelf() > 7.0
        || marked->distFromBall() < SP.defaultKickableArea() + 0.5) {
        dlog.addText(Logger::TEAM, "rolecenterbackmove::doMarkMove: no attacker to mark");
        Bhv_BasicMove().execute(agent);
        return;
    }

    double mate_dist = 100.0;
    const vorn::PlayerObject* mate = wm.getTeammateNearestTo(marked->pos(), 30, &mate_dist);
    // A teammate closer to the attacker than we are takes the mark. We then act only when the ball
    // is in the Danger area; otherwise we return with no body command, and callers such as the
    // defensive-half danger-area move test for that.
    if (mate && marked->distFromSelf() > mate_dist) {
        if (Strategy::get_ball_area(ball_pos) == Strategy::Danger) {
            // The post is chosen on the side away from the ball: a ball at y = 3 picks (-52, -7).
            // The cover point is where the line from the teammate to that post crosses home's x.
            const Vector2D post(-52.0, ball_pos.y > 0.0 ? -7.0 : 7.0);
            const double cover_y = vorn::Line2D(mate->pos(), post).getY(home.x);
            // A teammate on the goal line itself gives no cover line: nothing to do then.
            if (cover_y != vorn::Line2D::ERROR_VALUE) {
                const Vector2D cover(home.x, cover_y);
                dlog.addText(Logger::TEAM, "rolecenterbackmove::doMarkMove: cover (%.1f %.1f)",
                             cover.x, cover.y);
                vorn::Body_GoToPoint2010(cover, 0.1, SP.maxDashPower(), -1.0, 100, true, 15.0)
                    .execute(agent);
            }
        }
        return;
    }

    // The attacker's position one cycle ahead, assuming it keeps its current velocity.
    const Vector2D marked_next = marked->pos() + marked->vel();
    const Vector2D target = mark_point(marked_next, ball_pos);

    // Dash power falls the farther ahead the mark point is. More than 20 ahead in x uses only the
    // stamina recovered per cycle, more than 10 ahead uses 70 %, and a mark point over 20 from the
    // ball uses 60 %; otherwise full power is used.
    double dash_power = SP.maxPower();
    const double x_diff = target.x - self_pos.x;
    if (x_diff > 20.0) {
        dash_power = wm.self().playerType().staminaIncMax() * wm.self().recovery();
    } else if (x_diff > 10.0) {
        dash_power = SP.maxPower() * 0.7;
    } else if (ball_pos.dist(target) > 20.0) {
        dash_power = SP.maxPower() * 0.6;
    }

    // The arrival threshold grows with the ball's distance: a ball 20 away gives 1.0, a ball 4
    // away gives 0.2.
    const double dist_thr = wm.ball().distFromSelf() * 0.05;
    const double target_dist = self_pos.dist(target);

    dlog.addText(Logger::TEAM,
                 "rolecenterbackmove::doMarkMove: mark %d at (%.1f %.1f) power %.1f thr %.2f",
                 marked->unum(), target.x, target.y, dash_power, dist_thr);
    agent->debugClient().setTarget(target);

    // When the point is ahead of us in x and already within the threshold, turn in place instead
    // of dashing. The body angle is 0 when the ball is more than 5 behind us in x, and 180
    // otherwise.
    if (target.x > self_pos.x && target_dist < dist_thr) {
        const double body = (self_pos.x - 5.0 > ball_pos.x) ? 0.0 : 180.0;
        vorn::Body_TurnToAngle(body).execute(agent);
        set_mark_neck(agent);
    } else if (target_dist > 3.0) {
        vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
            .execute(agent);
        set_mark_neck(agent);
    } else {
        vorn::Bhv_GoToPointLookBall(target, dist_thr, dash_power, 0.7).execute(agent);
        const vorn::PlayerObject* ball_opp = wm.getOpponentNearestToBall(5, true);
        const double near_ball = wm.ball().distFromSelf() * 0.05 + 1.2;
        // A neck is set here only when no opponent is within 1.2 plus 5 % of our ball distance
        // from the ball; otherwise this branch sets no neck.
        if (!ball_opp || ball_opp->distFromBall() > near_ball) {
            if (marked->unum() == -1
                && agent->effector().queuedNextAngleFromBody(marked_next).abs() < 100.0) {
                agent->setNeckAction(new vorn::Neck_TurnToPoint(marked_next));
            } else {
                agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
            }
        }
    }
}

bool rolecenterbackmove::Getball(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    if (Bhv_DangerAreaTackle(0.85).execute(agent)) {
        return true;
    }

    const Vector2D& ball_pos = wm.ball().pos();
    // Only a ball at x -36 or deeper, within 5 of home, with |y| at most 9, and with no teammate
    // holding it is won here.
    if (wm.existKickableTeammate() || ball_pos.x > -36.0 || ball_pos.dist(home) > 5.0
        || std::fabs(ball_pos.y) > 9.0) {
        return false;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const Vector2D& self_pos = wm.self().pos();

    if (wm.existKickableOpponent()) {
        if (wm.opponentsFromBall().empty()) {
            return false;
        }
        // The front of opponentsFromBall is taken as the holder; the empty check above guards that
        // access.
        const vorn::PlayerObject* holder = wm.opponentsFromBall().front();
        // Only a holder just ahead of us and in line with us is run at.
        if (!(holder->pos().x > self_pos.x && std::fabs(self_pos.y - holder->pos().y) < 0.8)) {
            return false;
        }
        // Aim 0.2 goal-side of the holder, or 0.7 goal-side when the holder is moving toward our
        // goal faster than 0.1 per cycle.
        Vector2D target = holder->pos();
        target.x -= 0.2;
        if (holder->vel().x < -0.1) {
            target.x -= 0.5;
        }
        dlog.addText(Logger::TEAM, "rolecenterbackmove::Getball: run at the holder (%.1f %.1f)",
                     target.x, target.y);
        vorn::Body_GoToPoint2010(target, 0.1, SP.maxPower(), -1.0, 100, true, 15.0)
            .execute(agent);
        if (table.fastestOpponent()) {
            agent->setNeckAction(new vorn::Neck_TurnToBallAndPlayer(table.fastestOpponent(), 0));
        } else {
            agent->setNeckAction(new vorn::Neck_TurnToBall());
        }
        return true;
    }

    const int self_min = table.selfReachCycle();
    // Intercept only when we reach the ball within 2 cycles and the ball's stopping point at that
    // cycle is within 10 of home.
    if (self_min <= 2 && wm.ball().inertiaPoint(self_min).dist(home) < 10.0) {
        dlog.addText(Logger::TEAM, "rolecenterbackmove::Getball: intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
        return true;
    }
    return false;
}

namespace {

// Shared by every caller for the whole process: once stamina fell below half, save it until
// it has passed 85 %.
bool s_recover_mode = false;

}  // namespace

void rolecenterbackmove::resetSharedState()
{
    s_recover_mode = false;
}

double rolecenterbackmove::get_dash_power(const vorn::PlayerAgent* agent, const Vector2D&)
{

    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const double stamina = wm.self().stamina();

    // The thresholds form a hysteresis band: between 50 % and 85 % of the maximum, the mode stays
    // as last set. For example, with a maximum of 8000, stamina dropping to 3900 turns the mode
    // on, and it stays on until stamina passes 6800.
    if (stamina < SP.staminaMax() * 0.5) {
        s_recover_mode = true;
    } else if (stamina > SP.staminaMax() * 0.85) {
        s_recover_mode = false;
    }

    if (!s_recover_mode) {
        return SP.maxDashPower();
    }

    // In recovery, being behind our defence line gives only the per-cycle recovery. Otherwise
    // power falls as the ball gets farther ahead in x: 7 ahead gives 70 % of maxPower, and 15
    // ahead gives the recovery less 10, never below 0.
    const double saving = wm.self().playerType().staminaIncMax() * wm.self().recovery();
    const double x_diff = wm.ball().pos().x - wm.self().pos().x;
    if (wm.ourDefenseLineX() > wm.self().pos().x) {
        return saving;
    }
    if (x_diff < 5.0) {
        return SP.maxPower();
    }
    if (x_diff < 10.0) {
        return SP.maxPower() * 0.7;
    }
    if (x_diff < 20.0) {
        return std::max(0.0, saving - 10.0);
    }
    return std::max(0.0, saving - 20.0);
}

bool rolecenterbackmove::Bhv_BlockDribble(vorn::PlayerAgent* agent)
{
    // The tackle comes first. Without a known fastest opponent there is no dribbler to block, so
    // nothing is registered.
    if (Bhv_BasicTackle(0.8, 90.0).execute(agent)) {
        return true;
    }
    const vorn::WorldModel& wm = agent->world();
    if (!wm.interceptTable().fastestOpponent()) {
        return false;
    }
    dlog.addText(Logger::TEAM, "rolecenterbackmove::Bhv_BlockDribble: run at the ball");
    // The neck is set only when the run registered a command, and the return value follows the
    // same result.
    if (vorn::Body_GoToPoint2010(wm.ball().pos(), 0.5, ServerParam::i().maxPower(), -1.0, 100,
                                 true, 15.0)
            .execute(agent)) {
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return true;
    }
    return false;
}
