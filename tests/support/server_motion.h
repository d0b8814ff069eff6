#ifndef VORN_TESTS_SUPPORT_SERVER_MOTION_H
#define VORN_TESTS_SUPPORT_SERVER_MOTION_H

// The server's motion rules without noise, for closed-loop tests of the actions: a registered
// kick, dash or turn applied to a player and the ball, then one cycle of movement and decay.
//
//     vorn_test::Body player{ pos, vel, body };
//     vorn_test::Body ball{ ball_pos, ball_vel };
//     vorn_test::apply_command(effector().bodyCommand(), type, stamina, player, ball);
//     vorn_test::advance(type, player, ball);

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/player_command.h>

#include <cmath>

namespace vorn_test {

/// A moving thing on the field; body is used for players only.
struct Body {
    vorn::Vector2D pos{ 0.0, 0.0 };
    vorn::Vector2D vel{ 0.0, 0.0 };
    double body = 0.0;
};

/// The ball's acceleration from a kick of power in direction dir (relative to the body).
inline vorn::Vector2D kick_accel(const vorn::PlayerType& type, const Body& player,
                                 const Body& ball, const double power, const double dir)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const vorn::Vector2D rel = ball.pos - player.pos;
    if (rel.r() > type.kickableArea()) {
        return vorn::Vector2D(0.0, 0.0);
    }
    const double dir_diff = (rel.th() - vorn::AngleDeg(player.body)).abs();
    const double rate = type.kickRate(rel.r(), dir_diff);
    const double p = std::max(0.0, std::min(power, SP.maxPower()));
    vorn::Vector2D accel
        = vorn::Vector2D::polar2vector(p * rate, vorn::AngleDeg(player.body + dir));
    if (accel.r() > SP.ballAccelMax()) {
        accel.setLength(SP.ballAccelMax());
    }
    return accel;
}

/// Applies a registered body command (null: nothing) to the velocities and the body, as the
/// server does at the start of a cycle, and the stamina of a dash or of a rest.
inline void apply_command(const vorn::PlayerBodyCommand* command, const vorn::PlayerType& type,
                          vorn::StaminaModel& stamina, Body& player, Body& ball)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    if (const auto* k = dynamic_cast<const vorn::PlayerKickCommand*>(command)) {
        ball.vel += kick_accel(type, player, ball, k->kickPower(), k->kickDir());
        if (ball.vel.r() > SP.ballSpeedMax()) {
            ball.vel.setLength(SP.ballSpeedMax());
        }
        stamina.simulateWait(type);
    } else if (const auto* d = dynamic_cast<const vorn::PlayerDashCommand*>(command)) {
        const double power = SP.normalizeDashPower(d->dashPower());
        const double dir = SP.discretizeDashAngle(SP.normalizeDashAngle(d->dashDir()));
        const double rate = type.dashRate(stamina.effort(), dir);
        const double back = power < 0.0 ? 180.0 : 0.0;
        player.vel += vorn::Vector2D::polar2vector(std::fabs(power) * rate,
                                                   vorn::AngleDeg(player.body + dir + back));
        if (player.vel.r() > type.playerSpeedMax()) {
            player.vel.setLength(type.playerSpeedMax());
        }
        stamina.simulateDash(type, power);
    } else if (const auto* t = dynamic_cast<const vorn::PlayerTurnCommand*>(command)) {
        const double moment = SP.normalizeMoment(t->turnMoment());
        player.body = vorn::AngleDeg(player.body + type.effectiveTurn(moment, player.vel.r()))
                          .degree();
        stamina.simulateWait(type);
    } else {
        stamina.simulateWait(type);
    }
}

/// Moves the player and the ball by their velocities and decays them.
inline void advance(const vorn::PlayerType& type, Body& player, Body& ball)
{
    player.pos += player.vel;
    player.vel *= type.playerDecay();
    ball.pos += ball.vel;
    ball.vel *= vorn::ServerParam::i().ballDecay();
}

}  // namespace vorn_test

#endif
