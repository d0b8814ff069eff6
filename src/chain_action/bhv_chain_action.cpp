/*
 * Runs the first step of the planner's chosen action chain. execute first offers the cycle to
 * doTurnToForward, then dispatches on the category of the graph's first action to a hold,
 * clearance, dribble, pass, shot or move executor, each of which sets its own neck action. The
 * turn path may register an IntentionTurnTo that carries the turn into the next cycle while the
 * ball stays safe. That path and the pass executor's keep kick read one ball velocity, cached per
 * world update. The graph is held by reference, so it has to outlive the behavior.
 */
#include <src/chain_action/bhv_chain_action.h>

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/bhv_normal_dribble.h>
#include <src/chain_action/bhv_pass_kick_find_receiver.h>
#include <src/chain_action/body_force_shoot.h>
#include <src/chain_action/cooperative_action.h>
#include <src/chain_action/neck_turn_to_receiver.h>

#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_hold_ball2008.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/soccer_intention.h>
#include <vorn/player/view_action.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const char* const UNIT = "chain_action/bhv_chain_action";

/// True when the ball stays kickable next cycle, with margin taken off the kickable area
/// besides the movement noise of player and ball.
bool kickable_next_cycle(const vorn::WorldModel& wm, const double& margin)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::Vector2D self_next = wm.self().pos() + wm.self().vel();
    const vorn::Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // Shrinks the plain kickable area by the noise each moving object may add, then by the margin.
    // For example, area 1.0, self speed 0.5 with player noise 0.1, ball speed 1.0 with ball noise
    // 0.05 and margin 0.15 give 1.0 - 0.05 - 0.05 - 0.15 = 0.75.
    const double kickable = wm.self().playerType().kickableArea()
                            - SP.playerRand() * wm.self().vel().r()
                            - SP.ballRand() * wm.ball().vel().r() - margin;
    return self_next.dist2(ball_next) < kickable * kickable;
}

/// Turns the body towards a face point in the cycle after a keep kick, while the ball stays
/// ours.
class IntentionTurnTo : public vorn::SoccerIntention {
private:
    // Number of finished() queries so far; this count bounds the intention's life.
    int M_step;
    // Point the body turns towards, fixed when the keep kick was made.
    vorn::Vector2D M_face_point;

public:
    explicit IntentionTurnTo(const vorn::Vector2D& face_point)
        : M_step(0),
          M_face_point(face_point)
    {
    }

    bool finished(const vorn::PlayerAgent* agent) override
    {
        // finished() counts its own calls, so the second query always ends the intention. The
        // first query ends it only when one of the checks below fails.
        ++M_step;
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (IntentionTurnTo::finished) step=%d", UNIT,
                           M_step);
        if (M_step >= 2) {
            vorn::dlog.addText(vorn::Logger::TEAM, "%s: (IntentionTurnTo::finished) time over",
                               UNIT);
            return true;
        }

        const vorn::WorldModel& wm = agent->world();
        if (!wm.self().isKickable()) {
            vorn::dlog.addText(vorn::Logger::TEAM,
                               "%s: (IntentionTurnTo::finished) no kickable", UNIT);
            return true;
        }
        if (wm.existKickableOpponent()) {
            vorn::dlog.addText(vorn::Logger::TEAM,
                               "%s: (IntentionTurnTo::finished) exist kickable opponent", UNIT);
            return true;
        }
        // An opponent able to reach the ball within one cycle could take it during the turn, so
        // the turn is dropped.
        if (wm.interceptTable().opponentReachCycle() <= 1) {
            vorn::dlog.addText(vorn::Logger::TEAM,
                               "%s: (IntentionTurnTo::finished) opponent may be kickable", UNIT);
            return true;
        }
        // Uses a looser margin (0.15) than the 0.2 that doTurnToForward uses for a plain turn.
        if (!kickable_next_cycle(wm, 0.15)) {
            vorn::dlog.addText(vorn::Logger::TEAM,
                               "%s: (IntentionTurnTo::finished) unkickable at next cycle", UNIT);
            return true;
        }
        return false;
    }

    bool execute(vorn::PlayerAgent* agent) override
    {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (IntentionTurnTo::execute) face (%.1f %.1f)",
                           UNIT, M_face_point.x, M_face_point.y);
        vorn::Body_TurnToPoint(M_face_point, 1).execute(agent);
        agent->debugClient().addMessage("IntentionTurnToForward");
        agent->setNeckAction(new vorn::Neck_ScanField());
        return true;
    }
};

}  // namespace

