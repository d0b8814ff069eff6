/*
 * Chooses a braking dash. For each dash direction in the search range, it computes the power that
 * cancels the velocity component along that direction. It normalises that power and optionally
 * lowers it to the safe stamina power, then keeps the direction whose resulting speed is smallest.
 * The best dash is registered only when its power is at least 1 in magnitude.
 */
#include <vorn/action/body_stop_dash.h>

#include <vorn/action/internal/dash_dirs.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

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
        // A turn of 0 is still registered so the cycle has a body command.
        agent->doTurn(0.0);
        return false;
    }

    const DashDirs dirs = search_dash_dirs();

    bool found = false;
    double best_dir = 0.0;
    double best_power = 0.0;
    // Any result under 100 counts as found; with an empty direction range found stays false.
    double best_speed = 100.0;

    for (double dir = dirs.first; dir < dirs.end; dir += dirs.step) {
        const double rate = self.dashRate() * SP.dashDirRate(dir);
        // The direction is normalised and discretised as the server would, so the velocity below
        // is computed for the angle actually dashed.
        const AngleDeg dash_angle = SP.discretizeDashAngle(SP.normalizeDashAngle(dir));
        const AngleDeg abs_angle = dash_angle + self.body();

        // Rotating the velocity into the dash frame leaves its component along the dash in x; its
        // negation over the rate cancels it, e.g. x 0.3 with rate 0.006 gives power -50.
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
    // Powers under 1 in magnitude are not worth a dash, so nothing is registered and false is
    // returned.
    if (std::fabs(best_power) < 1.0) {
        dlog.addText(Logger::ACTION, "body_stop_dash: Too small dash power");
        return false;
    }
    return agent->doDash(best_power, AngleDeg(best_dir));
}

}  // namespace vorn
