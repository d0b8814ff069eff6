/*
 * Kicks a kickable ball once towards M_target_point at up to M_first_speed. execute checks that
 * the ball is kickable and that its velocity is known, and clips the requested speed to
 * ballSpeedMax. It then asks get_max_possible_vel for the fastest velocity one kick can reach
 * along the target direction and shortens that velocity to the request. The acceleration still
 * needed becomes a kick power and a direction relative to the body. Before registering the kick it
 * records where the ball will be and how fast it will move one cycle later. get_max_possible_vel
 * needs no instance.
 */
#include <vorn/action/body_kick_one_step.h>

#include <vorn/action/body_hold_ball2008.h>
#include <vorn/action/body_stop_ball.h>
#include <vorn/action/internal/not_kickable.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/player/player_agent.h>

#include <algorithm>
#include <iostream>
#include <utility>

namespace vorn {

bool Body_KickOneStep::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::KICK, "body_kick_one_step: target=(%.2f %.2f) speed=%.3f force=%d",
                 M_target_point.x, M_target_point.y, M_first_speed, M_force_mode ? 1 : 0);

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        VORN_PRINT_NOT_KICKABLE();
        dlog.addText(Logger::ACTION, "body_kick_one_step: not kickable");
        return false;
    }

    Vector2D ball_vel = wm.ball().vel();
    // Outside force mode the acceleration cannot be computed without the ball's velocity, so the
    // ball is stopped instead; force mode treats the ball as at rest.
    if (!wm.ball().velValid()) {
        if (!M_force_mode) {
            dlog.addText(Logger::KICK, "body_kick_one_step: unknown ball velocity. stop the ball");
            return Body_StopBall().execute(agent);
        }
        ball_vel.assign(0.0, 0.0);
    }

    // The clipped speed is stored back in the member, so a later call on the same object starts
    // from the clipped value.
    M_first_speed = std::min(M_first_speed, SP.ballSpeedMax());

    const AngleDeg target_angle = (M_target_point - wm.ball().pos()).th();
    const double kick_rate = wm.self().kickRate();
    Vector2D vel = get_max_possible_vel(target_angle, kick_rate, ball_vel);
    // When even the fastest reachable velocity is below the request, the direction is kept and the
    // ball leaves slower than asked.
    if (vel.r() > M_first_speed) {
        vel.setLength(M_first_speed);
    } else {
        dlog.addText(Logger::KICK,
                     "body_kick_one_step: only the direction adjusted. max speed=%.3f",
                     vel.r());
    }

    const Vector2D accel = vel - ball_vel;
    // Power is the acceleration divided by the kick rate; e.g. an acceleration of 2.7 at a kick
    // rate of 0.027 needs power 100.
    double power = accel.r() / kick_rate;
    const AngleDeg kick_dir = accel.th() - wm.self().body();

    // The 0.01 margin absorbs rounding when the velocity lies exactly on the reachable limit.
    if (power > SP.maxPower() + 0.01) {
        std::cerr << agent->config().teamName() << ' ' << wm.self().unum() << ": " << wm.time()
                  << " Body_KickOneStep unexpected reach." << std::endl;
        dlog.addText(Logger::KICK, "body_kick_one_step: unexpected reach. power=%.1f", power);
        if (!M_force_mode) {
            return Body_HoldBall2008(true, M_target_point, M_target_point).execute(agent);
        }
        power = SP.maxPower();
    }

    dlog.addText(Logger::KICK, "body_kick_one_step: speed=%.3f angle=%.1f power=%.1f dir=%.1f",
                 vel.r(), vel.th().degree(), power, kick_dir.degree());
    // The ball first moves by the new velocity, and that velocity then decays once.
    M_ball_result_pos = wm.ball().pos() + vel;
    M_ball_result_vel = vel * SP.ballDecay();
    M_kick_step = 1;

    return agent->doKick(power, kick_dir);
}

Vector2D Body_KickOneStep::get_max_possible_vel(const AngleDeg& dir, const double& krate,
                                                const Vector2D& ball_vel)
{
    const ServerParam& SP = ServerParam::i();
    // The kick's largest acceleration is limited both by full power at this kick rate and by
    // ballAccelMax.
    const double max_accel = std::min(SP.maxPower() * krate, SP.ballAccelMax());

    const Ray2D desired_ray(Vector2D(0.0, 0.0), dir);
    // Every velocity one kick can give is the current ball velocity plus an acceleration of at
    // most max_accel, which is a disc around ball_vel.
    const Circle2D reachable(ball_vel, max_accel);

    Vector2D vel1, vel2;
    const int num = reachable.intersection(desired_ray, &vel1, &vel2);
    // If the ray misses the disc, the result is the negated ball velocity, clipped to max_accel.
    if (num == 0) {
        dlog.addText(Logger::KICK, "body_kick_one_step: no velocity along the direction");
        Vector2D slow = -ball_vel;
        if (slow.r() > max_accel) {
            slow.setLength(max_accel);
        }
        return slow;
    }

    // A single crossing means the origin lies inside the disc or the ray only touches it. Only
    // when the origin is inside is every point from the origin to vel1 reachable, so shortening
    // vel1 stays valid.
    if (num == 1) {
        if (vel1.r() > SP.ballSpeedMax()) {
            if (reachable.contains(Vector2D(0.0, 0.0))) {
                return vel1.setLength(SP.ballSpeedMax());
            }
            dlog.addText(Logger::KICK, "body_kick_one_step: only over the speed limit");
            return Vector2D(0.0, 0.0);
        }
        return vel1;
    }

    // With two crossings, the segment between them is reachable. The farther crossing is kept in
    // vel1.
    if (vel1.r() < vel2.r()) {
        dlog.addText(Logger::KICK, "body_kick_one_step: swap the intersections");
        std::swap(vel1, vel2);
    }
    // If only the farther crossing is over the limit, the point at the limit lies between the two
    // crossings and can be reached.
    if (vel1.r() > SP.ballSpeedMax()) {
        if (vel2.r() > SP.ballSpeedMax()) {
            dlog.addText(Logger::KICK, "body_kick_one_step: both over the speed limit");
            return Vector2D(0.0, 0.0);
        }
        return vel1.setLength(SP.ballSpeedMax());
    }
    return vel1;
}

}  // namespace vorn
