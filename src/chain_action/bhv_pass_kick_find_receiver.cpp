/*
 * Carries out a planned pass. execute checks that the ball is kickable and that the chain's first
 * action is a pass to another known teammate. It then kicks at once (in play-on, or for a one-step
 * kick to a recently seen receiver), or first lets doCheckReceiver spend the cycle looking for the
 * receiver, or holds the ball. doCheckReceiver secures the ball with doKeepBall or a stop, then
 * turns so the receiver can come into view. The keep velocity comes from getKeepBallVel, cached
 * per world update and shared with Bhv_ChainAction. The kick, hold and turn paths announce the
 * pass through doSayPass.
 */
#include <src/chain_action/bhv_pass_kick_find_receiver.h>

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/cooperative_action.h>
#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/intention_pass_kick_find_receiver.h>
#include <src/chain_action/neck_turn_to_receiver.h>

#include <vorn/action/body_hold_ball2008.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/action/body_stop_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/kick_table.h>
#include <vorn/action/view_synch.h>
#include <vorn/common/game_time.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_command.h>
#include <vorn/player/player_config.h>
#include <vorn/player/say_message.h>
#include <vorn/player/update_stamp.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char* const UNIT = "chain_action/bhv_pass_kick_find_receiver";

// Kickable distance minus the noise of ball and player motion and a further 0.15. For example,
// area 1.0, ball speed 1.0 with noise 0.05 and player speed 0.4 with noise 0.1 give 1.0 - 0.05 -
// 0.04 - 0.15 = 0.76.
double noised_kickable_dist(const vorn::WorldModel& wm)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    return wm.self().playerType().kickableArea() - SP.ballRand() * wm.ball().vel().r()
           - SP.playerRand() * wm.self().vel().r() - 0.15;
}

// The agent's view range for a direction relative to the body: what a neck turn can bring
// into view with the view width of next cycle.
void view_range(const vorn::PlayerAgent* agent, double* min_angle, double* max_angle)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    // For example, neck limits of -90 and 90 with a next view width of 120 give half 60 and a
    // range of -140 to 140. The 10 degrees trimmed at each end keep a bearing right at the edge
    // from counting as visible.
    const double half_view = agent->effector().queuedNextViewWidth().width() * 0.5;
    *min_angle = SP.minNeckAngle() - half_view + 10.0;
    *max_angle = SP.maxNeckAngle() + half_view - 10.0;
}

}  // namespace

bool Bhv_PassKickFindReceiver::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    if (!wm.self().isKickable()) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: no kickable", UNIT);
        return false;
    }

    const CooperativeAction& pass = M_chain_graph.getFirstAction();
    if (pass.category() != CooperativeAction::PASS) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: action(%d) is not a pass type.", UNIT,
                           static_cast<int>(pass.category()));
        return false;
    }

    const vorn::AbstractPlayerObject* receiver = wm.ourPlayer(pass.targetPlayerUnum());
    if (!receiver) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: NULL receiver.", UNIT);
        return false;
    }
    if (receiver->unum() == wm.self().unum()) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: receiver is my self.", UNIT);
        return false;
    }

    // In play-on the pass is kicked without looking first.
    if (wm.gameMode().type() == vorn::GameMode::PlayOn) {
        doPassKick(agent, pass);
        return true;
    }

    // Outside play-on, a one-step kick to a receiver seen within the last 3 cycles is sent at
    // once.
    if (pass.kickCount() == 1 && receiver->seenPosCount() <= 3) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: 1 step kick.", UNIT);
        doPassKick(agent, pass);
        return true;
    }

    // Otherwise the cycle may go to looking for the receiver; the circles are debug drawings only.
    if (doCheckReceiver(agent, pass)) {
        for (const double r : { 3.0, 5.0, 10.0 }) {
            agent->debugClient().addCircle(wm.self().pos(), r);
        }
        return true;
    }

    // No look was needed here, yet a one-step pass or a ghost receiver still leads to holding the
    // ball turned to the target point rather than kicking.
    if (pass.kickCount() == 1 || receiver->isGhost()) {
        agent->debugClient().addMessage("Pass:FindHold2");
        vorn::Body_HoldBall2008(true, pass.targetPoint(), pass.targetPoint()).execute(agent);
        doSayPass(agent, pass);
        agent->setNeckAction(new Neck_TurnToReceiver(M_chain_graph));
        return true;
    }

    doPassKick(agent, pass);
    return true;
}

