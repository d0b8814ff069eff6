// The shot along the best course of the shoot table.

#include <vorn/action/bhv_shoot2008.h>

#include <vorn/action/body_smart_kick.h>
#include <vorn/action/internal/not_kickable.h>
#include <vorn/action/kick_table.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/common/logger.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>

namespace vorn {

// Shared by every instance and reached through shoot_table(); getShots is asked with the agent on
// each call.
ShootTable2008 Bhv_Shoot2008::S_shoot_table;

bool
Bhv_Shoot2008::execute(PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();

    // Returns before the table is read, so no kick is registered.
    if (!wm.self().isKickable()) {
        action_internal::print_not_kickable("bhv_shoot2008", __LINE__);
        dlog.addText(Logger::ACTION, "bhv_shoot2008:  not kickable");
        return false;
    }

    const ShootTable2008::ShotCont& shots = S_shoot_table.getShots(agent);
    if (shots.empty()) {
        dlog.addText(Logger::SHOOT, "bhv_shoot2008: no shoot route");
        return false;
    }

    // The first of the highest scores, in table order.
    const ShootTable2008::Shot& best =
        *std::max_element(shots.begin(), shots.end(), ShootTable2008::ScoreCmp());
    const Vector2D target_point = best.point_;
    const double first_speed = best.speed_;

    agent->debugClient().addMessage("Shoot");
    agent->debugClient().setTarget(target_point);

    // The fastest ball velocity one kick can give towards the target, from the current kick rate
    // and ball velocity.
    const Vector2D one_step_vel = KickTable::calc_max_velocity(
        (target_point - wm.ball().pos()).th(), wm.self().kickRate(), wm.ball().vel());
    const double one_step_speed = one_step_vel.r();

    dlog.addText(Logger::SHOOT,
                 "bhv_shoot2008: shoot to (%.2f, %.2f) speed=%f one_kick_max_speed=%f",
                 target_point.x, target_point.y, first_speed, one_step_speed);

    // When one kick reaches 99% of the wanted speed, a single kick at that maximum is tried first,
    // accepting just under 99% of it; e.g. wanted 2.5 and maximum 2.6 accept about 2.574.
    if (one_step_speed > first_speed * 0.99) {
        if (Body_SmartKick(target_point, one_step_speed, one_step_speed * 0.99 - 0.0001, 1)
                .execute(agent)) {
            agent->setNeckAction(new Neck_TurnToGoalieOrScan(-1));
            agent->debugClient().addMessage("Force1Step");
            return true;
        }
    }

    // Otherwise up to three kicks at the table's speed, accepting 99% of it.
    if (Body_SmartKick(target_point, first_speed, first_speed * 0.99, 3).execute(agent)) {
        agent->setNeckAction(new Neck_TurnToGoalieOrScan(-1));
        return true;
    }

    dlog.addText(Logger::SHOOT, "bhv_shoot2008: failed");
    return false;
}

}  // namespace vorn
