/*
 * Positions the goalie. getTargetPoint picks a move point from where the ball will be, and execute
 * passes that same point to a tackle check and then to a fixed row of steps, stopping at the first
 * that issues a command. getBasicDashPower sets most steps' power from the ball's place, stamina
 * and opponent reach, and doGoToPointLookBall is the walk they share.
 */
#include <src/bhv_goalie_basic_move.h>

#include <src/bhv_basic_tackle.h>
#include <src/neck_goalie_turn_neck.h>

#include <vorn/action/bhv_go_to_point_look_ball.h>
#include <vorn/action/body_back_dash.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_stop_dash.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;

namespace {

// Fixed x lines, not read from the server parameters.
constexpr double GUARD_LINE_X = -51.0;
constexpr double GOAL_LINE_X = -52.5;

// Example: rate 0.1 with the ball 20 m away gives 2.0; with it 3 m away, 0.5.
double tolerance_of(const vorn::WorldModel& wm, const double rate)
{
    return std::max(0.5, rate * wm.ball().distFromSelf());
}

}  // namespace

bool Bhv_GoalieBasicMove::execute(vorn::PlayerAgent* agent)
{
    const Vector2D move_point = getTargetPoint(agent);
    vorn::dlog.addText(Logger::TEAM, "bhv_goalie_basic_move: move point (%.2f %.2f)",
                       move_point.x, move_point.y);

    if (Bhv_BasicTackle(0.8, 90.0).execute(agent)) {
        return true;
    }

    // Short-circuit evaluation runs each step only when every earlier one issued nothing. Body
    // direction is checked twice: with the opponent test before walking, and without it after.
    if (doPrepareDeepCross(agent, move_point) || doStopAtMovePoint(agent, move_point)
        || doMoveForDangerousState(agent, move_point) || doCorrectX(agent, move_point)
        || doCorrectBodyDir(agent, move_point, true) || doGoToMovePoint(agent, move_point)
        || doCorrectBodyDir(agent, move_point, false)) {
        return true;
    }

    agent->doTurn(AngleDeg(0.0));
    agent->setNeckAction(new Neck_GoalieTurnNeck());
    return true;
}

Vector2D Bhv_GoalieBasicMove::getTargetPoint(const vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();

    int ball_reach_step = 0;
    // With nobody able to kick, the ball is followed to where the first player of either team
    // reaches it; otherwise its current position is used.
    if (!wm.existKickableTeammate() && !wm.existKickableOpponent()) {
        ball_reach_step = std::min(table.teammateReachCycle(), table.opponentReachCycle());
    }
    const Vector2D base_point = wm.ball().inertiaPoint(ball_reach_step);

    const Vector2D right_post(-SP.pitchHalfLength(), SP.goalHalfWidth());
    const Vector2D left_post(-SP.pitchHalfLength(), -SP.goalHalfWidth());
    // Ball over 3 m wide of a post and nearly level with the goal line. Example with goal half
    // width 7: from the ball at (-50, 15), post (-52.5, 7) lies at about -107 degrees, so the
    // goalie stands just outside the post; from (-40, 15) it is about -147, which falls through.
    if (base_point.y > SP.goalHalfWidth() + 3.0) {
        const double angle = (right_post - base_point).th().degree();
        if (-140.0 < angle && angle < -90.0) {
            return Vector2D(GOAL_LINE_X, SP.goalHalfWidth() + 0.001);
        }
    } else if (base_point.y < -SP.goalHalfWidth() - 3.0) {
        const double angle = (left_post - base_point).th().degree();
        if (90.0 < angle && angle < 140.0) {
            return Vector2D(GOAL_LINE_X, -SP.goalHalfWidth() - 0.001);
        }
    }

    // Ball within 8 m of the goal line and wide of the goal: guard the near post from just inside
    // it.
    if (base_point.x < -SP.pitchHalfLength() + 8.0
        && base_point.absY() > SP.goalHalfWidth() + 2.0) {
        const double y = SP.goalHalfWidth() - 0.1;
        return Vector2D(GUARD_LINE_X, base_point.y < 0.0 ? -y : y);
    }

    const Vector2D aim_point(-SP.pitchHalfLength() - 7.0, 0.0);
    Vector2D ball_point = base_point;
    // The ball is projected up to 5 more steps from base_point with its current velocity, fewer if
    // an opponent reaches it sooner.
    if (!wm.existKickableOpponent()) {
        int n = 5;
        if (table.opponentReachCycle() < n) {
            n = table.opponentReachCycle();
            vorn::dlog.addText(Logger::TEAM, "bhv_goalie_basic_move: opponent reach %d", n);
        }
        ball_point = vorn::inertia_n_step_point(base_point, wm.ball().vel(), n, SP.ballDecay());
    }
    // Keeps the ball point in front of aim_point, so the line between them is never vertical.
    ball_point.x = std::max(ball_point.x, aim_point.x + 0.1);

    // Example with half length 52.5: the ball at (-30, 10) and the aim point at (-59.5, 0) give y
    // = 10 × 8.5 / 29.5, about 2.9, inside the clamp.
    const double y = vorn::Line2D(ball_point, aim_point).getY(GUARD_LINE_X);
    const double max_y = SP.goalHalfWidth() - 0.5;
    return Vector2D(GUARD_LINE_X, std::clamp(y, -max_y, max_y));
}

