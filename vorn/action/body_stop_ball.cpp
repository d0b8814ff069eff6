/*
 * Stops the ball with one kick. execute() checks kickability and, when the ball's velocity is
 * unknown, kicks towards the player's next position at half strength. Otherwise it asks
 * calcAccel() for the acceleration that leaves the ball at a kept distance next cycle, then
 * converts that acceleration to power through the kick rate.
 */
#include <vorn/action/body_stop_ball.h>

#include <vorn/action/internal/not_kickable.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <algorithm>

namespace vorn {

bool Body_StopBall::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "body_stop_ball: Body_StopBall");

    const WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        VORN_PRINT_NOT_KICKABLE();
        dlog.addText(Logger::ACTION, "body_stop_ball: not kickable");
        return false;
    }

    const double max_power = ServerParam::i().maxPower();
    if (!wm.ball().velValid()) {
        // Kick the ball towards where the player will be.
        dlog.addText(Logger::ACTION, "body_stop_ball: invalid ball velocity. kick to self");
        agent->debugClient().addMessage("StopBall:InvalidBallVel");
        // The own velocity minus the ball's relative position is the vector from the ball to where
        // the player will be next cycle.
        const Vector2D vel = wm.self().vel() - wm.ball().rpos();
        // Uses half the power that would carry the ball there, capped at max power; e.g. length
        // 1.0 with kick rate 0.02 gives 1.0 / 0.02 * 0.5 = 25.
        const double power = std::min(vel.r() / wm.self().kickRate() * 0.5, max_power);
        agent->doKick(power, vel.th() - wm.self().body());
        return true;
    }

    double accel_radius = 0.0;
    AngleDeg accel_angle(0.0);
    calcAccel(agent, accel_radius, accel_angle);

    // Below 0.02 the kick is skipped and a turn of 0 is registered in its place.
    if (accel_radius < 0.02) {
        dlog.addText(Logger::ACTION, "body_stop_ball: no acceleration needed. accel=%.3f",
                     accel_radius);
        agent->doTurn(AngleDeg(0.0));
        return false;
    }

    const double power = std::min(accel_radius / wm.self().kickRate(), max_power);
    agent->debugClient().addMessage("StopBall%.0f", power);
    dlog.addText(Logger::ACTION, "body_stop_ball: accel=%.3f angle=%.1f power=%.1f",
                 accel_radius, accel_angle.degree(), power);
    return agent->doKick(power, accel_angle - wm.self().body());
}

void Body_StopBall::calcAccel(const PlayerAgent* agent, double& accel_radius,
                              AngleDeg& accel_angle)
{
    const WorldModel& wm = agent->world();
    const PlayerType& type = wm.self().playerType();
    const ServerParam& SP = ServerParam::i();

    // The current ball distance is clamped between just beyond the two bodies touching (+0.1) and
    // just inside the kickable area (-0.1). aim keeps the ball's present direction at that length.
    const double keep_dist
        = std::min(std::max(type.playerSize() + SP.ballSize() + 0.1, wm.ball().distFromSelf()),
                   type.kickableArea() - 0.1);
    Vector2D aim = wm.ball().rpos();
    aim.setLength(keep_dist);

    // After the kick the ball lies, one cycle later, at aim from the player's next position.
    const Vector2D accel = aim + wm.self().vel() - wm.ball().rpos() - wm.ball().vel();
    accel_radius = accel.r();
    // Here accel_angle stays as passed in; execute() never uses it because the length is under its
    // 0.02 limit.
    if (accel_radius < 0.01) {
        return;
    }

    const double max_accel = SP.maxPower() * wm.self().kickRate();
    if (max_accel > accel_radius) {
        accel_angle = accel.th();
        return;
    }

    // Too much to keep the distance: kick towards the player's next position instead.
    const Vector2D accel2 = wm.self().vel() - wm.ball().rpos() - wm.ball().vel();
    // Aims at the player's next position but stops short by the player's size plus 0.4 of the
    // kickable margin, capped by max_accel. A negative result means the drift already ends closer
    // than that offset, so the kick points the other way with the shortfall as length; e.g. length
    // 0.5 against offset 0.8 gives 0.3 at the reversed angle.
    accel_radius = std::min(max_accel, accel2.r() - (0.4 * type.kickableMargin()
                                                     + type.playerSize()));
    accel_angle = accel2.th();
    if (accel_radius < 0.0) {
        accel_radius = std::min(-accel_radius, max_accel);
        accel_angle -= 180.0;
    }
}

}  // namespace vorn
