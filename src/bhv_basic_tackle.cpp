/*
 * Tackles or fouls only when the probability is high enough and the situation calls for it, then
 * chooses the direction by server version. Before 12 it uses a fixed forward/backward rule. Before
 * 14 it runs a 10-degree search whose outcome is kept in file-level statics. From 14 it uses
 * TackleGenerator's best result. execute does the shared gating: foul-or-tackle choice, the
 * M_min_prob test, and the need test built from intercept cycles, the ball's course and goal
 * geometry. Only then does it dispatch to one of the three helpers, each of which sets the neck
 * action when it tackles.
 */
#include <src/bhv_basic_tackle.h>

#include <src/chain_action/tackle_generator.h>

#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/card.h>
#include <vorn/common/game_time.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <cmath>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

namespace {

// The version-12 rule's search, shared by every instance and renewed once per game time.
vorn::GameTime s_v12_time(0, 0);
// These two hold the search outcome for s_v12_time and are read only while wm.time() still equals
// it.
AngleDeg s_v12_best_angle(0.0);
bool s_v12_result = false;

}  // namespace

bool Bhv_BasicTackle::execute(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    double tackle_prob = wm.self().tackleProbability();
    bool use_foul = false;

    const Vector2D ball_pos = wm.ball().pos();
    // A foul is chosen only from version 14 on, with no card, when foulProbability beats the
    // tackle probability. The ball must also lie outside our penalty area by a 0.5 m margin,
    // either past its line in x or beyond its half width in y.
    if (agent->config().version() >= 14.0 && wm.self().card() == vorn::NO_CARD
        && (ball_pos.x > SP.ourPenaltyAreaLineX() + 0.5
            || std::fabs(ball_pos.y) > SP.penaltyAreaHalfWidth() + 0.5)
        && wm.self().foulProbability() > tackle_prob) {
        tackle_prob = wm.self().foulProbability();
        use_foul = true;
    }

    // M_min_prob is tested against whichever probability was chosen, so a foul can pass this check
    // when a plain tackle would not.
    if (M_min_prob > tackle_prob) {
        dlog.addText(Logger::TEAM, "Bhv_BasicTackle: failed. low tackle prob = %.2f < %.2f",
                     tackle_prob, M_min_prob);
        return false;
    }

    const vorn::InterceptTable& table = wm.interceptTable();
    const int self_min = table.selfReachCycle();
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();

    const Vector2D self_reach_point = wm.ball().inertiaPoint(self_min);

    bool ball_shot_to_our_goal = false;
    // The ball's course is checked only when its point at our reach cycle lies past our goal line.
    // A ray along the ball velocity must then cross that line within goal half width + 1 m.
    if (self_reach_point.x < -SP.pitchHalfLength()) {
        const vorn::Ray2D ball_ray(ball_pos, wm.ball().vel().th());
        const vorn::Line2D goal_line(Vector2D(-SP.pitchHalfLength(), -10.0),
                                     Vector2D(-SP.pitchHalfLength(), 10.0));
        const Vector2D cross = ball_ray.intersection(goal_line);
        if (cross.isValid() && std::fabs(cross.y) < SP.goalHalfWidth() + 1.0) {
            ball_shot_to_our_goal = true;
            dlog.addText(Logger::TEAM, "Bhv_BasicTackle: ball is moving to our goal");
        }
    }

    const Vector2D their_goal = SP.theirTeamGoalPos();
    // Example for the third clause: opp 2, self 6 and mate 7 give 2 < 3 and 2 < 4, so the tackle
    // is necessary. The last clause covers being at least 5 cycles from the ball while it is
    // within 10 m of their goal and our body points within 45 degrees of that goal.
    const bool necessary = wm.existKickableOpponent() || ball_shot_to_our_goal
        || (opp_min < self_min - 3 && opp_min < mate_min - 3)
        || (self_min > 4 && ball_pos.dist(their_goal) < 10.0
            && ((their_goal - wm.self().pos()).th() - wm.self().body()).abs() < 45.0);
    if (!necessary) {
        dlog.addText(Logger::TEAM, "Bhv_BasicTackle: not necessary");
        return false;
    }

    if (agent->config().version() < 12.0) {
        return executeOld(agent);
    }
    if (agent->config().version() < 14.0) {
        return executeV12(agent);
    }
    return executeV14(agent, use_foul);
}

bool Bhv_BasicTackle::executeOld(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();
    const double abs_body = wm.self().body().abs();

    double power = 0.0;
    // A body within M_body_thr of 0 degrees tackles forward at full power. One within M_body_thr
    // of 180 tackles backward with negative power, but only when the server allows back tackles.
    if (abs_body < M_body_thr) {
        power = SP.maxTacklePower();
        agent->debugClient().addMessage("Tackle+");
    } else if (SP.maxBackTacklePower() > 0.0 && abs_body > 180.0 - M_body_thr) {
        power = -SP.maxBackTacklePower();
        agent->debugClient().addMessage("Tackle-");
    } else {
        dlog.addText(Logger::TEAM, "Bhv_BasicTackle: failed. no tackle body direction");
        return false;
    }

    agent->doTackle(power, false);
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    return true;
}