double Bhv_GoalieBasicMove::getBasicDashPower(const vorn::PlayerAgent* agent,
                                              const Vector2D& move_point)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();
    const Vector2D& ball = wm.ball().pos();
    const double recover_power = self.playerType().staminaIncMax() * self.recovery();
    const double stamina_max = SP.staminaMax();

    // More than 3 m off in x always gets full power.
    if (std::fabs(self.pos().x - move_point.x) > 3.0) {
        return SP.maxDashPower();
    }
    // Ball beyond x -30: the power is halved when stamina is under 90%.
    if (ball.x > -30.0) {
        return self.stamina() < 0.9 * stamina_max ? 0.5 * recover_power : recover_power;
    }
    // Ball between -30 and the penalty-area line: the wide ball, the ball moving upfield, the
    // opponent within 3 steps and low stamina are checked in that order.
    if (ball.x > SP.ourPenaltyAreaLineX()) {
        if (ball.absY() > 20.0) {
            return recover_power;
        }
        if (wm.ball().vel().x > 1.0) {
            return 0.5 * recover_power;
        }
        if (wm.interceptTable().opponentReachCycle() <= 3) {
            return SP.maxDashPower();
        }
        if (self.stamina() < 0.7 * stamina_max) {
            return 0.7 * recover_power;
        }
        return 0.6 * SP.maxDashPower();
    }
    // Inside the penalty-area line: full power when the ball is central or on the other side of
    // the goalie in y.
    if (ball.absY() < 15.0 || ball.y * self.pos().y < 0.0) {
        return SP.maxDashPower();
    }
    return recover_power;
}

bool Bhv_GoalieBasicMove::doPrepareDeepCross(vorn::PlayerAgent* agent, const Vector2D& move_point)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // Acts only for move points near a post and a ball at least 60 degrees off the axis from our
    // goal centre.
    if (move_point.absY() < SP.goalHalfWidth() - 0.8) {
        return false;
    }
    if ((wm.ball().pos() - SP.ourTeamGoalPos()).th().abs() < 60.0) {
        return false;
    }

    const double tolerance = tolerance_of(wm, 0.1);
    // Compares the point where the goalie's inertia stops it, not its current position.
    if (wm.self().inertiaFinalPoint().dist(move_point) > tolerance) {
        doGoToPointLookBall(agent, move_point, wm.ball().angleFromSelf(), tolerance,
                            getBasicDashPower(agent, move_point), 0.7);
        return true;
    }

    vorn::Body_TurnToAngle(AngleDeg(wm.ball().pos().y < 0.0 ? 10.0 : -10.0)).execute(agent);
    agent->setNeckAction(new Neck_GoalieTurnNeck());
    return true;
}

bool Bhv_GoalieBasicMove::doStopAtMovePoint(vorn::PlayerAgent* agent, const Vector2D& move_point)
{
    const vorn::WorldModel& wm = agent->world();
    const double tolerance = tolerance_of(wm, 0.1);

    // Stops only when the goalie is inside the tolerance now but would drift out of it.
    if (!(wm.self().pos().dist(move_point) < tolerance)) {
        return false;
    }
    if (wm.self().inertiaFinalPoint().dist(move_point) < tolerance) {
        return false;
    }

    vorn::Body_StopDash(true).execute(agent);
    agent->setNeckAction(new Neck_GoalieTurnNeck());
    return true;
}

bool Bhv_GoalieBasicMove::doMoveForDangerousState(vorn::PlayerAgent* agent,
                                                  const Vector2D& move_point)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    // Blocks only when the goalie is over 0.5 m off in x, the ball's next position is within 11 m
    // of the goal line and 1 m beyond a post, and an opponent is within 2 m of the ball.
    if (std::fabs(move_point.x - wm.self().pos().x) <= 0.5
        || ball_next.x >= -SP.pitchHalfLength() + 11.0
        || ball_next.absY() >= SP.goalHalfWidth() + 1.0 || wm.opponentsFromBall().empty()
        || wm.opponentsFromBall().front()->distFromBall() >= 2.0) {
        return false;
    }

    // 2.5 m goal-side of that opponent, but never further out than the goalie stands now.
    Vector2D block_point(wm.opponentsFromBall().front()->pos().x - 2.5, move_point.y);
    block_point.x = std::min(block_point.x, wm.self().pos().x);
    vorn::dlog.addText(Logger::TEAM, "bhv_goalie_basic_move: block (%.2f %.2f)", block_point.x,
                       block_point.y);

    // doGoToMovePoint corrects y only; when y already fits, a full-power walk to the block point
    // runs instead.
    if (!doGoToMovePoint(agent, block_point)) {
        doGoToPointLookBall(agent, block_point, wm.ball().angleFromSelf(),
                            tolerance_of(wm, 0.1), SP.maxDashPower(), 0.7);
    }
    return true;
}

