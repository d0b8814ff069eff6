#include <vorn/action/body_stop_dash.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

Body_StopDash::Body_StopDash(const bool save_recovery)
    : M_save_recovery(save_recovery)
{
}

bool
Body_StopDash::execute(PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();

    if (!self.velValid()) {
        dlog.addText(Logger::ACTION, "body_stop_dash: self vel is invalid");
        agent->doTurn(0.0);
        return false;
    }

    const double step = std::max(SP.dashAngleStep(), 15.0);
    double dir = 0.0;
    double dir_end = 0.0;
    if (SP.minDashAngle() > -180.0 && SP.maxDashAngle() < 180.0) {
        dir = SP.minDashAngle();
        dir_end = SP.maxDashAngle() + step * 0.5;
    } else {
        dir = std::trunc(-180.0 / step) * step;
        dir_end = std::trunc(180.0 / step) * step - 1.0;
    }

    bool found = false;
    double best_dir = 0.0;
    double best_power = 0.0;
    double best_speed = 100.0;

    for (; dir < dir_end; dir += step) {
        const double rate =
            self.effort() * self.playerType().dashPowerRate() * SP.dashDirRate(dir);
        const AngleDeg dash_angle = SP.discretizeDashAngle(SP.normalizeDashAngle(dir));
        const AngleDeg abs_angle = dash_angle + self.body();

        double power = -self.vel().rotatedVector(-abs_angle).x / rate;
        power = SP.normalizeDashPower(power);
        if (M_save_recovery) {
            power = self.getSafetyDashPower(power);
        }
        const Vector2D result_vel = self.vel() + Vector2D::polar2vector(power * rate, abs_angle);
        const double result_speed = result_vel.r();
        dlog.addText(Logger::ACTION,
                     "body_stop_dash: dir=%.1f dash_power=%.2f result_vel=(%.3f %.3f) speed=%.3f",
                     dir, power, result_vel.x, result_vel.y, result_speed);
        if (result_speed < best_speed) {
            found = true;
            best_dir = dir;
            best_power = power;
            best_speed = result_speed;
        }
    }

    if (!found) {
        dlog.addText(Logger::ACTION, "body_stop_dash: Could not find stop dash");
        return false;
    }

    dlog.addText(Logger::ACTION, "body_stop_dash: BEST: dir=%.1f dash_power=%.2f result_speed=%.2f",
                 best_dir, best_power, best_speed);
    if (std::fabs(best_power) < 1.0) {
        dlog.addText(Logger::ACTION, "body_stop_dash: Too small dash power");
        return false;
    }
    return agent->doDash(best_power, AngleDeg(best_dir));
}

}  // namespace vorn