bool Bhv_BasicTackle::executeV12(vorn::PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    // A second call in the same cycle replays the cached direction, or the cached failure, without
    // searching again.
    if (s_v12_time == wm.time()) {
        dlog.addText(Logger::TEAM, "Bhv_BasicTackle: called several times in one cycle");
        if (s_v12_result) {
            agent->debugClient().addMessage("BasicTackle%.0f", s_v12_best_angle.degree());
            agent->doTackle((s_v12_best_angle - wm.self().body()).degree(), false);
            agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
        }
        return s_v12_result;
    }

    // The time is stored before searching, so a failed search is cached too and later calls this
    // cycle return false.
    s_v12_time = wm.time();
    s_v12_result = false;

    const Vector2D ball_pos = wm.ball().pos();
    Vector2D opp_push(0.0, 0.0);
    if (wm.existKickableOpponent()) {
        // A kickable opponent is assumed to push the ball 0.5 toward our goal, and that push is
        // added to every candidate velocity.
        opp_push = (SP.ourTeamGoalPos() - ball_pos).setLengthVector(0.5);
    }

    const bool shoot_check = ball_pos.dist(SP.theirTeamGoalPos()) < 20.0;
    const double ball_rel = (wm.ball().angleFromSelf() - wm.self().body()).abs();
    // The rate falls linearly with the ball's angle off the body: full at 0 degrees, 0.75 at 90
    // and half at 180.
    const double tackle_rate = SP.tacklePowerRate() * (1.0 - 0.5 * ball_rel / 180.0);
    const vorn::Line2D their_goal_line(Vector2D(SP.pitchHalfLength(), -10.0),
                                       Vector2D(SP.pitchHalfLength(), 10.0));

    double best_speed = -1.0;
    AngleDeg best_angle(0.0);

    for (int a = -180; a < 180; a += 10) {
        const AngleDeg target_angle(static_cast<double>(a));
        const double rel = (target_angle - wm.self().body()).abs();
        // Power interpolates from maxTacklePower at 0 degrees off the body to maxBackTacklePower
        // at 180, and is then scaled by tackle_rate.
        const double power = (SP.maxBackTacklePower()
                              + (SP.maxTacklePower() - SP.maxBackTacklePower())
                                  * (1.0 - rel / 180.0))
            * tackle_rate;

        Vector2D vel = wm.ball().vel() + Vector2D::polar2vector(power, target_angle) + opp_push;
        double speed = vel.r();
        if (speed > SP.ballSpeedMax()) {
            vel.setLength(SP.ballSpeedMax());
            speed = SP.ballSpeedMax();
        }

        // Directions whose resulting ball velocity points more than 90 degrees from +x are
        // skipped. That is the side of our goal, since their goal line here is at
        // +pitchHalfLength.
        if (vel.th().abs() > 90.0) {
            continue;
        }

        const Vector2D ball_next = ball_pos + vel;
        bool maybe_opponent_get_ball = false;
        for (const vorn::PlayerObject* opponent : wm.opponentsFromBall()) {
            if (opponent->posCount() > 10 || opponent->isGhost() || opponent->isTackling()) {
                continue;
            }
            if (opponent->distFromBall() > 6.0) {
                // The break relies on opponentsFromBall being ordered by distance from the ball,
                // so every later opponent is also beyond 6 m.
                break;
            }
            const Vector2D opp_next = opponent->pos() + opponent->vel();
            if (opp_next.dist(ball_next) < SP.defaultKickableArea() + 0.1) {
                maybe_opponent_get_ball = true;
                break;
            }
        }
        if (maybe_opponent_get_ball) {
            continue;
        }

        if (shoot_check) {
            const vorn::Ray2D ball_ray(ball_pos, vel.th());
            const Vector2D cross = ball_ray.intersection(their_goal_line);
            if (cross.isValid() && std::fabs(cross.y) < SP.goalHalfWidth() - 3.0) {
                // Near their goal, a direction whose ray crosses the goal mouth with 3 m to spare
                // gains 10 in score over its plain speed.
                speed += 10.0;
            }
        }

        if (speed > best_speed) {
            best_speed = speed;
            best_angle = target_angle;
        }
    }

    // best_speed stays -1 only when every direction was skipped.
    if (best_speed < 0.0) {
        dlog.addText(Logger::TEAM, "Bhv_BasicTackle: failed. no tackle direction %.2f",
                     best_speed);
        return false;
    }

    s_v12_best_angle = best_angle;
    s_v12_result = true;

    agent->debugClient().addMessage("BasicTackle%.0f", best_angle.degree());
    // doTackle takes the direction relative to the body, so the absolute best angle is converted
    // first.
    agent->doTackle((best_angle - wm.self().body()).degree(), false);
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    return true;
}

bool Bhv_BasicTackle::executeV14(vorn::PlayerAgent* agent, const bool use_foul)
{
    const vorn::WorldModel& wm = agent->world();

    // Without candidates this cycle the best result is the cleared one, direction 0.
    const TackleGenerator::TackleResult& result = TackleGenerator::instance().bestResult(wm);

    // The ball's next position under the chosen result is both logged and used as the point the
    // neck turns to.
    const Vector2D ball_next = wm.ball().pos() + result.ball_vel_;

    dlog.addText(Logger::TEAM, "Bhv_BasicTackle: %s angle=%.0f resultVel=(%.2f %.2f) "
                 "ballNext=(%.2f %.2f)",
                 use_foul ? "foul" : "tackle", result.tackle_angle_.degree(),
                 result.ball_vel_.x, result.ball_vel_.y, ball_next.x, ball_next.y);
    agent->debugClient().addMessage("Basic%s%.0f", use_foul ? "Foul" : "Tackle",
                                    result.tackle_angle_.degree());

    // use_foul comes from execute's foul choice and turns this same tackle command into a foul.
    agent->doTackle((result.tackle_angle_ - wm.self().body()).degree(), use_foul);
    agent->setNeckAction(new vorn::Neck_TurnToPoint(ball_next));
    return true;
}