bool Bhv_PassKickFindReceiver::doPassKick(vorn::PlayerAgent* agent, const CooperativeAction& pass)
{
    const vorn::WorldModel& wm = agent->world();

    agent->debugClient().setTarget(pass.targetPlayerUnum());
    agent->debugClient().setTarget(pass.targetPoint());
    vorn::dlog.addText(vorn::Logger::TEAM,
                       "%s: pass receiver=%d receive_pos=(%.1f %.1f) speed=%.3f", UNIT,
                       pass.targetPlayerUnum(), pass.targetPoint().x, pass.targetPoint().y,
                       pass.firstBallSpeed());

    // Outside play-on, or for a one-step plan, a single kick is used. Otherwise SmartKick gets the
    // planned speed, 0.96 of it (2.5 gives 2.4) and 3.
    if (pass.kickCount() == 1 || wm.gameMode().type() != vorn::GameMode::PlayOn) {
        vorn::Body_KickOneStep(pass.targetPoint(), pass.firstBallSpeed(), false).execute(agent);
    } else {
        vorn::Body_SmartKick(pass.targetPoint(), pass.firstBallSpeed(),
                             pass.firstBallSpeed() * 0.96, 3)
            .execute(agent);
    }

    agent->setNeckAction(new Neck_TurnToReceiver(M_chain_graph));
    // doSayPass reads the ball position and velocity that the queued kick will produce, so it must
    // follow the kick.
    doSayPass(agent, pass);
    return true;
}

bool Bhv_PassKickFindReceiver::doCheckReceiver(vorn::PlayerAgent* agent,
                                               const CooperativeAction& pass)
{
    const vorn::WorldModel& wm = agent->world();

    // 65535 is used when no opponent is found. An opponent nearer than 4 to the ball leaves no
    // time to look, so the pass goes ahead.
    double opp_dist = 65535.0;
    if (!wm.getOpponentNearestTo(wm.ball().pos(), 10, &opp_dist)) {
        opp_dist = 65535.0;
    }
    if (opp_dist < 4.0) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doCheckReceiver) exist near opponent %.2f",
                           UNIT, opp_dist);
        return false;
    }

    const vorn::AbstractPlayerObject* receiver = wm.ourPlayer(pass.targetPlayerUnum());
    if (!receiver) {
        return false;
    }
    if (receiver->seenPosCount() == 0) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doCheckReceiver) receiver seen now", UNIT);
        return false;
    }

    agent->setViewAction(new vorn::View_Synch());

    double min_angle = 0.0, max_angle = 0.0;
    view_range(agent, &min_angle, &max_angle);

    const vorn::Vector2D self_next = wm.self().pos() + wm.self().vel();
    const vorn::Vector2D receiver_next = receiver->pos() + receiver->vel();
    // If the receiver's predicted bearing, taken from the body direction, falls inside the range a
    // neck turn can see, no body action is needed and the pass proceeds.
    const double angle_diff = ((receiver_next - self_next).th() - wm.self().body()).abs();
    if (min_angle <= angle_diff && angle_diff <= max_angle) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doCheckReceiver) can see the receiver",
                           UNIT);
        return false;
    }

    const vorn::Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // When the ball would leave the kickable area next cycle, it is first kicked to a keep spot or
    // stopped. If neither queues a kick, the code still falls back to turning.
    if (self_next.dist(ball_next) > noised_kickable_dist(wm)) {
        if (doKeepBall(agent, pass)) {
            return true;
        }

        vorn::Body_StopBall().execute(agent);
        // Success of the stop is read from the effector: only a queued KICK command counts.
        if (agent->effector().bodyCommand()
            && agent->effector().bodyCommand()->type() == vorn::PlayerCommand::KICK) {
            agent->debugClient().addMessage("PassKickFind:StopBall");
            agent->debugClient().setTarget(pass.targetPlayerUnum());
            return true;
        }
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: Could not stop the ball???", UNIT);
    }

    // With the ball secure, the cycle turns the body so the receiver comes within view range.
    doTurnBodyNeckToReceiver(agent, pass);
    return true;
}

