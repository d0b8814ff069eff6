/*
 * Keeps a pass kicker's body and neck turned, for one cycle, towards a point between the
 * receiver's next position and the receive point. finished() ends the intention on its second
 * call, or as soon as the ball, the receiver or the opponents no longer match the plan. execute()
 * turns body and neck to the point found by face_point(), which Neck_TurnToReceiver also uses.
 */
#include <src/chain_action/intention_pass_kick_find_receiver.h>

#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <cmath>

namespace {

// Prefixes every finished() log line with the behavior name on the TEAM log level.
void log_text(const char* text)
{
    vorn::dlog.addText(vorn::Logger::TEAM, "chain_action/bhv_pass_kick_find_receiver: %s",
                       text);
}

}  // namespace

vorn::Vector2D IntentionPassKickFindReceiver::face_point(const vorn::Vector2D& my_next,
                                                         const vorn::Vector2D& receiver_next,
                                                         const vorn::Vector2D& receive_point,
                                                         const double& half_view)
{
    const vorn::AngleDeg receiver_angle = (receiver_next - my_next).th();
    // The search starts at the midpoint (rate 0.5) and moves the face point towards receiver_next
    // by 0.1 per loop. It stops when the direction to the face point is within half_view minus a
    // 10 degree margin of the receiver's direction. Example: with half_view 45 the limit is 35
    // degrees.
    double rate = 0.5;
    vorn::Vector2D face = (receiver_next + receive_point) * 0.5;
    while (((face - my_next).th() - receiver_angle).abs() > half_view - 10.0) {
        rate += 0.1;
        face = receiver_next * rate + receive_point * (1.0 - rate);
        // Five steps bring rate to 1.0, past 0.999, so the loop runs at most five times and its
        // last point is receiver_next itself.
        if (rate > 0.999) {
            break;
        }
    }
    return face;
}

bool IntentionPassKickFindReceiver::finished(const vorn::PlayerAgent* agent)
{
    // The counter is raised before the test, so the first call sees 1 and the second call always
    // reports finished.
    ++M_step;
    vorn::dlog.addText(vorn::Logger::TEAM,
                       "chain_action/bhv_pass_kick_find_receiver: (finished) step=%d", M_step);

    if (M_step >= 2) {
        log_text("(finished) time over");
        return true;
    }

    const vorn::WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        log_text("(finished) no kickable");
        return true;
    }

    const vorn::AbstractPlayerObject* receiver = wm.ourPlayer(M_receiver_unum);
    if (!receiver) {
        log_text("(finished) NULL receiver");
        return true;
    }
    if (receiver->isSelf()) {
        log_text("(finished) receiver is self");
        return true;
    }
    // A position count of zero means the receiver was seen this cycle, so turning to find it is no
    // longer needed.
    if (receiver->posCount() <= 0) {
        log_text("(finished) already seen");
        return true;
    }
    if (wm.existKickableOpponent()) {
        log_text("(finished) exist kickable opponent");
        return true;
    }
    // A reach cycle of 1 or less means an opponent could touch the ball next cycle.
    if (wm.interceptTable().opponentReachCycle() <= 1) {
        log_text("(finished) opponent may be kickable");
        return true;
    }

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::Vector2D self_next = wm.self().pos() + wm.self().vel();
    const vorn::Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // This is the kickable radius reduced by the ball and player movement noise, plus a 0.15 m
    // margin. Example: 1.085 - 0.05*1.0 - 0.1*0.4 - 0.15 = 0.845. Squared distances are compared
    // below, so no square root is needed.
    const double noised_kickable = wm.self().playerType().kickableArea()
                                   - SP.ballRand() * wm.ball().vel().r()
                                   - SP.playerRand() * wm.self().vel().r() - 0.15;
    if (self_next.dist2(ball_next) > noised_kickable * noised_kickable) {
        log_text("(finished) unkickable at next cycle");
        return true;
    }

    return false;
}

bool IntentionPassKickFindReceiver::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::AbstractPlayerObject* receiver = wm.ourPlayer(M_receiver_unum);
    if (!receiver) {
        return false;
    }

    // Position and view width come from the queued commands, so the face point is aimed from where
    // the agent will be next cycle.
    const vorn::Vector2D my_next = agent->effector().queuedNextMyPos();
    const double half_view = agent->effector().queuedNextViewWidth().width() * 0.5;
    const vorn::Vector2D receiver_next = receiver->pos() + receiver->vel();
    const vorn::Vector2D face = face_point(my_next, receiver_next, M_receive_point, half_view);

    vorn::dlog.addText(vorn::Logger::TEAM,
                       "chain_action/bhv_pass_kick_find_receiver: (intention) facePoint=(%.1f "
                       "%.1f)",
                       face.x, face.y);
    agent->debugClient().addMessage("IntentionTurnToReceiver%.0f",
                                    (face - my_next).th().degree());

    // Body and neck are both turned to the same face point.
    vorn::Body_TurnToPoint(face, 1).execute(agent);
    agent->setNeckAction(new vorn::Neck_TurnToPoint(face));
    return true;
}
