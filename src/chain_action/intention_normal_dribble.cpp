/*
 * Carries out a queued dribble plan of turns followed by dashes, one command per cycle, for as
 * long as the plan still makes sense. finished() ends the intention when the queue is empty, a
 * cycle was skipped, another player can kick, the target is reached, the ball is about to leave
 * the pitch or a pass request arrives. execute() may first let the chain planner re-plan, then
 * cancels on a threatening opponent, issues one turn or dash, and installs view and neck actions.
 * M_last_execute_time must be stamped on each successful execute, because finished() accepts only
 * the very next cycle.
 */
#include <src/chain_action/intention_normal_dribble.h>

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/dribble.h>
#include <src/chain_action/short_dribble_generator.h>

#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/view_normal.h>
#include <vorn/action/view_synch.h>
#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/view_action.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace {

// Writes text at the DRIBBLE log level under the same prefix that the formatted messages in this
// file use.
void log_text(const char* text)
{
    vorn::dlog.addText(vorn::Logger::DRIBBLE, "chain_action/bhv_normal_dribble: %s", text);
}

}  // namespace

// n_turn and n_dash are the commands still queued; start_time acts as the last execution, so the
// plan may run only in the following cycle. A null neck or view makes execute() choose a default.
IntentionNormalDribble::IntentionNormalDribble(const vorn::Vector2D& target_point,
                                               const int n_turn, const int n_dash,
                                               const vorn::GameTime& start_time,
                                               std::shared_ptr<vorn::NeckAction> neck,
                                               std::shared_ptr<vorn::ViewAction> view)
    : M_target_point(target_point),
      M_turn_step(n_turn),
      M_dash_step(n_dash),
      M_last_execute_time(start_time),
      M_neck_action(std::move(neck)),
      M_view_action(std::move(view))
{
}

bool IntentionNormalDribble::finished(const vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    // Both counters at zero means no command is left to issue.
    if (M_turn_step + M_dash_step == 0) {
        log_text("(finished) check finished. empty queue");
        return true;
    }

    // The plan is valid only if execute ran in the cycle just before; e.g. executed at 100 and now
    // at 102, a cycle was missed and the queued commands no longer fit the state.
    if (M_last_execute_time.cycle() + 1 != wm.time().cycle()) {
        log_text("finished(). last execute time is not match");
        return true;
    }

    if (wm.existKickableTeammate() || wm.existKickableOpponent()) {
        log_text("(finished). exist other kickable player");
        return true;
    }

    // dist2 compares squared distances, so both the ball and the agent must be within 1 m of the
    // target.
    if (wm.ball().pos().dist2(M_target_point) < 1.0
        && wm.self().pos().dist2(M_target_point) < 1.0) {
        log_text("(finished). reached target point");
        return true;
    }

    // The next ball position adds one cycle of the current velocity; a 0.5 m margin inside the
    // touch and goal lines ends the dribble early.
    const vorn::Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    if (ball_next.absX() > SP.pitchHalfLength() - 0.5
        || ball_next.absY() > SP.pitchHalfWidth() - 0.5) {
        log_text("(finished) ball will be out of pitch. stop intention.");
        return true;
    }

    // A pass request heard in this very cycle ends the dribble so the request can be answered.
    if (wm.audioMemory().passRequestTime() == wm.time()) {
        log_text("(finished). heard pass request.");
        return true;
    }

    log_text("(finished). not finished yet.");
    return false;
}