bool Bhv_PassKickFindReceiver::doKeepBall(vorn::PlayerAgent* agent, const CooperativeAction& pass)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    const vorn::Vector2D ball_vel = getKeepBallVel(wm);
    // Returns false with no candidate or too much power, so doCheckReceiver tries to stop the ball
    // instead.
    if (!ball_vel.isValid()) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doKeepBall) no candidate.", UNIT);
        return false;
    }

    const vorn::Vector2D accel = ball_vel - wm.ball().vel();
    const double kick_power = accel.r() / wm.self().kickRate();
    const vorn::AngleDeg kick_dir = accel.th() - wm.self().body();
    if (kick_power > SP.maxPower()) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doKeepBall) over kick power", UNIT);
        return false;
    }

    agent->debugClient().addMessage("PassKickFind:KeepBall");
    agent->debugClient().setTarget(pass.targetPlayerUnum());
    // Debug target: the ball position after two cycles, pos + v + v * decay.
    agent->debugClient().setTarget(wm.ball().pos() + ball_vel + ball_vel * SP.ballDecay());

    agent->doKick(kick_power, kick_dir);
    agent->setNeckAction(new Neck_TurnToReceiver(M_chain_graph));
    // The intention keeps the receiver number and pass target for the following cycles.
    agent->setIntention(
        new IntentionPassKickFindReceiver(pass.targetPlayerUnum(), pass.targetPoint()));
    return true;
}

