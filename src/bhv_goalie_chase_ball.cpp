/*
 * Decides whether the goalie chases the ball, and chases it. is_ball_chase_situation, in play-on
 * only, weighs reach steps, a shot seen by is_ball_shoot_moving, and where the interception would
 * be. execute tackles, intercepts inside the shrunk penalty area or moves to where the ball's path
 * crosses the goalie's x line, handing over to Bhv_GoalieBasicMove when that crossing is unusable.
 */
#include <src/bhv_goalie_chase_ball.h>

#include <src/bhv_basic_tackle.h>
#include <src/bhv_goalie_basic_move.h>

#include <vorn/action/body_back_dash.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_stop_dash.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

#include <algorithm>
#include <cmath>

using vorn::AngleDeg;
using vorn::Line2D;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;

namespace {

// Example: the ball 15 m away gives 2.5.
double chase_margin(const vorn::WorldModel& wm)
{
    return std::max(1.0, 0.1 * wm.ball().distFromSelf() + 1.0);
}

}  // namespace

bool Bhv_GoalieChaseBall::is_ball_chase_situation(const vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    if (wm.gameMode().type() != vorn::GameMode::PlayOn) {
        return false;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    // Ball about to be in the goal mouth. Example: self 7 steps and opponent 5 give 8 >= 7, so the
    // goalie chases.
    if (ball_next.x < -SP.pitchHalfLength() + 8.0 && ball_next.absY() < SP.goalHalfWidth() + 3.0) {
        if (wm.existKickableTeammate()) {
            return false;
        }
        if (wm.ball().distFromSelf() < 3.0 && self_min <= 3) {
            return true;
        }
        return opp_min + 3 >= self_min || opp_min > 6;
    }

    if (is_ball_shoot_moving(agent) && self_min < opp_min) {
        return true;
    }

    const Vector2D intercept_point = wm.ball().inertiaPoint(self_min);
    const double margin = chase_margin(wm);
    if (intercept_point.absY() > SP.penaltyAreaHalfWidth() - margin
        || intercept_point.x > SP.ourPenaltyAreaLineX() - margin) {
        return false;
    }
    if (wm.existKickableTeammate() && !wm.existKickableOpponent()) {
        return false;
    }
    if (self_min - 2 >= opp_min) {
        return false;
    }

    double opp_dist = 10000.0;
    // With no opponent found the distance stays 10000, so the test below passes.
    if (!wm.getOpponentNearestTo(intercept_point, 30, &opp_dist)) {
        opp_dist = 10000.0;
    }
    if (wm.self().pos().dist(intercept_point) - 2.0 > opp_dist) {
        return false;
    }
    return true;
}

bool Bhv_GoalieChaseBall::is_ball_shoot_moving(const vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const Vector2D& ball = wm.ball().pos();
    const Vector2D& vel = wm.ball().vel();

    if (wm.ball().distFromSelf() > 30.0 || ball.x > -34.5) {
        return false;
    }
    if (wm.existKickableOpponent() || wm.existKickableTeammate()) {
        return false;
    }
    // A ball hardly moving in x counts only when it already lies beyond x -46 near the goal mouth.
    if (std::fabs(vel.x) < 0.1) {
        return ball.x < -46.0 && ball.absY() < SP.goalHalfWidth() + 2.0;
    }

    const Line2D ball_line(ball, vel.th());
    if (!(std::fabs(ball_line.b()) > 0.1)
        || !(std::fabs(ball_line.getY(-SP.pitchHalfLength())) < SP.goalHalfWidth() + 2.0)) {
        return false;
    }
    if (!(ball.x < -40.0 && ball.absY() < 15.0)) {
        return false;
    }

    // Adds the geometric sum of the ball's steps; example: decay 0.94 and speed 2 travel about 33
    // m.
    const Vector2D final_point = ball + vel / (1.0 - SP.ballDecay());
    return vel.r() > 0.5 && final_point.x < -SP.pitchHalfLength() + 2.0;
}

bool Bhv_GoalieChaseBall::execute(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    if (Bhv_BasicTackle(0.8, 90.0).execute(agent)) {
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D intercept_point = wm.ball().inertiaPoint(self_min);
    const double margin = chase_margin(wm);
    const Line2D ball_line(wm.ball().pos(), wm.ball().vel().th());
    const Line2D defend_line(Vector2D(wm.self().pos().x, -10.0),
                             Vector2D(wm.self().pos().x, 10.0));
    const double line_dist = ball_line.dist(wm.self().pos());

    if (intercept_point.x > -SP.pitchHalfLength() - 1.0
        && intercept_point.x < SP.ourPenaltyAreaLineX() - margin
        && intercept_point.absY() < SP.penaltyAreaHalfWidth() - margin) {
        // save_recovery is set when the ball's path already passes within catch reach of the
        // goalie.
        const bool save_recovery = line_dist < SP.catchableArea();
        vorn::dlog.addText(Logger::TEAM, "bhv_goalie_chase_ball: normal intercept");
        vorn::Body_Intercept2009(save_recovery).execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return true;
    }

    // Invalid when the ball's path never meets the goalie's x line.
    Vector2D cut_point = ball_line.intersection(defend_line);
    if ((!cut_point.isValid() || line_dist < 0.8 * SP.catchableArea()
         || cut_point.absY() > SP.goalHalfWidth() + 3.0)
        && !wm.existKickableOpponent()) {
        // Intercepts only when the goalie is at most 2 steps slower and the point lies in the box;
        // otherwise it heads for the ball.
        if (opp_min + 2 >= self_min && intercept_point.x > -SP.pitchHalfLength() - 2.0
            && intercept_point.x < SP.ourPenaltyAreaLineX() - margin
            && intercept_point.absY() < SP.penaltyAreaHalfWidth() - margin) {
            if (vorn::Body_Intercept2009(false).execute(agent)) {
                agent->setNeckAction(new vorn::Neck_TurnToBall());
                return true;
            }
        }
        doGoToCatchPoint(agent, wm.ball().pos());
        return true;
    }

    if (!cut_point.isValid() || cut_point.absX() > SP.pitchHalfLength() + SP.catchableArea()
        || cut_point.x > SP.ourPenaltyAreaLineX() - SP.catchableArea()
        || cut_point.absY() > SP.penaltyAreaHalfWidth() - SP.catchableArea()) {
        if (vorn::Body_Intercept2009(false).execute(agent)) {
            agent->setNeckAction(new vorn::Neck_TurnToBall());
            return true;
        }
        return Bhv_GoalieBasicMove().execute(agent);
    }

    // The goalie stops when its own inertia point is already within tolerance of the crossing.
    const Vector2D my_final = wm.self().pos()
                              + wm.self().vel() / (1.0 - wm.self().playerType().playerDecay());
    const double tolerance = std::max(0.5, 0.1 * wm.ball().distFromSelf() + 0.2);
    if (my_final.dist(cut_point) < tolerance) {
        vorn::Body_StopDash(false).execute(agent);
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return true;
    }

    // Ball upfield: the point moves to 0 when it lies on the other side in y from the ball, else
    // it is halved; for example, y 6 with the ball at y 10 gives 3.
    if (wm.ball().pos().x > -35.0) {
        if (wm.ball().pos().y * cut_point.y < 0.0) {
            cut_point.y = 0.0;
        } else {
            cut_point.y *= 0.5;
        }
    }
    doGoToCatchPoint(agent, cut_point);
    return true;
}

void Bhv_GoalieChaseBall::doGoToCatchPoint(vorn::PlayerAgent* agent, const Vector2D& target)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();

    const Vector2D rel = target - self.pos();
    const double rel_dir = (rel.th() - self.body()).degree();
    // The buffer shrinks with distance; example: catch reach 2 at 10 m gives atan2(1.8, 10), about
    // 10 degrees.
    const double angle_buf = std::fabs(AngleDeg::atan2_deg(0.9 * SP.catchableArea(), rel.r()));
    const double available = self.stamina() + self.playerType().extraStamina();

    // Outside both buffers it turns the front or the back to the point, whichever is nearer.
    if (std::fabs(rel_dir) < angle_buf) {
        agent->doDash(std::min(available, SP.maxDashPower()), AngleDeg(0.0));
    } else if (std::fabs(rel_dir) > 180.0 - angle_buf) {
        // Full power; the stamina the dash may use is enforced when it is registered.
        vorn::Body_BackDash(SP.maxDashPower(), false).execute(agent);
    } else if (std::fabs(rel_dir) < 90.0) {
        agent->doTurn(AngleDeg(rel_dir));
    } else {
        agent->doTurn(AngleDeg(rel_dir - 180.0));
    }
    agent->setNeckAction(new vorn::Neck_TurnToBall());
}