// Uses the graph kept by the process-wide holder; only a reference is stored.
Bhv_ChainAction::Bhv_ChainAction()
    : M_chain_graph(ActionChainHolder::i().graph())
{
}

Bhv_ChainAction::Bhv_ChainAction(const ActionChainGraph& chain_graph)
    : M_chain_graph(chain_graph)
{
}

bool Bhv_ChainAction::execute(vorn::PlayerAgent* agent)
{
    // When a forward turn or keep kick is issued, it takes the whole cycle and the chain action
    // waits.
    if (doTurnToForward(agent)) {
        return true;
    }

    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::WorldModel& wm = agent->world();

    const CooperativeAction& first_action = M_chain_graph.getFirstAction();
    ActionChainGraph::debug_send_chain(agent, M_chain_graph.getAllChain());

    // Set before the switch, so paths that set no neck of their own, such as no action or a
    // cancelled case, still look at the receiver. Most successful cases replace it.
    agent->setNeckAction(new Neck_TurnToReceiver(M_chain_graph));

    const bool play_on = wm.gameMode().type() == vorn::GameMode::PlayOn;

    switch (first_action.category()) {
    case CooperativeAction::HOLD: {
        // Holding is kept only in play-on; in other modes false hands the decision back to the
        // caller.
        if (!play_on) {
            vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) cancel hold", UNIT);
            agent->debugClient().addMessage("CancelChainHold");
            return false;
        }
        // Close to the own goal line and in front of the goal, the hold becomes a clearance. For
        // example, with a half length of 52.5 the x test is x < -44.5.
        if (wm.ball().pos().x < -(SP.pitchHalfLength() - 8.0)
            && wm.ball().pos().absY() < SP.goalHalfWidth() + 1.0) {
            vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) clear ball", UNIT);
            vorn::Body_ClearBall2009().execute(agent);
            agent->debugClient().addMessage("ChainHold:Clear");
            agent->setNeckAction(new vorn::Neck_ScanField());
            return true;
        }
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) hold", UNIT);
        vorn::Body_HoldBall2008(false, vorn::Vector2D(0.0, 0.0), vorn::Vector2D::INVALIDATED)
            .execute(agent);
        agent->debugClient().addMessage("hold");
        agent->setNeckAction(new vorn::Neck_ScanField());
        return true;
    }

    case CooperativeAction::DRIBBLE: {
        if (!play_on && !wm.gameMode().isPenaltyKickMode()) {
            vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) cancel dribble", UNIT);
            agent->debugClient().addMessage("CancelChainDribble");
            return false;
        }
        const vorn::Vector2D& target = first_action.targetPoint();
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) dribble target=(%.1f %.1f)", UNIT,
                           target.x, target.y);

        std::shared_ptr<vorn::NeckAction> neck;
        // The neck follows how close the dribble target is to the opponents' goal: under 13 it
        // gets argument -1, from 13 to 18 argument 0, otherwise none is passed and the dribble
        // executor scans the field.
        const double goal_dist = SP.theirTeamGoalPos().dist(target);
        if (goal_dist < 13.0) {
            neck = std::make_shared<vorn::Neck_TurnToGoalieOrScan>(-1);
            agent->debugClient().addMessage("ChainDribble:LookGoalie");
        } else if (goal_dist < 18.0) {
            neck = std::make_shared<vorn::Neck_TurnToGoalieOrScan>(0);
            agent->debugClient().addMessage("ChainDribble:LookGoalie");
        }
        return Bhv_NormalDribble(first_action, neck, std::shared_ptr<vorn::ViewAction>())
            .execute(agent);
    }

    case CooperativeAction::PASS:
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) pass", UNIT);
        // The pass executor's result is ignored, so this case reports success even when it
        // declined.
        Bhv_PassKickFindReceiver(M_chain_graph).execute(agent);
        return true;

    case CooperativeAction::SHOOT:
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) shoot", UNIT);
        // The neck is set only when the shot executor issued its command; false lets the caller
        // choose another action.
        if (Body_ForceShoot().execute(agent)) {
            agent->setNeckAction(new vorn::Neck_TurnToGoalieOrScan(2));
            return true;
        }
        return false;

    case CooperativeAction::MOVE:
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) move", UNIT);
        if (vorn::Body_GoToPoint2010(first_action.targetPoint(), 1.0, SP.maxDashPower(), -1.0,
                                     100, true, 15.0)
                .execute(agent)) {
            agent->setNeckAction(new vorn::Neck_ScanField());
            return true;
        }
        return false;

    case CooperativeAction::NO_ACTION:
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) no action", UNIT);
        return true;

    // Clearance chains are not carried out here; they end as an invalid category.
    case CooperativeAction::CLEAR:
    default:
        break;
    }

    vorn::dlog.addText(vorn::Logger::TEAM, "%s: (execute) invalid category", UNIT);
    return false;
}

