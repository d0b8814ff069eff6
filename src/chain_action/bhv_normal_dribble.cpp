/*
 * Sends the first command of a planned dribble or self pass and hands the rest to an
 * IntentionNormalDribble. The constructor copies the plan's target, first kick speed, first turn
 * and dash, and step counts, and marks non-dribble actions as unusable. execute issues a kick
 * towards the target when the plan has one, otherwise a turn or a dash. It then registers the
 * intention and sets view and neck actions, preferring those passed in.
 */
#include <src/chain_action/bhv_normal_dribble.h>

#include <src/chain_action/intention_normal_dribble.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/view_normal.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/view_action.h>
#include <vorn/player/world_model.h>

#include <iostream>

Bhv_NormalDribble::Bhv_NormalDribble(const CooperativeAction& action,
                                     std::shared_ptr<vorn::NeckAction> neck,
                                     std::shared_ptr<vorn::ViewAction> view)
    : M_target_point(action.targetPoint()),
      M_first_ball_speed(action.firstBallSpeed()),
      M_first_turn_moment(action.firstTurnMoment()),
      M_first_dash_power(action.firstDashPower()),
      M_first_dash_angle(action.firstDashAngle()),
      M_duration_step(action.durationStep()),
      M_kick_count(action.kickCount()),
      M_turn_count(action.turnCount()),
      M_dash_count(action.dashCount()),
      M_neck_action(std::move(neck)),
      M_view_action(std::move(view))
{
    // A non-dribble action gets an invalid target and zero steps, so execute rejects it at its
    // second check.
    if (action.category() != CooperativeAction::DRIBBLE) {
        M_target_point.invalidate();
        M_duration_step = 0;
    }
}

bool Bhv_NormalDribble::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    // All paths need the ball kickable now; without it the behavior returns false before sending
    // anything.
    if (!wm.self().isKickable()) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (execute). no kickable...");
        return false;
    }

    if (!M_target_point.isValid() || M_duration_step < 1) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (execute). illegal target point or "
                           "illegal total step");
        return false;
    }

    const vorn::ServerParam& SP = vorn::ServerParam::i();

    if (M_kick_count >= 1) {
        // The first velocity points from the ball to the target at the planned speed, and power is
        // the change of velocity over the kick rate. For example, speed 1.2 along x, ball velocity
        // (0.3, 0) and kick rate 0.025 need 0.9 / 0.025 = 36.
        const vorn::Vector2D first_vel =
            (M_target_point - wm.ball().pos()).setLengthVector(M_first_ball_speed);
        const vorn::Vector2D kick_accel = first_vel - wm.ball().vel();
        const double kick_power = kick_accel.r() / wm.self().kickRate();
        const vorn::AngleDeg kick_dir = kick_accel.th() - wm.self().body();

        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: first kick: power=%f angle=%f, "
                           "n_turn=%d n_dash=%d",
                           kick_power, kick_dir.degree(), M_turn_count, M_dash_count);
        // Too much power is only logged; the kick is still sent with the computed power.
        if (kick_power > SP.maxPower() + 0.00001) {
            vorn::dlog.addText(vorn::Logger::DRIBBLE,
                               "chain_action/bhv_normal_dribble: (execute) over the max power");
        }

        agent->doKick(kick_power, kick_dir);
        vorn::dlog.addCircle(vorn::Logger::DRIBBLE, wm.ball().pos() + first_vel, 0.1, "#0000ff");
    } else if (M_turn_count >= 1) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: first turn: moment=%.2f, n_turn=%d "
                           "n_dash=%d",
                           M_first_turn_moment, M_turn_count, M_dash_count);
        agent->doTurn(M_first_turn_moment);
    } else if (M_dash_count >= 1) {
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: first dash: dash power=%.1f dir=%.1f",
                           M_first_dash_power, M_first_dash_angle.degree());
        agent->doDash(M_first_dash_power, M_first_dash_angle);
    } else {
        // A plan with no kick, turn or dash is reported on the error stream and fails.
        vorn::dlog.addText(vorn::Logger::DRIBBLE,
                           "chain_action/bhv_normal_dribble: (execute). no action steps");
        std::cerr << "chain_action/bhv_normal_dribble.cpp" << ':' << __LINE__ << ':'
                  << wm.self().unum() << ' ' << wm.time() << " no action step." << std::endl;
        return false;
    }

    // The third argument is the duration minus the turns minus this cycle's command. For example,
    // duration 6 with 2 turns gives 6 - 2 - 1 = 3.
    agent->setIntention(new IntentionNormalDribble(M_target_point, M_turn_count,
                                                   M_duration_step - M_turn_count - 1, wm.time()));

    // The shared view action is cloned, so the agent gets its own object each time. Without one,
    // plans with more than two turns and dashes switch to the normal view.
    if (M_view_action) {
        agent->setViewAction(M_view_action->clone());
    } else if (M_turn_count + M_dash_count > 2) {
        agent->setViewAction(new vorn::View_Normal());
    }

    // The neck is cloned the same way; when none is given, the neck scans the field.
    if (M_neck_action) {
        agent->setNeckAction(M_neck_action->clone());
    } else {
        agent->setNeckAction(new vorn::Neck_ScanField());
    }

    return true;
}