bool IntentionNormalDribble::execute(vorn::PlayerAgent* agent)
{
    if (M_turn_step + M_dash_step == 0) {
        log_text("(intention:execute) empty queue.");
        return false;
    }

    vorn::dlog.addText(vorn::Logger::DRIBBLE,
                       "chain_action/bhv_normal_dribble: (intention:execute) turn=%d dash=%d",
                       M_turn_step, M_dash_step);

    const vorn::WorldModel& wm = agent->world();

    // Let the planner choose between going on and something better.
    if (wm.self().isKickable() && M_turn_step < 1) {
        // When the ball is kickable and no turn remains, the rest of the plan becomes a Dribble
        // candidate with index 0 and full first dash power, using the current ball speed. It is
        // queued in the generator, and the chain is re-planned. Unless the best first action is a
        // dribble to the same target, the intention gives way.
        std::shared_ptr<CooperativeAction> continuation = std::make_shared<vorn::Dribble>(
            wm.self().unum(), M_target_point, wm.ball().vel().r(), 0, M_turn_step, M_dash_step,
            "queuedDribble");
        continuation->setIndex(0);
        continuation->setFirstDashPower(vorn::ServerParam::i().maxDashPower());

        ShortDribbleGenerator::instance().setQueuedAction(wm, continuation);

        // This must follow setQueuedAction so that the re-planned graph can include the queued
        // candidate.
        ActionChainHolder::instance().update(wm);
        const CooperativeAction& first_action =
            ActionChainHolder::instance().graph().getFirstAction();

        if (first_action.category() != CooperativeAction::DRIBBLE
            || !first_action.targetPoint().equals(continuation->targetPoint())) {
            agent->debugClient().addMessage("CancelDribbleQ");
            log_text("(intention:execute) cancel. select other action.");
            return false;
        }
    }

    // checkOpponent() has already called clear() on every path that returns true.
    if (checkOpponent(wm)) {
        log_text("(intention:execute). but exist opponent. cancel intention.");
        return false;
    }

    // Turns always come before dashes, and each call issues exactly one command.
    if (M_turn_step > 0) {
        if (!doTurn(agent)) {
            log_text("(intention:exuecute) failed to turn. clear intention");
            clear();
            return false;
        }
    } else if (M_dash_step > 0) {
        if (!doDash(agent)) {
            log_text("(intention:execute) failed to dash.  clear intention");
            clear();
            return false;
        }
    } else {
        log_text("(intention:execute). No command queue");
        clear();
        return false;
    }

    log_text("(intention:execute). done");
    agent->debugClient().addMessage("NormalDribbleQ%d:%d", M_turn_step, M_dash_step);
    agent->debugClient().setTarget(M_target_point);

    // The counters have already been decremented here, so the test counts steps left after this
    // one. A registered view is cloned every cycle. Otherwise View_Normal is used in PlayOn with
    // two or more steps left, and View_Synch in all other cases.
    if (M_view_action) {
        agent->debugClient().addMessage("ViewRegisterd");
        agent->setViewAction(M_view_action->clone());
    } else if (wm.gameMode().type() == vorn::GameMode::PlayOn && M_turn_step + M_dash_step >= 2) {
        agent->debugClient().addMessage("ViewNormal");
        agent->setViewAction(new vorn::View_Normal());
    } else {
        agent->debugClient().addMessage("ViewSynch");
        agent->setViewAction(new vorn::View_Synch());
    }

    // A registered neck action is cloned each cycle; otherwise the neck turns to the ball or
    // scans.
    if (M_neck_action) {
        agent->debugClient().addMessage("NeckRegistered");
        agent->setNeckAction(M_neck_action->clone());
    } else {
        agent->debugClient().addMessage("NeckScan");
        agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
    }

    // finished() in the next cycle checks this stamp for consecutiveness.
    M_last_execute_time = wm.time();
    return true;
}

// Returns true, after clear(), when an opponent may reach the ball's next position in the coming
// cycle.
bool IntentionNormalDribble::checkOpponent(const vorn::WorldModel& wm)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    // their goalie near the ball in their penalty area
    if (ball_next.x > SP.theirPenaltyAreaLineX() && ball_next.absY() < SP.penaltyAreaHalfWidth()) {
        const vorn::PlayerObject* goalie = wm.getOpponentGoalie();
        if (goalie
            && goalie->distFromBall() < SP.catchableArea() + SP.defaultPlayerSpeedMax()) {
            log_text("existOpponent(). but exist near opponent goalie");
            clear();
            return true;
        }
    }

    const vorn::PlayerObject* nearest = wm.getOpponentNearestToSelf(5, true);
    if (!nearest) {
        log_text("existOppnent(). No opponent");
        return false;
    }

    // An opponent already within the default kickable area plus 0.2 of the ball cancels the
    // dribble at once.
    if (nearest->distFromBall() < SP.defaultKickableArea() + 0.2) {
        log_text("existOpponent(). but exist kickable opp");
        clear();
        return true;
    }

    // Beyond one cycle of max speed plus kickable area plus 0.3 of ball_next, the opponent is
    // taken as unable to reach it.
    if (nearest->pos().dist(ball_next)
        >= SP.defaultPlayerSpeedMax() + SP.defaultKickableArea() + 0.3) {
        return false;
    }

    const vorn::Vector2D opp_next = nearest->pos() + nearest->vel();

    // With a fresh body angle or a speed above 0.2, the opponent's heading is known. More than 1.2
    // off its line means it cannot get there; otherwise it is a threat only within 1.8 of
    // ball_next. With an unknown heading, any opponent within 2.4 is a threat.
    if (nearest->bodyCount() == 0 || nearest->vel().r() > 0.2) {
        const vorn::AngleDeg opp_move_dir =
            nearest->bodyCount() == 0 ? nearest->body() : nearest->vel().th();
        const vorn::Line2D opp_line(opp_next, opp_move_dir);
        if (opp_line.dist(ball_next) > 1.2) {
            log_text("existOpponent(). opp never reach.");
        } else if (opp_next.dist(ball_next) < 1.2 * 1.5) {
            log_text("existOpponent(). but opp may reachable(1).");
            clear();
            return true;
        }
        log_text("existOpponent(). opp angle is known. opp may not be reached.");
    } else if (opp_next.dist(ball_next) < 1.2 + 1.2) {
        log_text("existOpponent(). but opp may reachable(2).");
        clear();
        return true;
    }

    log_text("existOpponent(). exist near opp. but avoidable?");
    return false;
}