vorn::Vector2D Bhv_PassKickFindReceiver::getKeepBallVel(const vorn::WorldModel& wm)
{
    // Static cache. Repeated calls within one world update, from this class and from
    // Bhv_ChainAction, return the stored velocity, even an invalid one.
    static vorn::UpdateStamp s_update_stamp;
    static vorn::Vector2D s_best_ball_vel(0.0, 0.0);

    if (s_update_stamp == vorn::UpdateStamp(wm)) {
        return s_best_ball_vel;
    }
    s_update_stamp = vorn::UpdateStamp(wm);

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::PlayerType& ptype = wm.self().playerType();
    // Within this squared distance the ball would overlap the player's body.
    const double collide_dist2 = std::pow(ptype.playerSize() + SP.ballSize(), 2);
    // Keep spots lie just outside the body, at half the kickable margin. The agent's position two
    // cycles ahead assumes no further dash, with its velocity decaying once.
    const double keep_dist = ptype.playerSize() + ptype.kickableMargin() * 0.5 + SP.ballSize();

    const vorn::Vector2D next_self_pos = wm.self().pos() + wm.self().vel();
    const vorn::Vector2D next2_self_pos =
        next_self_pos + wm.self().vel() * ptype.playerDecay();

    vorn::Vector2D best_ball_vel = vorn::Vector2D::INVALIDATED;
    int best_opponent_step = 0;
    double best_ball_speed = 1000.0;

    // Twelve candidate spots, one every 30 degrees around that position.
    for (int a = 0; a < 360; a += 30) {
        const vorn::Vector2D keep_pos =
            next2_self_pos + vorn::Vector2D::from_polar(keep_dist, static_cast<double>(a));
        // Spots within 0.2 of a touch line or goal line are skipped.
        if (keep_pos.absX() > SP.pitchHalfLength() - 0.2
            || keep_pos.absY() > SP.pitchHalfWidth() - 0.2) {
            continue;
        }

        const vorn::Vector2D ball_move = keep_pos - wm.ball().pos();
        // The ball covers v + v * decay in two cycles, so the first speed is the distance over 1 +
        // decay. For example, 1.94 with decay 0.94 needs speed 1.0.
        const double ball_speed = ball_move.r() / (1.0 + SP.ballDecay());
        const vorn::Vector2D max_vel = vorn::KickTable::calc_max_velocity(
            ball_move.th(), wm.self().kickRate(), wm.ball().vel());
        // A spot is skipped when even the strongest kick in that direction, given the ball's
        // current velocity, cannot reach the needed speed.
        if (max_vel.r2() < ball_speed * ball_speed) {
            continue;
        }

        const vorn::Vector2D ball_vel = ball_move.setLengthVector(ball_speed);
        const vorn::Vector2D next_ball_pos = wm.ball().pos() + ball_vel;
        vorn::Vector2D next2_ball_pos = keep_pos;
        // If the ball would hit the player next cycle, its second-cycle position is taken as
        // moving back by a tenth of its decayed velocity instead of reaching the spot.
        if (next_self_pos.dist2(next_ball_pos) < collide_dist2) {
            next2_ball_pos = next_ball_pos + ball_vel * (-0.1 * SP.ballDecay());
        }

        int min_step = 1000;
        for (const vorn::PlayerObject* o : wm.opponentsFromSelf()) {
            // Only opponents within 10 of the agent are tried, and the scan stops once one can
            // reach the spot in 0 steps or fewer.
            if (o->distFromSelf() > 10.0) break;
            const double kickable = o->playerTypePtr() ? o->playerTypePtr()->kickableArea()
                                                       : SP.defaultKickableArea();
            int o_step = FieldAnalyzer::predict_player_reach_cycle(*o, next2_ball_pos, kickable,
                                                                   0.0, 1, 1, 0, true);
            min_step = std::min(min_step, o_step);
            if (o_step <= 0) break;
        }

        // Keeps the spot whose fastest opponent needs the most steps, with ties going to the
        // slower kick. With no opponent in range, min_step stays 1000. The start values 0 and 1000
        // let the first spot with a step of 0 or more be taken.
        if (min_step > best_opponent_step
            || (min_step == best_opponent_step && ball_speed < best_ball_speed)) {
            best_ball_vel = ball_vel;
            best_opponent_step = min_step;
            best_ball_speed = ball_speed;
        }
    }

    // Stored even when invalid, so a failed search is not repeated within the same update.
    s_best_ball_vel = best_ball_vel;
    return s_best_ball_vel;
}

