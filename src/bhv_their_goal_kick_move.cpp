/*
 * Positions our players during the opponents' goal kick. execute first tries doChaseBall. Next it
 * looks for the point where the ball leaves their grown penalty area. It heads there only when no
 * teammate is nearer to that point, after adjust_crossing_point has moved it so the run stays
 * outside the area. Otherwise doNormal sends the player to a home-based spot that normal_target
 * keeps beside the area.
 */
#include <src/bhv_their_goal_kick_move.h>

#include <src/bhv_set_play.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/rect_2d.h>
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

/// Their penalty area grown by 0.75 m at its front line and on both sides.
const vorn::Rect2D& expand_their_penalty()
{
    // Built once, on the first call, from the server parameters read at that moment. The left edge
    // sits 0.75 before their penalty line and the width grows by 0.75 on each side. The right edge
    // stays at penaltyAreaLineX + penaltyAreaLength.
    static const vorn::Rect2D rect = [] {
        const ServerParam& SP = ServerParam::i();
        return vorn::Rect2D(SP.theirPenaltyAreaLineX() - 0.75, -SP.penaltyAreaHalfWidth() - 0.75,
                            SP.penaltyAreaLength() + 0.75, SP.penaltyAreaWidth() + 1.5);
    }();
    return rect;
}

}  // namespace

bool Bhv_TheirGoalKickMove::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "bhv_their_goal_kick_move: execute");
    if (doChaseBall(agent)) {
        return true;
    }
    const vorn::WorldModel& wm = agent->world();
    Vector2D c = crossing_point(wm);
    if (!c.isValid()) {
        doNormal(agent);
        return true;
    }

    // 100 is the starting value passed to the query. We take the crossing only when we are not
    // farther from it than the nearest teammate the query reports, so on a tie we go.
    double nearest = 100.0;
    wm.getTeammateNearestTo(c, 10, &nearest);
    if (wm.self().pos().dist(c) > nearest) {
        doNormal(agent);
        return true;
    }

    const ServerParam& SP = ServerParam::i();
    // Uses our position before moving, so the side we choose depends on where we stand now.
    c = adjust_crossing_point(c, wm.self().pos());
    // 80% of the largest dash power, passed through getSafetyDashPower.
    const double dash_power = wm.self().getSafetyDashPower(SP.maxDashPower() * 0.8);
    // For example, the ball 20 m away gives a 1.4 m tolerance, and anything under about 14.3 m
    // gives the 1 m floor.
    const double dist_thr = std::max(1.0, wm.ball().distFromSelf() * 0.07);
    agent->debugClient().addMessage("GoalKickMove:Cross");
    agent->debugClient().setTarget(c);
    if (!vorn::Body_GoToPoint2010(c, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToBall(1).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}

// A moving ball (speed over 0.2) must be inside the grown area. The ray along its velocity must
// then cross the boundary exactly once, and that point is returned. A still ball deep in the area
// gives no crossing. Otherwise we wait 0.76 in front of their penalty line at the ball's y, which
// is just outside the grown rectangle. For example, a ball at y = 20 gives (penaltyAreaLineX -
// 0.76, 20).
Vector2D Bhv_TheirGoalKickMove::crossing_point(const vorn::WorldModel& wm)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D ball = wm.ball().pos();
    if (wm.ball().vel().r() > 0.2) {
        if (!expand_their_penalty().contains(ball)) {
            // A moving ball outside the area leaves no crossing to wait for.
            return Vector2D::INVALIDATED;
        }
        Vector2D sol1, sol2;
        const int n = expand_their_penalty().intersection(vorn::Ray2D(ball, wm.ball().vel().th()),
                                                          &sol1, &sol2);
        // Zero or two intersections both give an invalid point.
        return n == 1 ? sol1 : Vector2D::INVALIDATED;
    }
    // "Deep" means more than 7 m past the penalty line and within 2 m beyond the goal area's half
    // width in y.
    if (ball.x > SP.theirPenaltyAreaLineX() + 7.0
        && std::fabs(ball.y) < SP.goalAreaHalfWidth() + 2.0) {
        return Vector2D::INVALIDATED;
    }
    return Vector2D(SP.theirPenaltyAreaLineX() - 0.76, ball.y);
}

