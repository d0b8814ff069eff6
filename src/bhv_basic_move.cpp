/*
 * Picks one action per call, in priority order. First comes a tackle through Bhv_BasicTackle. Next
 * is an intercept, taken when no teammate can kick the ball and the intercept table shows us
 * reaching it early. Otherwise the player runs to the Strategy position for its uniform number at
 * the normal dash power, turning to the ball when no run is made. The neck action is set on each
 * branch except the tackle, whose own execute sets one. Because every branch issues some body
 * action, the method never falls through to false.
 */
#include <src/bhv_basic_move.h>

#include <src/bhv_basic_tackle.h>
#include <src/neck_offensive_intercept_neck.h>
#include <src/strategy.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>

using vorn::Logger;
using vorn::Vector2D;
using vorn::dlog;

bool Bhv_BasicMove::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "Bhv_BasicMove");

    // A successful tackle is the whole move for this cycle, so the intercept and positioning steps
    // are skipped.
    if (Bhv_BasicTackle(0.8, 80.0).execute(agent)) {
        return true;
    }

    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();

    // Example: with self 5, mate 5 and opp 3, 5 <= 5 and 5 < 6 hold, so we intercept. With opp 2,
    // 5 < 5 fails and we keep position. A reach of 3 cycles or fewer always intercepts.
    if (!wm.existKickableTeammate()
        && (self_min <= 3 || (self_min <= mate_min && self_min < opp_min + 3))) {
        dlog.addText(Logger::TEAM, "Bhv_BasicMove: intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        agent->setNeckAction(new Neck_OffensiveInterceptNeck());
        return true;
    }

    const Vector2D target = Strategy::i().getPosition(wm.self().unum());
    const double dash_power = Strategy::get_normal_dash_power(wm);
    // The arrival tolerance is 10% of the ball distance, never under 1 m. A ball 30 m away gives
    // 3.0, and a ball 6 m away gives 1.0.
    const double dist_thr = std::max(1.0, wm.ball().distFromSelf() * 0.1);

    dlog.addText(Logger::TEAM, "Bhv_BasicMove: target=(%.1f %.1f) dist_thr=%.2f", target.x,
                 target.y, dist_thr);
    agent->debugClient().addMessage("BasicMove%.0f", dash_power);
    agent->debugClient().setTarget(target);
    agent->debugClient().addCircle(vorn::Circle2D(target, dist_thr));

    // When the go-to-point body action returns false, the body is turned to the ball instead, so a
    // body command is still issued this cycle.
    if (!vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToBall(1).execute(agent);
    }

    // An opponent holding the ball within 18 m keeps the neck fixed on the ball instead of
    // scanning.
    if (wm.existKickableOpponent() && wm.ball().distFromSelf() < 18.0) {
        agent->setNeckAction(new vorn::Neck_TurnToBall());
    } else {
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    }
    return true;
}
