/*
 * Picks the neck for a player going for the ball. When the ball is at most one cycle away and the
 * graph's last search starts with a pass, it switches to the synchronised view and turns the neck
 * toward the receiver's next position. Otherwise it runs the owned default view, then the owned
 * default neck, falling back to ball-or-scan. The graph is held by reference, so it must outlive
 * the action.
 */
#include <src/neck_default_intercept_neck.h>

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/cooperative_action.h>

#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/view_synch.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

using vorn::Logger;
using vorn::Vector2D;
using vorn::dlog;

Neck_DefaultInterceptNeck::Neck_DefaultInterceptNeck(const ActionChainGraph& chain_graph,
                                                     vorn::ViewAction* view,
                                                     vorn::NeckAction* neck)
    : M_chain_graph(chain_graph),
      M_default_view(view),
      M_default_neck(neck)
{
}

Neck_DefaultInterceptNeck::Neck_DefaultInterceptNeck(vorn::ViewAction* view,
                                                     vorn::NeckAction* neck)
    : Neck_DefaultInterceptNeck(ActionChainHolder::i().graph(), view, neck)
{
}

Neck_DefaultInterceptNeck::Neck_DefaultInterceptNeck(vorn::NeckAction* neck)
    : Neck_DefaultInterceptNeck(ActionChainHolder::i().graph(), nullptr, neck)
{
}

Neck_DefaultInterceptNeck::~Neck_DefaultInterceptNeck()
{
    // The view action goes first, then the neck action.
    M_default_view.reset();
    M_default_neck.reset();
}

vorn::NeckAction* Neck_DefaultInterceptNeck::clone() const
{
    // The clone shares the graph but gets its own copies of the defaults, because each instance
    // deletes what it holds.
    return new Neck_DefaultInterceptNeck(M_chain_graph,
                                         M_default_view ? M_default_view->clone() : nullptr,
                                         M_default_neck ? M_default_neck->clone() : nullptr);
}

bool Neck_DefaultInterceptNeck::execute(vorn::PlayerAgent* agent)
{
    // A successful turn to the receiver replaces both defaults for this cycle.
    if (doTurnToReceiver(agent)) {
        return true;
    }

    agent->debugClient().addMessage("InterceptNeck");
    if (M_default_view) {
        dlog.addText(Logger::TEAM, "Neck_DefaultInterceptNeck: default view");
        agent->debugClient().addMessage("IN:DefaultView");
        M_default_view->execute(agent);
    }

    if (M_default_neck) {
        dlog.addText(Logger::TEAM, "Neck_DefaultInterceptNeck: default neck");
        agent->debugClient().addMessage("IN:DefaultNeck");
        M_default_neck->execute(agent);
    } else {
        dlog.addText(Logger::TEAM, "Neck_DefaultInterceptNeck: ball or scan");
        agent->debugClient().addMessage("IN:BallOrScan");
        vorn::Neck_TurnToBallOrScan(-1).execute(agent);
    }
    return true;
}

bool Neck_DefaultInterceptNeck::doTurnToReceiver(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    // The receiver of the next kick only matters when we reach the ball this cycle or the next.
    if (wm.interceptTable().selfReachCycle() > 1) {
        return false;
    }

    // The last search's chain, even one of an earlier cycle (a decision that ended before
    // this cycle's search); a graph that never searched has no first action to follow.
    if (!M_chain_graph.searched()) {
        dlog.addText(Logger::TEAM, "Neck_DefaultInterceptNeck: no search yet");
        return false;
    }

    const CooperativeAction& action = M_chain_graph.getFirstAction();
    if (action.category() != CooperativeAction::PASS) {
        return false;
    }

    const vorn::AbstractPlayerObject* receiver = wm.ourPlayer(action.targetPlayerUnum());
    if (!receiver) {
        dlog.addText(Logger::TEAM, "Neck_DefaultInterceptNeck: no receiver %d",
                     action.targetPlayerUnum());
        return false;
    }
    // A receiver seen this cycle needs no look, so the defaults run instead.
    if (receiver->posCount() == 0) {
        dlog.addText(Logger::TEAM, "Neck_DefaultInterceptNeck: receiver %d seen now",
                     receiver->unum());
        return false;
    }

    // The synchronised view is requested before the reach check, so it stays set even when that
    // check returns false.
    vorn::View_Synch().execute(agent);

    Vector2D face_point = receiver->pos() + receiver->vel();
    // A receiver more than 5 m from the ball and short of x 35 is looked at 3 m ahead in x. For
    // example, a receiver at (20, 10) moving at (0.5, 0) gives (23.5, 10).
    if (receiver->distFromBall() > 5.0 && receiver->pos().x < 35.0) {
        face_point.x += 3.0;
    }

    const vorn::ActionEffector& effector = agent->effector();
    const Vector2D next_self_pos = effector.queuedNextMyPos();
    const double half_view = effector.queuedNextViewWidth().width() * 0.5;
    const double angle_diff
        = ((face_point - next_self_pos).th() - effector.queuedNextMyBody()).abs();
    // The neck turns at most maxNeckAngle from the body and sees half the view width beyond that,
    // less a 5 degree margin. With a 90 degree limit and a 60 degree view, any difference over 115
    // degrees gives up.
    if (angle_diff > vorn::ServerParam::i().maxNeckAngle() + half_view - 5.0) {
        dlog.addText(Logger::TEAM,
                     "Neck_DefaultInterceptNeck: receiver %d out of reach, angle diff %.1f",
                     receiver->unum(), angle_diff);
        return false;
    }

    dlog.addText(Logger::TEAM, "Neck_DefaultInterceptNeck: receiver %d at (%.1f %.1f)",
                 receiver->unum(), face_point.x, face_point.y);
    agent->debugClient().setTarget(receiver->unum());
    agent->debugClient().addMessage("InterceptNeck:toReceiver%d", receiver->unum());
    agent->debugClient().addLine(wm.self().pos(), face_point);
    agent->debugClient().addCircle(vorn::Circle2D(face_point, 3.0));
    vorn::Neck_TurnToPoint(face_point).execute(agent);
    return true;
}