bool Bhv_ChainAction::doTurnToForward(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    if (wm.gameMode().type() != vorn::GameMode::PlayOn) {
        return false;
    }

    const vorn::Vector2D forward_point(42.0, 0.0);
    // Before a turn is tried, the body must be at least 110 degrees away from the direction to
    // (42, 0). At (0, 0) a body angle of 180 gives a gap of 180 and the turn goes ahead; a body
    // angle of 100 counts as already facing.
    if (((forward_point - wm.self().pos()).th() - wm.self().body()).abs() < 110.0) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doTurnToForward) already facing", UNIT);
        return false;
    }

    for (const vorn::PlayerObject* o : wm.opponentsFromSelf()) {
        const double speed = o->playerTypePtr() ? o->playerTypePtr()->realSpeedMax()
                                                : static_cast<double>(
                                                      vorn::ServerParam::i().defaultRealSpeedMax());
        // Each opponent's distance is cut by how far it could have run while unseen, with the
        // unseen count clamped to 0..3. For example, 7 away, top speed 1.0 and unseen 5 cycles
        // give 7 - 3 = 4, which is not below 4, so it does not block.
        const double d = o->distFromSelf() - speed * std::min(std::max(o->posCount(), 0), 3);
        if (d < 4.0) {
            vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doTurnToForward) exist opponent", UNIT);
            return false;
        }
        // Stops at the first opponent whose reduced distance exceeds 10; entries after it are not
        // examined.
        if (d > 10.0) {
            break;
        }
    }

    const vorn::Vector2D face_point(42.0, wm.self().pos().y * 0.5);

    // With a 0.2 margin the ball stays under control during the turn, so a plain turn is enough.
    if (kickable_next_cycle(wm, 0.2)) {
        vorn::Body_TurnToPoint(face_point, 1).execute(agent);
        agent->setNeckAction(new vorn::Neck_ScanField());
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doTurnToForward) turn", UNIT);
        return true;
    }

    const vorn::Vector2D ball_vel = getKeepBallVel(wm);
    if (!ball_vel.isValid()) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doTurnToForward) no candidate", UNIT);
        return false;
    }

    const vorn::Vector2D accel = ball_vel - wm.ball().vel();
    // Kick power is the needed change of velocity divided by the kick rate. For example, target
    // (1, 0), ball velocity (0.2, 0) and kick rate 0.02 need 0.8 / 0.02 = 40.
    const double kick_power = accel.r() / wm.self().kickRate();
    const vorn::AngleDeg kick_dir = accel.th() - wm.self().body();

    // A keep kick that is too strong falls back to the hold behavior, given the face point.
    if (kick_power > vorn::ServerParam::i().maxPower()) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doTurnToForward) over kick power", UNIT);
        vorn::Body_HoldBall2008(true, face_point, vorn::Vector2D::INVALIDATED).execute(agent);
    } else {
        agent->doKick(kick_power, kick_dir);
    }

    agent->setNeckAction(new vorn::Neck_ScanField());
    agent->debugClient().addMessage("Chain:Turn:Keep");
    agent->debugClient().setTarget(face_point);
    vorn::dlog.addText(vorn::Logger::TEAM, "%s: (doTurnToForward) register intention", UNIT);
    // The intention carries the turn into the next cycle and drops it once the ball gets away or
    // an opponent comes close.
    agent->setIntention(new IntentionTurnTo(face_point));
    return true;
}

// Delegates to the pass executor, so both callers share one cached result per world update.
vorn::Vector2D Bhv_ChainAction::getKeepBallVel(const vorn::WorldModel& wm)
{
    // The pass executor's keep kick searches the same twelve places by the same rules.
    return Bhv_PassKickFindReceiver::getKeepBallVel(wm);
}