// Decrementing first makes the inertia point cover only the steps that remain after this turn.
bool IntentionNormalDribble::doTurn(vorn::PlayerAgent* agent)
{
    if (M_turn_step <= 0) {
        return false;
    }

    const vorn::WorldModel& wm = agent->world();

    --M_turn_step;

    const vorn::Vector2D my_inertia = wm.self().inertiaPoint(M_turn_step + M_dash_step);
    const vorn::AngleDeg target_angle = (M_target_point - my_inertia).th();
    const vorn::AngleDeg angle_diff = target_angle - wm.self().body();

    const double target_dist = my_inertia.dist(M_target_point);
    // The tolerance is at least 15 degrees and grows for near targets; e.g. 1 m away gives
    // atan2(0.5, 1), about 26.6 degrees.
    const double angle_margin =
        std::max(15.0, std::fabs(std::atan2(0.5, target_dist)) * 180.0 / M_PI);

    // Already facing the target means the turn is not needed, so the queue is cleared and
    // execute() cancels.
    if (angle_diff.abs() < angle_margin) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (doTurn)  but already facing. "
                           "diff = %.1f  margin=%.1f",
                           angle_diff.degree(), angle_margin);
        clear();
        return false;
    }

    vorn::dlog.addText(vorn::Logger::DRIBBLE,
                       "chain_action/bhv_normal_dribble: (doTurn) turn to (%.2f, %.2f) "
                       "moment=%f",
                       M_target_point.x, M_target_point.y, angle_diff.degree());
    agent->doTurn(angle_diff);
    return true;
}

// Predicts the agent's next position after a safety-capped dash along the body, and the ball's
// next position relative to it in the body frame.
bool IntentionNormalDribble::doDash(vorn::PlayerAgent* agent)
{
    if (M_dash_step <= 0) {
        return false;
    }

    const vorn::WorldModel& wm = agent->world();
    const vorn::PlayerType& ptype = wm.self().playerType();

    --M_dash_step;

    const double dash_power = wm.self().getSafetyDashPower(vorn::ServerParam::i().maxDashPower());
    const double accel_mag = dash_power * wm.self().dashRate();
    const vorn::Vector2D dash_accel = vorn::Vector2D::from_polar(accel_mag, wm.self().body());

    const vorn::Vector2D my_next = wm.self().pos() + wm.self().vel() + dash_accel;
    const vorn::Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    const vorn::Vector2D ball_next_rel =
        (ball_next - my_next).rotatedVector(-wm.self().body().degree());
    const double ball_next_dist = ball_next_rel.r();

    // A ball closer than the player size plus the ball size would collide, so the dash is dropped.
    if (ball_next_dist < ptype.playerSize() + vorn::ServerParam::i().ballSize()) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (doDash) collision may occur. "
                           "ball_dist = %f",
                           ball_next_dist);
        clear();
        return false;
    }

    // A lateral offset beyond kickable area minus 0.1 would leave the ball beside the path and out
    // of control.
    if (ball_next_rel.absY() > ptype.kickableArea() - 0.1) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (doDash) next Y difference is over. "
                           "y_diff = %f",
                           ball_next_rel.absY());
        clear();
        return false;
    }

    // The final dash must end with the ball inside kickable area minus 0.15, so that the next kick
    // is possible.
    if (M_dash_step == 0 && ball_next_dist > ptype.kickableArea() - 0.15) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (doDash) last dash. but not "
                           "kickable at next. ball_dist=%f",
                           ball_next_dist);
        clear();
        return false;
    }

    // With dashes still left, a ball more than 90 degrees from the body and outside kickable area
    // minus 0.2 means the agent would run past it.
    if (M_dash_step > 0
        && ((ball_next - my_next).th() - wm.self().body()).abs() > 90.0
        && ball_next_dist > ptype.kickableArea() - 0.2) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (doDash) dash. but run over. "
                           "ball_dist=%f",
                           ball_next_dist);
        clear();
        return false;
    }

    vorn::dlog.addText(vorn::Logger::DRIBBLE,
                       "chain_action/bhv_normal_dribble: (doDash) power=%.1f  accel_mag=%.2f",
                       dash_power, accel_mag);
    // Direction 0 dashes straight along the body, matching the acceleration predicted above.
    agent->doDash(dash_power, 0.0);
    return true;
}
