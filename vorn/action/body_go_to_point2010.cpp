/*
 * Drives the agent toward a target point with one body command per call. execute predicts where
 * the agent would drift over M_cycle cycles without commands. It gives up with a zero turn when
 * that drift already lands within M_dist_thr, or when no dash power or speed is allowed. It may
 * also move the target aside to pass the nearer post of the goal on the negative-x side. It then
 * tries, in order, a sideways dash when the target is close and off to the side, a turn when the
 * body points outside a tolerance cone, and a straight dash sized not to overshoot. doTurn may set
 * M_back_mode, which doDash then reads; the flag and any moved target stay in the object for later
 * calls.
 */
#include <vorn/action/body_go_to_point2010.h>

#include <vorn/action/internal/dash_dirs.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

// Only the magnitude of max_dash_power is kept, so a negative value still limits power.
// M_back_mode starts false and only doTurn sets it.
Body_GoToPoint2010::Body_GoToPoint2010(const Vector2D& point, const double& dist_thr,
                                       const double& max_dash_power, const double& dash_speed,
                                       const int cycle, const bool save_recovery,
                                       const double& dir_thr)
    : M_target_point(point),
      M_dist_thr(dist_thr),
      M_max_dash_power(std::fabs(max_dash_power)),
      M_dash_speed(dash_speed),
      M_cycle(cycle),
      M_save_recovery(save_recovery),
      M_dir_thr(dir_thr),
      M_back_mode(false)
{
}

bool
Body_GoToPoint2010::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "body_go_to_point2010: target=(%.2f %.2f) dist_thr=%.2f",
                 M_target_point.x, M_target_point.y, M_dist_thr);

    // A power below 0.1 or a speed near zero could never move the agent, and the zero turn still
    // fills this cycle's command. The speed test uses the magnitude, so a negative M_dash_speed
    // (no cap) passes.
    if (std::fabs(M_max_dash_power) < 0.1 || std::fabs(M_dash_speed) < 0.001) {
        dlog.addText(Logger::ACTION, "body_go_to_point2010: too small dash power or speed");
        agent->doTurn(0.0);
        return false;
    }

    // Arrival is judged against the inertia point after M_cycle cycles, not the current position,
    // so an agent that will coast into range does nothing.
    const Vector2D drift = agent->world().self().inertiaPoint(M_cycle);
    if (drift.dist(M_target_point) < M_dist_thr) {
        dlog.addText(Logger::ACTION, "body_go_to_point2010: already there");
        agent->doTurn(0.0);
        return false;
    }

    // Must run before the three movers, since they all read M_target_point, which this may
    // replace.
    checkGoalPost(agent);

    // The short-circuit order matters. A successful omni dash skips turning, and doTurn runs
    // before doDash because it may set M_back_mode, which doDash reads.
    if (doOmniDash(agent, drift) || doTurn(agent, drift) || doDash(agent, drift)) {
        return true;
    }

    agent->doTurn(0.0);
    return false;
}

void
Body_GoToPoint2010::checkGoalPost(const PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();
    const PlayerType& ptype = self.playerType();

    const double post_radius = ServerParam::DEFAULT_GOAL_POST_RADIUS;
    // The posts sit on the negative-x goal line, centred one radius inside the pitch and one
    // radius outside the goal mouth.
    const double post_x = -(SP.pitchHalfLength() - post_radius);
    const double post_y = SP.goalWidth() * 0.5 + post_radius;
    // The clearance between centres is the player body plus the post plus a 0.2 margin.
    const double collision_dist = ptype.playerSize() + post_radius + 0.2;

    const Vector2D upper(post_x, -post_y);
    const Vector2D lower(post_x, post_y);
    const Vector2D post = (self.pos().dist2(upper) < self.pos().dist2(lower)) ? upper : lower;

    // Only a post within clearance plus one cycle of top real speed plus 0.5 is checked.
    if (self.pos().dist(post) > collision_dist + ptype.realSpeedMax() + 0.5) {
        return;
    }

    const Circle2D post_circle(post, collision_dist);
    const Segment2D path(self.pos(), M_target_point);
    // A detour is needed only when the straight path from the current position to the target cuts
    // the clearance circle.
    if (post_circle.intersection(path, nullptr, nullptr) == 0) {
        return;
    }

    const AngleDeg post_angle = (post - self.pos()).th();
    // diff is the unnormalised body-minus-post bearing, from -360 to 360, and the test picks the
    // side the body already leans to. Example: a post bearing of 0 and a body of 30 give diff 30,
    // so the detour lies at bearing 90 from the post.
    const double diff = self.body().degree() - post_angle.degree();
    const AngleDeg side_angle = ((0.0 < diff && diff < 180.0) || diff < -180.0)
                                    ? post_angle + 90.0
                                    : post_angle - 90.0;
    // The new target sits just outside the clearance circle, square to the line to the post, and
    // replaces the target for the rest of this object's use.
    M_target_point = post + Vector2D::polar2vector(collision_dist + 0.1, side_angle);
    dlog.addText(Logger::ACTION, "body_go_to_point2010: avoid goal post. new target=(%.2f %.2f)",
                 M_target_point.x, M_target_point.y);
}

