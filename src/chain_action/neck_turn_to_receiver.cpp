/*
 * A neck action used while the agent holds the ball. It looks at the pass target of the chain
 * graph's first action when the ball will still be kickable after the queued commands, and at the
 * ball otherwise. With no usable receiver it scans instead. It keeps only a reference to the
 * graph, so the graph must outlive this action and its clones.
 */
#include <src/chain_action/neck_turn_to_receiver.h>

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/cooperative_action.h>
#include <src/chain_action/intention_pass_kick_find_receiver.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_low_conf_teammate.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/logger.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

bool Neck_TurnToReceiver::execute(vorn::PlayerAgent* agent)
{
    // If the ball will not be kickable next cycle, watching the ball takes priority over any
    // receiver.
    if (!agent->effector().queuedNextBallKickable()) {
        vorn::Neck_TurnToBall().execute(agent);
        return true;
    }

    if (!executeImpl(agent)) {
        const vorn::WorldModel& wm = agent->world();
        // Far forward (x > 35) or wide (|y| > 20) the whole field is scanned. Elsewhere the neck
        // turns to the teammate with the least confident position.
        if (wm.self().pos().x > 35.0 || wm.self().pos().absY() > 20.0) {
            vorn::Neck_ScanField().execute(agent);
        } else {
            vorn::Neck_TurnToLowConfTeammate().execute(agent);
        }
    }
    // The return value is always true, whichever of the branches ran.
    return true;
}

bool Neck_TurnToReceiver::executeImpl(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const CooperativeAction& action = M_chain_graph.getFirstAction();

    // Without a teammate of the target number (no receiver, or a number not tracked) the
    // caller's scan takes over.
    const vorn::AbstractPlayerObject* receiver = wm.ourPlayer(action.targetPlayerUnum());
    if (!receiver) {
        vorn::dlog.addText(vorn::Logger::TEAM,
                           "chain_action/neck_turn_to_receiver: no receiver.");
        return false;
    }
    if (receiver->isSelf()) {
        vorn::dlog.addText(vorn::Logger::TEAM, "chain_action/neck_turn_to_receiver: self pass.");
        return false;
    }

    const vorn::ActionEffector& effector = agent->effector();
    const vorn::Vector2D my_next = effector.queuedNextMyPos();
    const double half_view = effector.queuedNextViewWidth().width() * 0.5;
    const vorn::Vector2D receiver_next = receiver->pos() + receiver->vel();
    // The same point rule as the pass-kick intention is used, so neck and body aim consistently at
    // the receiver and the target point.
    const vorn::Vector2D face = IntentionPassKickFindReceiver::face_point(
        my_next, receiver_next, action.targetPoint(), half_view);

    agent->debugClient().addMessage("NeckToReceiver%.0f", (face - my_next).th().degree());
    vorn::Neck_TurnToPoint(face).execute(agent);
    return true;
}
