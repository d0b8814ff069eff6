/*
 * Holds the side back's moves without the ball, one routine per ball area; each takes the player's
 * home position to tell its own wing. The cross and danger routines first try a tackle, then
 * compare intercept cycles of self, teammates and opponents to choose between running, clearing,
 * intercepting, blocking on a line to goal and marking. Marking is handed to rolecenterbackmove.
 * The dribble routines share Bhv_BlockDribble.
 */
#include <src/role_side_back_move.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_tackle.h>
#include <src/bhv_danger_area_tackle.h>
#include <src/role_center_back_move.h>

#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

namespace {

// Sides are judged by the sign of y. A ball exactly on y = 0 counts as on neither side.
bool on_home_side(const Vector2D& ball, const Vector2D& home)
{
    return ball.y * home.y > 0.0;
}

}  // namespace

// The behaviour interface requires execute; the role calls the area routines directly.
bool rolesidebackmove::execute(vorn::PlayerAgent*)
{
    return false;
}

void rolesidebackmove::doCrossBlockAreaMove(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // A tackle with 0.9 success probability takes priority over every movement below.
    if (Bhv_DangerAreaTackle(0.9).execute(agent)) {
        return;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const Vector2D& self_pos = wm.self().pos();

    // Being strictly faster than any teammate sends this player straight at the ball's current
    // position.
    if (self_min < mate_min) {
        dlog.addText(Logger::TEAM, "rolesidebackmove::doCrossBlockAreaMove: first to the ball");
        vorn::Body_GoToPoint2010(wm.ball().pos(), 0.1, SP.maxDashPower(), -1.0, 100, true, 15.0)
            .execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
        return;
    }

    // The ball is projected to the cycle when the first teammate or opponent reaches it, because
    // that is where a cross would start.
    const Vector2D ball_next = vorn::inertia_n_step_point(
        wm.ball().pos(), wm.ball().vel(), std::min(mate_min, opp_min), SP.ballDecay());

    // When the projected ball is on the other wing, blocking makes no sense, so this player marks
    // as a centre back would.
    if (ball_next.y * home.y < 0.0) {
        dlog.addText(Logger::TEAM, "rolesidebackmove::doCrossBlockAreaMove: other wing, mark");
        rolecenterbackmove().doMarkMove(agent, home);
        return;
    }

    // The block line runs to a point inside our goal. For a ball deep at the goal line the point
    // moves behind it, for example ball_next.x -47 gives goal.x -46.5, and -50 is capped at -48.
    Vector2D goal(-41.5, 0.0);
    if (ball_next.x < -45.0) {
        goal.x = std::max(-48.0, ball_next.x + 0.5);
    }

    const vorn::Line2D block_line(ball_next, goal);
    Vector2D target;
    // The block point sits 6 m nearer the middle than the ball but never inside |y| = 15. For
    // example, y -30 gives -24 and y -18 gives -15.
    target.y = std::max(std::fabs(ball_next.y) - 6.0, 15.0);
    if (ball_next.y < 0.0) {
        target.y = -target.y;
    }
    target.x = block_line.getX(target.y);
    // A ball expected on the long axis itself gives no block line on a wing: mark instead.
    if (target.x == vorn::Line2D::ERROR_VALUE) {
        rolecenterbackmove().doMarkMove(agent, home);
        return;
    }

    if (self_pos.x - 3.0 > target.x) {
        // Far upfield of the block point: keep the heading when it meets the line on the wing.
        const Vector2D on_line
            = vorn::Ray2D(self_pos, wm.self().body()).intersection(block_line);
        // The heading's crossing is used only when it lies on the wing beyond |y| 15 and not wider
        // than the ball itself.
        if (on_line.isValid() && std::fabs(on_line.y) > 15.0
            && std::fabs(ball_next.y) > std::fabs(on_line.y)) {
            target = on_line;
        }
    }

    double dash_power = SP.maxPower();
    // Near or behind the block point the dash eases with the ball's distance. With a max power of
    // 100, a ball 30 m away gives 40, and the floor is 20.
    if (target.x + 5.0 > self_pos.x) {
        dash_power = std::max(20.0, SP.maxPower() - wm.ball().distFromSelf() * 2.0);
    }

    dlog.addText(Logger::TEAM,
                 "rolesidebackmove::doCrossBlockAreaMove: block at (%.1f %.1f) power %.1f",
                 target.x, target.y, dash_power);
    agent->debugClient().setTarget(target);
    vorn::Body_GoToPoint2010(target, 0.1, dash_power, -1.0, 100, true, 15.0).execute(agent);
    agent->setNeckAction(new vorn::Neck_TurnToBall());
}

void rolesidebackmove::doDangerAreaMove(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // The danger area uses a lower tackle threshold of 0.85 than the cross area.
    if (Bhv_DangerAreaTackle(0.85).execute(agent)) {
        return;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const vorn::PlayerObject* fastest_opp = table.fastestOpponent();
    const Vector2D& self_pos = wm.self().pos();
    const Vector2D& ball_pos = wm.ball().pos();
    const bool home_side = on_home_side(ball_pos, home);

    // This intercept issues the body command for a loose ball moving towards our goal. The steps
    // below return early or add further commands.
    if (!wm.existKickableOpponent() && !wm.existKickableTeammate() && wm.ball().vel().x < 0.0) {
        // A loose ball coming back: intercept unless a later step registers something else.
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
    }

    // A clear is chosen on our own side when no teammate holds the ball and this player reaches it
    // within 3 cycles, no later than any opponent.
    if (home_side && !wm.existKickableTeammate() && self_min <= 3 && self_min <= opp_min) {
        // Not kickable yet, the clear issues nothing and the intercept above stays.
        dlog.addText(Logger::TEAM, "rolesidebackmove::doDangerAreaMove: clear");
        vorn::Body_ClearBall2009().execute(agent);
        return;
    }

    // An opponent about to touch the ball on the touchline side of us, within 3 m, is met at the
    // ball's next position.
    if (opp_min <= 1 && fastest_opp && ball_pos.x + 3.0 > self_pos.x
        && std::fabs(ball_pos.y) > std::fabs(self_pos.y) && wm.ball().distFromSelf() < 3.0) {
        dlog.addText(Logger::TEAM, "rolesidebackmove::doDangerAreaMove: attack the ball outside");
        vorn::Body_GoToPoint2010(ball_pos + wm.ball().vel(), 0.1, SP.maxDashPower(), -1.0, 100,
                                 true, 15.0)
            .execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return;
    }

    const double nearest_opp_dist = wm.getDistOpponentNearestToSelf(10, true);
    // Another attacker is closer to us than the one going for the ball. Without a fastest
    // opponent there is none to compare with, so no marking.
    const bool other_attacker_near
        = fastest_opp && fastest_opp->distFromSelf() > nearest_opp_dist + 1.0;

    // Marking is handed over only when a teammate reaches the ball more than one cycle sooner than
    // this player.
    if (other_attacker_near && mate_min + 1 < self_min) {
        dlog.addText(Logger::TEAM, "rolesidebackmove::doDangerAreaMove: mark");
        rolecenterbackmove().doMarkMove(agent, home);
    } else if (nearest_opp_dist > 5.0 && self_min < opp_min) {
        // With no opponent within 5 m and this player first to the ball, it intercepts.
        dlog.addText(Logger::TEAM, "rolesidebackmove::doDangerAreaMove: intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    } else if (home_side && ball_pos.x < -44.0 && std::fabs(ball_pos.y) < 18.0
               && !wm.existKickableTeammate()) {
        dlog.addText(Logger::TEAM, "rolesidebackmove::doDangerAreaMove: clear near our goal");
        vorn::Body_ClearBall2009().execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    } else {
        Bhv_BasicMove().execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBall());
    }
}

void rolesidebackmove::doDribbleBlockAreaMove(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D& ball_pos = wm.ball().pos();
    const Vector2D& self_pos = wm.self().pos();
    const bool home_side = on_home_side(ball_pos, home);

    // A ball more than 3 m behind this player on its wing is chased at its next position at full
    // power.
    if (ball_pos.x < self_pos.x && home_side && std::fabs(ball_pos.x - self_pos.x) > 3.0) {
        dlog.addText(Logger::TEAM, "rolesidebackmove::doDribbleBlockAreaMove: ball behind us");
        vorn::Body_GoToPoint2010(ball_pos + wm.ball().vel(), 0.5, ServerParam::i().maxPower(),
                                 -1.0, 100, true, 15.0)
            .execute(agent);
    } else if (home_side) {
        Bhv_BlockDribble(agent);
    } else {
        Bhv_BasicMove().execute(agent);
    }
}

void rolesidebackmove::doDefMidAreaMove(vorn::PlayerAgent* agent, const Vector2D& home)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D& ball_pos = wm.ball().pos();

    // Blocking in midfield needs the ball less than 15 m ahead, on our wing, wider than |y| 7, and
    // stamina above 60% of the maximum. This keeps a tired back in formation.
    if (ball_pos.x < wm.self().pos().x + 15.0 && on_home_side(ball_pos, home)
        && std::fabs(ball_pos.y) > 7.0
        && wm.self().stamina() > ServerParam::i().staminaMax() * 0.6) {
        Bhv_BlockDribble(agent);
    } else {
        Bhv_BasicMove().execute(agent);
    }
}

bool rolesidebackmove::Bhv_BlockDribble(vorn::PlayerAgent* agent)
{
    // The tackle uses probability 0.8 and a 90-degree parameter.
    if (Bhv_BasicTackle(0.8, 90.0).execute(agent)) {
        return true;
    }
    const vorn::WorldModel& wm = agent->world();
    // With no fastest opponent known there is nobody to block, and false is returned without
    // moving.
    if (!wm.interceptTable().fastestOpponent()) {
        return false;
    }
    // The target is 1 m towards our goal (negative x) from the ball, between the dribbler and the
    // goal.
    const Vector2D target = wm.ball().pos() + Vector2D(-1.0, 0.0);
    dlog.addText(Logger::TEAM, "rolesidebackmove::Bhv_BlockDribble: (%.1f %.1f)", target.x,
                 target.y);
    return vorn::Body_GoToPoint2010(target, 0.5, ServerParam::i().maxPower(), -1.0, 100, true,
                                    15.0)
        .execute(agent);
}