bool
Body_GoToPoint2010::doOmniDash(PlayerAgent* agent, const Vector2D& my_drift)
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();
    const PlayerType& ptype = self.playerType();

    // Omni dashing is only tried within M_dist_thr + 1 of the drift point.
    const Vector2D rel = M_target_point - my_drift;
    if (rel.r2() > std::pow(M_dist_thr + 1.0, 2)) {
        return false;
    }

    const Vector2D rel_body = rel.rotatedVector(-self.body());
    const AngleDeg target_angle = rel_body.th();
    // A target nearly straight ahead or behind in the body frame (lateral offset below M_dist_thr,
    // or bearing below M_dir_thr) is left to doTurn and doDash.
    if (std::fabs(rel_body.y) < M_dist_thr || target_angle.abs() < M_dir_thr) {
        return false;
    }

    const Vector2D vel_body = self.vel().rotatedVector(-self.body());
    const double decay = ptype.playerDecay();
    // When M_save_recovery is set, stamina must stay 1 above the level where recovery starts to
    // drop.
    const double stamina_thr = SP.recoverDecThr() * SP.staminaMax() + 1.0;
    // At most three dashes per direction are simulated, fewer if M_cycle is smaller.
    const int max_dash = std::min(M_cycle, 3);

    bool found = false;
    double best_dir = 0.0;
    double best_power = 0.0;
    double best_dist = 1000000.0;
    int best_dash_count = 1000;
    double best_stamina = 0.0;

    const DashDirs dirs = search_dash_dirs();
    for (double dir = dirs.first; dir < dirs.end; dir += dirs.step) {
        // Directions within 0.5 degree of straight ahead, and those past 100 degrees either side,
        // are skipped.
        if (std::fabs(dir) < 0.5 || std::fabs(dir) > 100.0) {
            continue;
        }
        const AngleDeg dash_angle = SP.discretizeDashAngle(SP.normalizeDashAngle(dir));
        // A dash more than 90 degrees off the target bearing would move away from it.
        if ((dash_angle - target_angle).abs() > 90.0) {
            continue;
        }

        const double rate = self.dashRate() * SP.dashDirRate(dir);

        StaminaModel stamina = self.staminaModel();
        // displacement starts as the inertia travel over M_cycle cycles and then gains each
        // simulated dash's velocity.
        Vector2D displacement = ptype.inertiaTravel(vel_body, M_cycle);
        Vector2D vel = vel_body;
        double first_power = 0.0;
        int n_dash = 0;
        for (int i = 0; i < max_dash; ++i) {
            const double remaining = (rel_body - displacement).rotatedVector(-dash_angle).x;
            // This is the speed whose geometric decay over the remaining M_cycle - i cycles covers
            // the distance still needed along the dash, since v(1 + d + d^2 + ...) = remaining.
            // Example: decay 0.4, remaining 1.0 and a long horizon give about 0.6.
            const double first_speed =
                remaining * (1.0 - decay) / (1.0 - std::pow(decay, M_cycle - i));
            if (first_speed < 0.01) {
                break;
            }
            const double available = M_save_recovery
                                         ? std::max(0.0, stamina.stamina() - stamina_thr)
                                         : stamina.stamina() + ptype.extraStamina();
            // Power is the smallest of what that speed needs, the stamina allowance, the caller's
            // cap and the server's cap.
            const double power = std::min({ first_speed / rate, available, M_max_dash_power,
                                            SP.maxDashPower() });
            if (i == 0) {
                first_power = power;
            }
            // One simulated cycle: accelerate, move, spend stamina, then decay the velocity.
            vel += Vector2D::polar2vector(rate * power, dash_angle);
            displacement += vel;
            stamina.simulateDash(ptype, power);
            vel *= decay;
            ++n_dash;
        }
        if (n_dash == 0) {
            continue;
        }

        const double final_dist = displacement.dist(rel_body);
        dlog.addText(Logger::ACTION,
                     "body_go_to_point2010: omni dir=%.1f power=%.1f dashes=%d final_dist=%.3f",
                     dir, first_power, n_dash, final_dist);
        if (final_dist >= M_dist_thr) {
            continue;
        }

        bool take = false;
        // When the end point is under 0.1 away or ties the best, fewer dashes or more stamina left
        // wins; otherwise the shorter final distance wins.
        if (final_dist < 0.1 || std::fabs(final_dist - best_dist) < 0.001) {
            take = (n_dash < best_dash_count || stamina.stamina() > best_stamina);
        } else {
            take = (final_dist < best_dist);
        }
        if (take) {
            found = true;
            best_dir = dir;
            best_power = first_power;
            best_dist = final_dist;
            best_dash_count = n_dash;
            best_stamina = stamina.stamina();
        }
    }

    if (!found) {
        return false;
    }

    const double dash_dir = SP.discretizeDashAngle(SP.normalizeDashAngle(best_dir));
    dlog.addText(Logger::ACTION, "body_go_to_point2010: omni dash power=%.1f dir=%.1f",
                 best_power, dash_dir);
    // Only the first dash of the best plan is sent; the next call plans again.
    return agent->doDash(best_power, AngleDeg(dash_dir));
}

