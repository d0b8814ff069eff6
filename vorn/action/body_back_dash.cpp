/*
 * Chooses between a negative power and a dash pointed behind the body. It clamps the power, caps
 * it to a stamina-safe value when asked, and registers one dash whose answer it returns.
 */
#include <vorn/action/body_back_dash.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

#include <cmath>

namespace vorn {

Body_BackDash::Body_BackDash(const double& power, const bool save_recovery)
    : M_power(std::fabs(power)),
      M_save_recovery(save_recovery)
{
}

bool
Body_BackDash::execute(PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();

    // Dash direction is used only when powers cannot go negative and the dash angle range reaches
    // 180 or -180.
    const bool dir_back = SP.minDashPower() >= 0.0
                          && (SP.maxDashAngle() >= 180.0 || SP.minDashAngle() <= -180.0);
    double power = SP.normalizeDashPower(dir_back ? M_power : -M_power);
    if (M_save_recovery) {
        power = self.getSafetyDashPower(power);
    }
    // Prefers +180 when the maximum angle allows it; 0 pairs with the negative power.
    const double dir = !dir_back ? 0.0 : SP.maxDashAngle() >= 180.0 ? 180.0 : -180.0;
    dlog.addText(Logger::ACTION, "body_back_dash: power=%.1f dir=%.0f", power, dir);
    return agent->doDash(power, AngleDeg(dir));
}

}  // namespace vorn
