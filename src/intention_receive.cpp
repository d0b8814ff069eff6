/*
 * Runs a pass-receive intention for a limited number of executions. finished() checks its stop
 * conditions in order, and execute() spends one step, then intercepts or runs to the receive point
 * and queues a neck action chosen from the reach cycles. The last-execution time links the two:
 * finished() ends the intention once a cycle passes without execute().
 */
#include <src/intention_receive.h>

#include <src/neck_default_intercept_neck.h>
#include <src/neck_offensive_intercept_neck.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

using vorn::Logger;
using vorn::Vector2D;
using vorn::dlog;

IntentionReceive::IntentionReceive(const Vector2D& target_point, const double& dash_power,
                                   const double& buf, const int step,
                                   const vorn::GameTime& start_time)
    : M_target_point(target_point),
      M_dash_power(dash_power),
      M_buf(buf),
      M_step(step),
      M_last_execute_time(start_time)
{
}

bool IntentionReceive::finished(const vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    const char* reason = nullptr;
    if (M_step <= 0) {
        reason = "no step left";
    } else if (wm.self().isKickable()) {
        reason = "kickable";
    } else if (wm.existKickableTeammate()) {
        reason = "teammate kickable";
    } else if (wm.ball().distFromSelf() < 3.0) {
        reason = "ball near";
    } else if (M_last_execute_time.cycle() < wm.time().cycle() - 1) {
        reason = "not run in the last cycle";
    } else if (wm.self().pos().dist(M_target_point) < M_buf) {
        reason = "arrived";
    }

    if (reason) {
        dlog.addText(Logger::TEAM, "IntentionReceive: finished, %s", reason);
        return true;
    }
    return false;
}

bool IntentionReceive::execute(vorn::PlayerAgent* agent)
{
    if (M_step < 1) {
        dlog.addText(Logger::TEAM, "IntentionReceive: no step left");
        return false;
    }

    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();

    // The step is spent before the body action runs, so with M_step 1 this execution goes ahead
    // and the next finished() reports no step left.
    --M_step;
    M_last_execute_time = wm.time();

    agent->debugClient().setTarget(M_target_point);
    agent->debugClient().addMessage("IntentionRecv");

    vorn::NeckAction* neck = nullptr;
    const int self_min = table.selfReachCycle();
    // When we are more than five cycles from the ball, an intercept is tried first; if it issues
    // nothing, the player runs to the receive point instead.
    if (self_min > 5) {
        if (vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent)) {
            dlog.addText(Logger::TEAM, "IntentionReceive: intercept, %d steps left", M_step);
            agent->debugClient().addMessage("IntentionRecv%d:Intercept", M_step);
            neck = new Neck_OffensiveInterceptNeck();
        } else {
            dlog.addText(Logger::TEAM, "IntentionReceive: go to (%.2f %.2f), %d steps left",
                         M_target_point.x, M_target_point.y, M_step);
            agent->debugClient().addMessage("IntentionRecv%d:GoTo", M_step);
            agent->debugClient().setTarget(M_target_point);
            agent->debugClient().addCircle(vorn::Circle2D(M_target_point, M_buf));
            vorn::Body_GoToPoint2010(M_target_point, M_buf, M_dash_power, -1.0, 100, true, 15.0)
                .execute(agent);
            neck = new vorn::Neck_TurnToBallOrScan(0);
        }
    } else {
        dlog.addText(Logger::TEAM, "IntentionReceive: intercept, reach %d", self_min);
        agent->debugClient().addMessage("IntentionRecv:Intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
        // An opponent reaching the ball within two cycles after us (ours 3, theirs 5 gives 5 < 6)
        // gets the default intercept neck, which may look at a pass receiver; otherwise the
        // offensive neck is used.
        if (table.opponentReachCycle() < self_min + 3) {
            neck = new Neck_DefaultInterceptNeck(new vorn::Neck_TurnToBallOrScan(0));
        } else {
            neck = new Neck_OffensiveInterceptNeck();
        }
    }

    // Every branch above allocates neck, and the agent takes it over here.
    agent->setNeckAction(neck);
    return true;
}