bool
Body_GoToPoint2010::doTurn(PlayerAgent* agent, const Vector2D& my_drift)
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();
    const PlayerType& ptype = self.playerType();

    const Vector2D rel = M_target_point - my_drift;
    const double target_dist = rel.r();
    AngleDeg moment = rel.th() - self.body();

    // This is the largest turn possible this cycle at the current speed.
    const double max_turn = ptype.effectiveTurn(SP.maxMoment(), self.vel().r());

    // Running backwards is considered only when facing the target needs more than one turn and
    // more than 90 degrees, the target is within 2.0, and stamina exceeds the recovery threshold
    // by 500.
    if (moment.abs() > max_turn && moment.abs() > 90.0 && target_dist < 2.0
        && self.stamina() > SP.recoverDecThr() * SP.staminaMax() + 500.0) {
        const double forward_accel =
            std::fabs(self.dashRate() * SP.maxDashPower());
        const double back_accel =
            std::fabs(self.dashRate() * SP.minDashPower());
        // Back mode needs backward acceleration of at least three quarters of the forward one; the
        // moment then points the back at the target. Nothing in this class clears M_back_mode, so
        // later calls keep dashing backwards.
        if (forward_accel * 0.75 < back_accel) {
            moment += 180.0;
            M_back_mode = true;
            dlog.addText(Logger::ACTION, "body_go_to_point2010: back mode");
        }
    }

    double tolerance = 180.0;
    if (target_dist > M_dist_thr) {
        // The tolerance is the bearing error at which the body line still passes within M_dist_thr
        // of the target. Example: M_dist_thr 1 at distance 2 gives asin(0.5) = 30 degrees. At or
        // inside M_dist_thr any heading is accepted.
        tolerance = AngleDeg::asin_deg(M_dist_thr / target_dist);
    }
    tolerance = std::max(tolerance, M_dir_thr);

    if (moment.abs() < tolerance) {
        // Returning false lets execute fall through to doDash.
        return false;
    }

    dlog.addText(Logger::ACTION, "body_go_to_point2010: turn moment=%.1f tolerance=%.1f",
                 moment.degree(), tolerance);
    return agent->doTurn(moment);
}

bool
Body_GoToPoint2010::doDash(PlayerAgent* agent, const Vector2D& my_drift)
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();
    const PlayerType& ptype = self.playerType();

    const AngleDeg dash_dir = M_back_mode ? self.body() + 180.0 : self.body();
    const double x = (M_target_point - my_drift).rotatedVector(-dash_dir).x;

    const double decay = ptype.playerDecay();
    // This uses the same geometric-series speed as doOmniDash over the full M_cycle horizon, then
    // limits it by top speed and by M_dash_speed when positive.
    double first_speed = x * (1.0 - decay) / (1.0 - std::pow(decay, M_cycle));
    first_speed = std::clamp(first_speed, -ptype.playerSpeedMax(), ptype.playerSpeedMax());
    if (M_dash_speed > 0.0 && std::fabs(first_speed) > M_dash_speed) {
        first_speed = std::copysign(M_dash_speed, first_speed);
    }

    // This is the change of speed along the dash line; a negative value yields a braking dash.
    const double accel = first_speed - self.vel().rotatedVector(-dash_dir).x;
    // Below 0.05 no dash is sent and execute registers a zero turn instead.
    if (std::fabs(accel) < 0.05) {
        dlog.addText(Logger::ACTION, "body_go_to_point2010: too small accel %.3f", accel);
        return false;
    }

    double power = accel / self.dashRate();
    power = std::min(power, M_max_dash_power);
    if (M_back_mode) {
        // In back mode, acceleration toward the back becomes negative power along the body.
        power = -power;
    }
    power = SP.normalizeDashPower(power);
    if (M_save_recovery) {
        power = self.getSafetyDashPower(power);
    }

    dlog.addText(Logger::ACTION, "body_go_to_point2010: dash power=%.1f first_speed=%.3f",
                 power, first_speed);
    // The direction is 0 relative to the body, and the sign of power chooses forwards or
    // backwards.
    return agent->doDash(power, AngleDeg(0.0));
}

}  // namespace vorn