Vector2D Bhv_TheirGoalKickMove::adjust_crossing_point(const Vector2D& c, const Vector2D& self_pos)
{
    const ServerParam& SP = ServerParam::i();
    Vector2D result = c;
    // When the point is in front of the area but we already stand at or past 0.5 before its line,
    // y moves to half-width - 0.5 on our own side. For example, c = (x, 5) with us at y = -3 gives
    // y = -(penaltyAreaHalfWidth - 0.5).
    if (c.x < SP.theirPenaltyAreaLineX() && self_pos.x > SP.theirPenaltyAreaLineX() - 0.5) {
        result.y = SP.penaltyAreaHalfWidth() - 0.5;
        if (self_pos.y < 0.0) {
            result.y *= -1.0;
        }
    } else if (c.y > SP.penaltyAreaHalfWidth()
               && std::fabs(self_pos.y) < SP.penaltyAreaHalfWidth() + 0.5) {
        // just outside the area on the crossing's own side (c.y > 0 here), whichever side
        // the player comes from
        result.y = SP.penaltyAreaHalfWidth() + 0.5;
    }
    return result;
}

Vector2D Bhv_TheirGoalKickMove::normal_target(const Vector2D& home, const Vector2D& ball,
                                              const Vector2D& self_pos)
{
    const ServerParam& SP = ServerParam::i();
    Vector2D target = home;
    // Forward players (home x > 25) move 40% of the way towards the ball's y when the ball is on
    // the other side or they are within 10 m of the centre line. For example, home y = -8 and ball
    // y = 20 gives -8 + 28 * 0.4 = 3.2.
    if (home.x > 25.0 && (ball.y * home.y < 0.0 || std::fabs(home.y) < 10.0)) {
        target.y += (ball.y - home.y) * 0.4;
    }
    // Once past their penalty line, a target within the area's width goes to half-width + 0.5 on
    // our own side.
    if (self_pos.x > SP.theirPenaltyAreaLineX() && std::fabs(target.y) < SP.penaltyAreaHalfWidth()) {
        target.y = SP.penaltyAreaHalfWidth() + 0.5;
        if (self_pos.y < 0.0) {
            target.y *= -1.0;
        }
    }
    return target;
}

void Bhv_TheirGoalKickMove::doNormal(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D home = Bhv_SetPlay::home_position(wm);
    const double dash_power = Bhv_SetPlay::get_set_play_dash_power(wm, home);
    const Vector2D target = normal_target(home, wm.ball().pos(), wm.self().pos());
    const double dist_thr = std::max(1.0, wm.ball().distFromSelf() * 0.07);
    agent->debugClient().addMessage("GoalKickMove");
    agent->debugClient().setTarget(target);
    if (!vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToBall(1).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
}

// Chases only a moving ball (speed at least 0.2) that we reach within 10 cycles. p is where the
// ball will be when we reach it. No chase happens when p lies in the penalty area grown by 1 m.
bool Bhv_TheirGoalKickMove::doChaseBall(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const int self_min = wm.interceptTable().selfReachCycle();
    if (wm.ball().vel().r() < 0.2 || self_min > 10) {
        return false;
    }
    const Vector2D p = wm.ball().inertiaPoint(self_min);
    const vorn::Rect2D chase_area(SP.theirPenaltyAreaLineX() - 1.0,
                                  -(SP.penaltyAreaHalfWidth() + 1.0),
                                  SP.penaltyAreaLength() + 1.0, SP.penaltyAreaWidth() + 2.0);
    if (chase_area.contains(p)) {
        return false;
    }
    const Vector2D self_pos = wm.self().pos();
    // Also no chase when p is past 1 m before the penalty line while we stand in front of the
    // area, within its width plus 0.5.
    if (p.x > SP.theirPenaltyAreaLineX() - 1.0 && self_pos.x < SP.theirPenaltyAreaLineX() - 1.0
        && std::fabs(self_pos.y) < SP.penaltyAreaHalfWidth() + 0.5) {
        return false;
    }
    agent->debugClient().addMessage("GKickGetBall");
    vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    return true;
}
