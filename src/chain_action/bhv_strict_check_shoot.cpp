/*
 * Kicks the shot course ranked best by the shoot generator for the current world. execute checks
 * that the ball is kickable and copies the best course. It then compares the fastest ball speed
 * one kick can give towards the target with the course's planned first speed: it tries a single
 * kick when that is enough, else a kick of up to three steps. After a registered kick it also
 * registers a neck action, aimed at the shoot point when the next see can show it and otherwise at
 * the goalie or a scan.
 */
#include <src/chain_action/bhv_strict_check_shoot.h>

#include <src/chain_action/shoot_generator.h>

#include <vorn/action/body_smart_kick.h>
#include <vorn/action/kick_table.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/logger.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <iostream>

namespace {
const char* const UNIT = "chain_action/bhv_strict_check_shoot";
}

bool Bhv_StrictCheckShoot::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();

    if (!wm.self().isKickable()) {
        std::cerr << UNIT << ": " << __LINE__ << " not ball kickable!" << std::endl;
        vorn::dlog.addText(vorn::Logger::ACTION, "%s: not kickable", UNIT);
        return false;
    }

    const ShootGenerator::Course* best = ShootGenerator::best(ShootGenerator::instance().courses(wm));
    if (!best) {
        vorn::dlog.addText(vorn::Logger::SHOOT, "%s: no shoot course", UNIT);
        return false;
    }

    // A copy: the kicks below must not depend on the generator's list staying put.
    const ShootGenerator::Course course = *best;
    const vorn::Vector2D target = course.target_point_;

    agent->debugClient().addMessage("Shoot");
    agent->debugClient().setTarget(target);

    // The fastest speed a single kick can give the ball towards target, from the agent's current
    // kick rate and the ball's velocity; the direction is the angle from the ball to the target.
    const double one_kick_max_speed =
        vorn::KickTable::calc_max_velocity((target - wm.ball().pos()).th(), wm.self().kickRate(),
                                           wm.ball().vel())
            .r();

    vorn::dlog.addText(vorn::Logger::SHOOT,
                       "%s: shoot[%d] target=(%.2f, %.2f) first_speed=%f one_kick_max_speed=%f",
                       UNIT, course.index_, target.x, target.y, course.first_ball_speed_,
                       one_kick_max_speed);

    // One kick is enough when it reaches 99% of the planned speed: for a planned 2.5 the one-kick
    // limit must exceed 2.475. The kick then aims at that limit itself, possibly faster than
    // planned, and accepts anything down to 99% of it less 0.0001, with a one-step limit.
    if (one_kick_max_speed > course.first_ball_speed_ * 0.99) {
        if (vorn::Body_SmartKick(target, one_kick_max_speed, one_kick_max_speed * 0.99 - 0.0001, 1)
                .execute(agent)) {
            agent->setNeckAction(new vorn::Neck_TurnToGoalieOrScan(-1));
            agent->debugClient().addMessage("Force1Step");
            return true;
        }
    }

    // Otherwise the planned speed is tried with up to three kicks, accepting 99% of it; a single
    // kick that failed above also ends up here.
    if (vorn::Body_SmartKick(target, course.first_ball_speed_, course.first_ball_speed_ * 0.99, 3)
            .execute(agent)) {
        // A neck target at the shoot point wins when it can be seen; the goalie-or-scan action is
        // the fallback whenever that is not possible.
        if (!doTurnNeckToShootPoint(agent, target)) {
            agent->setNeckAction(new vorn::Neck_TurnToGoalieOrScan(-1));
        }
        return true;
    }

    vorn::dlog.addText(vorn::Logger::SHOOT, "%s: failed", UNIT);
    return false;
}

bool Bhv_StrictCheckShoot::doTurnNeckToShootPoint(vorn::PlayerAgent* agent,
                                                  const vorn::Vector2D& point)
{
    // Asks the effector whether the next see, after the commands already queued, can include point
    // when the neck turns; 10.0 is passed through as the effector's own argument.
    if (!agent->effector().queuedNextCanSeeWithTurnNeck(point, 10.0)) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s: cannot look the shoot point(%.2f %.2f)",
                           UNIT, point.x, point.y);
        return false;
    }

    vorn::dlog.addText(vorn::Logger::TEAM, "%s: turn_neck to the shoot point(%.2f %.2f)", UNIT,
                       point.x, point.y);
    agent->debugClient().addMessage("Shoot:NeckToTarget");
    agent->setNeckAction(new vorn::Neck_TurnToPoint(point));
    return true;
}