bool Bhv_GoalieBasicMove::doCorrectX(vorn::PlayerAgent* agent, const Vector2D& move_point)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();

    if (std::fabs(move_point.x - self.pos().x) < 0.5) {
        return false;
    }
    // x is corrected when no opponent is about to get the ball or the ball is over 18 m away.
    const bool opponent_far = !wm.existKickableOpponent()
                              && wm.interceptTable().opponentReachCycle() > 3;
    if (!opponent_far && !(wm.ball().distFromSelf() > 18.0)) {
        return false;
    }

    const double dash_power = getBasicDashPower(agent, move_point);
    // When the go-to issues nothing, the goalie turns side-on by the sign of its current body
    // angle.
    if (!wm.existKickableOpponent() && wm.ball().distFromSelf() > 30.0) {
        if (!vorn::Body_GoToPoint2010(move_point, 0.5, dash_power, -1.0, 100, true, 15.0)
                 .execute(agent)) {
            vorn::Body_TurnToAngle(AngleDeg(self.body().degree() > 0.0 ? 90.0 : -90.0))
                .execute(agent);
        }
        agent->setNeckAction(new vorn::Neck_TurnToBall());
        return true;
    }

    doGoToPointLookBall(agent, move_point, wm.ball().angleFromSelf(), 0.5, dash_power, 0.7);
    return true;
}

bool Bhv_GoalieBasicMove::doCorrectBodyDir(vorn::PlayerAgent* agent, const Vector2D& move_point,
                                           const bool consider_opp)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    const AngleDeg target_angle(ball_next.y < 0.0 ? -90.0 : 90.0);

    // Skips when the body is within 5 degrees of ±90 towards the ball's next side, or when the
    // ball is at least 60 degrees off our goal's axis.
    if ((self.body() - target_angle).abs() < 5.0) {
        return false;
    }
    if ((wm.ball().pos() - SP.ourTeamGoalPos()).th().abs() >= 60.0) {
        return false;
    }

    // The turn waits unless the nearest opponent is over 7 m from the ball (100 when there is
    // none), the ball is over 20 m away, or y already fits within 1 m with no opponent kicking.
    if (consider_opp) {
        const double opp_ball_dist = wm.opponentsFromBall().empty()
                                         ? 100.0
                                         : wm.opponentsFromBall().front()->distFromBall();
        const bool turn = opp_ball_dist > 7.0 || wm.ball().distFromSelf() > 20.0
                          || (std::fabs(move_point.y - self.pos().y) < 1.0
                              && !wm.existKickableOpponent());
        if (!turn) {
            return false;
        }
    }

    vorn::Body_TurnToAngle(target_angle).execute(agent);
    agent->setNeckAction(new Neck_GoalieTurnNeck());
    return true;
}

bool Bhv_GoalieBasicMove::doGoToMovePoint(vorn::PlayerAgent* agent, const Vector2D& move_point)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const vorn::SelfObject& self = wm.self();

    const double tolerance = tolerance_of(wm, 0.08);
    const double y_diff = std::fabs(move_point.y - self.pos().y);
    if (y_diff < tolerance) {
        return false;
    }

    double dash_power = getBasicDashPower(agent, move_point);
    if (std::fabs(self.body().abs() - 90.0) >= 7.0) {
        doGoToPointLookBall(agent, move_point, wm.ball().angleFromSelf(), tolerance, dash_power,
                            0.7);
        return true;
    }

    // Side-on already: dash along the body line without turning, one dash at most as far as
    // the point.
    dash_power = std::min(dash_power, y_diff / self.dashRate());
    const double body = self.body().degree();
    // Near +90 the body faces positive y, so a target on the other side takes a back dash. Example
    // for the cap above: dash rate 0.006 and y_diff 0.5 give about 83.
    if ((move_point.y > self.pos().y && body < 0.0)
        || (move_point.y <= self.pos().y && body > 0.0)) {
        vorn::Body_BackDash(dash_power, false).execute(agent);
    } else {
        agent->doDash(SP.normalizeDashPower(dash_power), AngleDeg(0.0));
    }
    agent->setNeckAction(new Neck_GoalieTurnNeck());
    return true;
}

void Bhv_GoalieBasicMove::doGoToPointLookBall(vorn::PlayerAgent* agent, const Vector2D& target,
                                              const AngleDeg& body_angle, const double dist_thr,
                                              const double dash_power,
                                              const double back_power_rate)
{
    const vorn::GameMode::Type mode = agent->world().gameMode().type();
    if (mode == vorn::GameMode::PlayOn || mode == vorn::GameMode::PenaltyTaken_) {
        vorn::Bhv_GoToPointLookBall(target, dist_thr, dash_power, back_power_rate)
            .execute(agent);
        return;
    }

    if (!vorn::Body_GoToPoint2010(target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        vorn::Body_TurnToAngle(body_angle).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_TurnToBall());
}