bool Bhv_PassKickFindReceiver::doTurnBodyNeckToReceiver(vorn::PlayerAgent* agent,
                                                        const CooperativeAction& pass)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    double min_angle = 0.0, max_angle = 0.0;
    view_range(agent, &min_angle, &max_angle);

    const vorn::AbstractPlayerObject* receiver = wm.ourPlayer(pass.targetPlayerUnum());
    const vorn::Vector2D self_next = wm.self().pos() + wm.self().vel();
    const vorn::Vector2D receiver_next =
        receiver ? receiver->pos() + receiver->vel() : pass.targetPoint();
    const vorn::AngleDeg receiver_angle = (receiver_next - self_next).th();

    std::vector<vorn::Vector2D> face_points;
    {
        // First candidates form a column at x = half length - 7 on the receiver's side, from y = 0
        // outward. For example, half length 52.5 gives max_y 47.5 and step 9.5, so y = 0, 9.5, ...
        // 47.5.
        const double y_sign = receiver_next.y > 0.0 ? 1.0 : -1.0;
        const double max_y = std::max(SP.pitchHalfLength() - 5.0, receiver_next.absY());
        const double y_step = std::max(3.0, max_y / 5.0);
        for (double y = 0.0; y < max_y + 0.001; y += y_step) {
            face_points.emplace_back(SP.pitchHalfLength() - 7.0, y * y_sign);
        }
    }
    // Then ten points on the receiver's y line, with x blending from half length - 7 towards the
    // agent's x capped at half length - 17. For example, half length 52.5, self x 10 and rate 0.5
    // give 0.5 * 45.5 + 0.5 * 10 = 27.75.
    for (int i = 9; i >= 0; --i) {
        const double rate = i * 0.1;
        const double x = std::min(SP.pitchHalfLength() - 7.0,
                                  rate * (SP.pitchHalfLength() - 7.0)
                                      + (1.0 - rate)
                                            * std::min(self_next.x, SP.pitchHalfLength() - 17.0));
        face_points.emplace_back(x, receiver_next.y);
    }

    // The largest turn one command can make at the current speed.
    const double max_turn =
        wm.self().playerType().effectiveTurn(SP.maxMoment(), wm.self().vel().r());

    vorn::Vector2D face_point = vorn::Vector2D::INVALIDATED;
    double min_turn = 360.0;
    for (const vorn::Vector2D& p : face_points) {
        const vorn::AngleDeg face_angle = (p - self_next).th();
        const double turn = (face_angle - wm.self().body()).abs();
        const double diff = (receiver_angle - face_angle).abs();
        // Only points that keep the receiver inside the neck-reachable view count. The first one
        // reachable in a single turn wins at once; otherwise the one with the smallest turn is
        // kept.
        if (min_angle < diff && diff < max_angle) {
            if (max_turn > turn) {
                face_point = p;
                break;
            }
            if (turn < min_turn) {
                face_point = p;
                min_turn = turn;
            }
        }
    }

    // When no point qualifies, the body turns to the pass target.
    if (!face_point.isValid()) {
        face_point = pass.targetPoint();
    }

    agent->debugClient().addMessage("PassKickFind:Turn");
    agent->debugClient().setTarget(pass.targetPlayerUnum());
    vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doTurnBodyNeckToReceiver) face (%.1f %.1f)",
                       UNIT, face_point.x, face_point.y);
    vorn::dlog.addLine(vorn::Logger::TEAM, self_next.x, self_next.y, face_point.x, face_point.y);

    vorn::Body_TurnToPoint(face_point, 1).execute(agent);
    doSayPass(agent, pass);
    agent->setNeckAction(new Neck_TurnToReceiver(M_chain_graph));
    return true;
}

void Bhv_PassKickFindReceiver::doSayPass(vorn::PlayerAgent* agent, const CooperativeAction& pass)
{
    const int receiver_unum = pass.targetPlayerUnum();
    // No message is sent when communication is off, the pass has no receiver number, or the queued
    // command leaves the ball kickable next cycle.
    if (!agent->config().useCommunication() || receiver_unum == -1
        || agent->effector().queuedNextBallKickable()) {
        return;
    }

    const vorn::AbstractPlayerObject* receiver = agent->world().ourPlayer(receiver_unum);
    if (!receiver) {
        return;
    }

    vorn::dlog.addText(vorn::Logger::TEAM | vorn::Logger::ACTION,
                       "%s: set pass communication.", UNIT);
    agent->debugClient().addMessage("Say:pass");
    // The message carries the receive point and the ball position and velocity that the queued
    // command will produce.
    agent->addSayMessage(new vorn::PassMessage(receiver_unum, pass.targetPoint(),
                                               agent->effector().queuedNextBallPos(),
                                               agent->effector().queuedNextBallVel()));
}

int Bhv_PassKickFindReceiver::kickStep(const vorn::WorldModel& wm, const CooperativeAction& pass)
{
    const vorn::Vector2D max_vel = vorn::KickTable::calc_max_velocity(
        (pass.targetPoint() - wm.ball().pos()).th(), wm.self().kickRate(), wm.ball().vel());
    // One step when the strongest kick towards the target reaches the planned speed. Otherwise 3
    // steps for speeds above 2.5 and 2 below: 2.7 gives 3 and 2.0 gives 2.
    if (max_vel.r2() >= std::pow(pass.firstBallSpeed(), 2)) {
        return 1;
    }
    return pass.firstBallSpeed() > 2.5 ? 3 : 2;
}
