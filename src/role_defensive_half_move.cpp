/*
 * Implements the defensive midfielder's moves without the ball on top of the centre-back moves.
 * Each situation tries a tackle first. It then compares the intercept table's reach cycles for
 * self, teammates and opponents to choose between intercepting, blocking, marking and heading
 * home. The home position is read from the strategy by uniform number on every call.
 */
#include <src/role_defensive_half_move.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_tackle.h>
#include <src/bhv_danger_area_tackle.h>
#include <src/role_center_back_move.h>
#include <src/strategy.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_and_player.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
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

Vector2D home_position(const vorn::WorldModel& wm)
{
    return Strategy::i().getPosition(wm.self().unum());
}

// Walks home at dash_power; the basic move takes over once there (or when no move helps).
void go_home(vorn::PlayerAgent* agent, const double dash_power)
{
    const vorn::WorldModel& wm = agent->world();
    // The threshold is at least 0.5 and otherwise 10 % of the ball's distance, so a ball 30 away
    // lets us stop 3 short of home.
    const double dist_thr = std::max(0.5, wm.ball().distFromSelf() * 0.1);
    if (!vorn::Body_GoToPoint2010(home_position(wm), dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        Bhv_BasicMove().execute(agent);
    }
}

}  // namespace

void roledefensivehalfmove::doCrossBlockMove(vorn::PlayerAgent* agent)
{
    // A fresh centre-back move object is built on each call; the stamina flag of get_dash_power is
    // the only state it shares.
    rolecenterbackmove().doMarkMove(agent, home_position(agent->world()));
}

void roledefensivehalfmove::doDefensiveMove(vorn::PlayerAgent* agent)
{
    if (Bhv_BasicTackle(0.85, 75.0).execute(agent)) {
        return;
    }

    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const Vector2D reach_point = wm.ball().inertiaPoint(self_min);

    // Take the ball only when no teammate holds it, its stopping point at our reach cycle is
    // within 13 of home, and we beat every teammate to it. For example, with self 3 and teammate
    // 5, an opponent at 2 (below 4) means we block the dribbler, while an opponent at 4 means we
    // intercept.
    if (!wm.existKickableTeammate() && reach_point.dist(home_position(wm)) < 13.0
        && self_min < mate_min) {
        if (opp_min < mate_min - 1) {
            dlog.addText(Logger::TEAM, "roledefensivehalfmove::doDefensiveMove: block");
            rolecenterbackmove().Bhv_BlockDribble(agent);
        } else {
            dlog.addText(Logger::TEAM, "roledefensivehalfmove::doDefensiveMove: intercept");
            vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        }
    } else {
        go_home(agent, ServerParam::i().maxPower());
    }
    // The neck is set on every path that gets past the tackle, whichever body move ran.
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
}

void roledefensivehalfmove::doDribbleBlockMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();
    // Computed from this cycle's table before the tackle; a tie with a teammate or an opponent
    // does not count as first.
    const bool first = table.selfReachCycle() < table.teammateReachCycle()
                       && table.selfReachCycle() < table.opponentReachCycle();

    if (Bhv_BasicTackle(0.8, 80.0).execute(agent)) {
        return;
    }

    if (first) {
        dlog.addText(Logger::TEAM, "roledefensivehalfmove::doDribbleBlockMove: intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
    } else {
        // Going home uses the shared stamina-saving dash power.
        go_home(agent, rolecenterbackmove().get_dash_power(agent, home_position(wm)));
    }
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
}

void roledefensivehalfmove::doDangerAreaMove(vorn::PlayerAgent* agent)
{
    if (Bhv_DangerAreaTackle(0.85).execute(agent)) {
        return;
    }

    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();
    const Vector2D home = home_position(wm);
    // Where the ball stops by the time the fastest opponent reaches it.
    const Vector2D opp_reach_point = wm.ball().inertiaPoint(opp_min);

    rolecenterbackmove cb_move;

    // Mark when that point lies outside the goal mouth's half width, or when a teammate reaches
    // the ball more than 2 cycles before us; for example, self 6 against teammate 3 marks.
    if (std::fabs(opp_reach_point.y) >= ServerParam::i().goalHalfWidth()
        || mate_min < self_min - 2) {
        dlog.addText(Logger::TEAM, "roledefensivehalfmove::doDangerAreaMove: mark");
        cb_move.doMarkMove(agent, home);
        return;
    }

    const Vector2D& ball_pos = wm.ball().pos();
    // Attack the ball only when an opponent beats our teammates to it, arrives no more than 2
    // cycles after us, and we are at most 1 behind the ball in x. The ball must also be moving
    // toward our goal faster than 0.7, be held, or be reached within a cycle. The run targets the
    // ball's next position.
    if (opp_min < mate_min && opp_min < self_min + 3 && wm.self().pos().x + 1.0 > ball_pos.x
        && (wm.ball().vel().x < -0.7 || wm.existKickableOpponent() || opp_min <= 1)) {
        dlog.addText(Logger::TEAM, "roledefensivehalfmove::doDangerAreaMove: attack the ball");
        vorn::Body_GoToPoint2010(ball_pos + wm.ball().vel(), 0.1,
                                 cb_move.get_dash_power(agent, ball_pos), -1.0, 100, true, 15.0)
            .execute(agent);
        const vorn::PlayerObject* fastest_opp = table.fastestOpponent();
        if (fastest_opp && opp_min <= 1) {
            agent->setNeckAction(new vorn::Neck_TurnToBallAndPlayer(fastest_opp, 0));
        } else {
            agent->setNeckAction(new vorn::Neck_TurnToBall());
        }
        return;
    }

    // The basic move only when winning the ball or marking registered nothing.
    if (self_min < mate_min) {
        if (cb_move.Getball(agent, home)) {
            return;
        }
    } else {
        cb_move.doMarkMove(agent, home);
        // doMarkMove may return with no body command, as in the covering case outside the Danger
        // area, so the effector is checked before falling back to the basic move.
        if (agent->effector().bodyCommand()) {
            return;
        }
    }
    Bhv_BasicMove().execute(agent);
}
