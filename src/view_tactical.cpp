/*
 * Chooses the view width for each cycle. execute() sorts by play mode: the stopped modes go wide,
 * a taken penalty keeps the synchronised width, and our goalie-catch free kick widens only for the
 * goalie. Every other case goes to doDefault(), which judges by where the ball will be when the
 * first player of any team reaches it, how far that point is and how far the ball lies off the
 * body. doWide() and doSynch() only hand over to the library's wide and synchronised view actions,
 * so their results are those actions' results.
 */
#include <src/view_tactical.h>

#include <vorn/action/view_synch.h>
#include <vorn/action/view_wide.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/view_mode.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

using vorn::GameMode;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::ViewWidth;
using vorn::dlog;

bool View_Tactical::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    switch (wm.gameMode().type()) {
    case GameMode::BeforeKickOff:
    case GameMode::AfterGoal_:
    case GameMode::PenaltySetup_:
    case GameMode::PenaltyReady_:
    case GameMode::PenaltyMiss_:
    case GameMode::PenaltyScore_:
        dlog.addText(Logger::TEAM, "View_Tactical: wide in a stopped mode");
        return doWide(agent);
    case GameMode::PenaltyTaken_:
        dlog.addText(Logger::TEAM, "View_Tactical: synch in a penalty kick");
        return doSynch(agent);
    // Only our own goalie catch has a rule of its own; the opponent's catch breaks out of the
    // switch and falls through to doDefault().
    case GameMode::GoalieCatch_:
        if (wm.gameMode().side() == wm.ourSide()) {
            return doOurGoalieFreeKick(agent);
        }
        break;
    default:
        break;
    }
    return doDefault(agent);
}

bool View_Tactical::doOurGoalieFreeKick(vorn::PlayerAgent* agent)
{
    if (agent->world().self().goalie()) {
        dlog.addText(Logger::TEAM, "View_Tactical: our goalie's free kick, goalie wide");
        return doWide(agent);
    }
    return doDefault(agent);
}

bool View_Tactical::doDefault(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();

    // Without a valid ball position the predicted point below would mean nothing, so the widest
    // view is asked for to find the ball again.
    if (!wm.ball().posValid()) {
        dlog.addText(Logger::TEAM, "View_Tactical: ball lost, wide");
        return agent->doChangeView(ViewWidth::WIDE);
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    // reach is the earliest cycle at which anyone gets to the ball, for example 5, 3 and 7 give 3;
    // point is where the ball's own motion carries it by then.
    const int reach = std::min({ table.selfReachCycle(), table.teammateReachCycle(),
                                 table.opponentReachCycle() });
    const Vector2D point = wm.ball().inertiaPoint(reach);
    // Both the distance and the angle use the position and body direction after the commands
    // already queued this cycle, so a turn or dash decided earlier in this cycle is counted.
    const double dist = agent->effector().queuedNextSelfPos().dist(point);
    const double next_ball_angle =
        agent->effector().queuedNextAngleFromBody(agent->effector().queuedNextBallPos()).abs();

    // This branch is for the goalie who is not holding the ball, and only when the ball point is
    // more than 10 away, beyond our penalty area line or more than 20 from the centre of our goal.
    if (wm.self().goalie() && !wm.self().isKickable()) {
        const Vector2D goal(-SP.pitchHalfLength(), 0.0);
        if (dist > 10.0 || point.x > SP.ourPenaltyAreaLineX() || point.dist(goal) > 20.0) {
            // overshoot is how far the ball lies beyond what a full neck turn reaches, for example
            // a ball at 150 degrees with a maximum neck angle of 90 gives 60. It is compared with
            // half of each width less a 3 degree margin. If neither test passes, the goalie goes
            // on to the distance rules below.
            const double overshoot = next_ball_angle - SP.maxNeckAngle();
            if (overshoot > ViewWidth::width(ViewWidth::NORMAL) * 0.5 - 3.0) {
                dlog.addText(Logger::TEAM, "View_Tactical: goalie, overshoot %.1f, wide",
                             overshoot);
                return agent->doChangeView(ViewWidth::WIDE);
            }
            if (overshoot > ViewWidth::width(ViewWidth::NARROW) * 0.5 - 3.0) {
                dlog.addText(Logger::TEAM, "View_Tactical: goalie, overshoot %.1f, normal",
                             overshoot);
                return agent->doChangeView(ViewWidth::NORMAL);
            }
        }
    }

    // The tests run in order: beyond 40 wide, beyond 20 normal, and between 10 and 20 wide only
    // when the ball is more than 120 degrees off the body. For example, 15 away at 130 degrees
    // gives wide, while 15 away at 90 degrees goes on to the next test.
    if (dist > 40.0) {
        dlog.addText(Logger::TEAM, "View_Tactical: ball point %.1f away, wide", dist);
        return agent->doChangeView(ViewWidth::WIDE);
    }
    if (dist > 20.0) {
        dlog.addText(Logger::TEAM, "View_Tactical: ball point %.1f away, normal", dist);
        return agent->doChangeView(ViewWidth::NORMAL);
    }
    if (dist > 10.0 && next_ball_angle > 120.0) {
        dlog.addText(Logger::TEAM, "View_Tactical: ball %.1f away and %.1f behind, wide", dist,
                     next_ball_angle);
        return agent->doChangeView(ViewWidth::WIDE);
    }

    // When no teammate or opponent is known near the ball, the value 1000 makes the empty list
    // count as nobody near it.
    const double mate_dist = wm.teammatesFromBall().empty()
                                 ? 1000.0
                                 : wm.teammatesFromBall().front()->distFromBall();
    const double opp_dist = wm.opponentsFromBall().empty()
                                ? 1000.0
                                : wm.opponentsFromBall().front()->distFromBall();
    // The earlier tests leave only points up to 20 away here. A field player whose ball point and
    // ball are both more than 10 away, with nobody within 5 of the ball, takes the normal width.
    if (!wm.self().goalie() && mate_dist > 5.0 && opp_dist > 5.0 && dist > 10.0
        && wm.ball().distFromSelf() > 10.0) {
        dlog.addText(Logger::TEAM, "View_Tactical: nobody near the ball, normal");
        return agent->doChangeView(ViewWidth::NORMAL);
    }

    dlog.addText(Logger::TEAM, "View_Tactical: synch");
    return doSynch(agent);
}

bool View_Tactical::doWide(vorn::PlayerAgent* agent)
{
    // A new library action is built for each call, so these helpers keep no state between cycles.
    return vorn::View_Wide().execute(agent);
}

bool View_Tactical::doSynch(vorn::PlayerAgent* agent)
{
    return vorn::View_Synch().execute(agent);
}
