/*
 * Brings a kickable ball to a spot given by a distance and an angle relative to the player's body,
 * moving it around the body through extra points when needed. execute returns early if the ball is
 * not kickable. If a stop is requested and the ball is already at the target, it stops the ball.
 * Otherwise it tries simulate first without reverse and then with it. It kicks with the first kick
 * of the first chain found, or stops the ball if no chain is found. simulate keeps the ball's
 * offsets from the player in pitch orientation and treats each hop as one cycle. It checks each
 * hop against the kick rate at its start and inserts a midpoint where a hop fails, until the chain
 * fits or reaches five points.
 */
#include <vorn/action/body_kick_to_relative.h>

#include <vorn/action/body_stop_ball.h>
#include <vorn/action/internal/not_kickable.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <vector>

namespace vorn {

namespace {

/// The chain never holds more points than this: at most three kicks.
constexpr std::size_t MAX_POINTS = 4;

}  // namespace

bool Body_KickToRelative::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "body_kick_to_relative: dist=%.2f angle=%.1f stop=%d",
                 M_target_dist, M_target_angle_relative.degree(), M_stop_ball ? 1 : 0);

    const WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        VORN_PRINT_NOT_KICKABLE();
        dlog.addText(Logger::ACTION, "body_kick_to_relative: not kickable");
        return false;
    }

    // The ball counts as already there when its distance is within 0.1 and its angle to the body
    // is within 4 degrees of the target.
    if (M_stop_ball && std::fabs(M_target_dist - wm.ball().distFromSelf()) <= 0.1
        && (M_target_angle_relative - (wm.ball().angleFromSelf() - wm.self().body())).abs()
               < 4.0) {
        dlog.addText(Logger::ACTION, "body_kick_to_relative: already there. stop the ball");
        return Body_StopBall().execute(agent);
    }

    Vector2D accel(0.0, 0.0);
    // The reverse search runs only when the plain one fails, and accel holds the first kick of
    // whichever search succeeds.
    if (!simulate(wm, false, &accel) && !simulate(wm, true, &accel)) {
        dlog.addText(Logger::ACTION, "body_kick_to_relative: no chain. stop the ball");
        return Body_StopBall().execute(agent);
    }

    const double kick_rate = wm.self().kickRate();
    dlog.addText(Logger::ACTION,
                 "body_kick_to_relative: accel=(%.3f %.3f) ball_dist=%.3f max_accel=%.3f",
                 accel.x, accel.y, wm.ball().distFromSelf(),
                 kick_rate * ServerParam::i().maxPower());

    // An acceleration below 0.02 is not kicked; a zero turn is registered and false returned.
    if (accel.r() < 0.02) {
        dlog.addText(Logger::ACTION, "body_kick_to_relative: no kick needed");
        agent->doTurn(AngleDeg(0.0));
        return false;
    }

    // Power is the acceleration divided by the kick rate, and the direction is taken relative to
    // the body.
    return agent->doKick(accel.r() / kick_rate, accel.th() - wm.self().body());
}

bool Body_KickToRelative::simulate(const WorldModel& world, const bool reverse,
                                   Vector2D* required_accel) const
{
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = world.self();
    const BallObject& ball = world.ball();
    const PlayerType& type = self.playerType();
    const double max_power = SP.maxPower();

    // Midpoints lie halfway across the kickable margin outside the player's body.
    const double radius = 0.5 * type.kickableMargin() + type.playerSize();

    // Offsets from the player in pitch orientation: the ball now, then the target.
    std::vector<Vector2D> points;
    points.reserve(MAX_POINTS + 1);
    // A relative position seen this cycle is used directly; otherwise it is derived from the
    // absolute positions.
    points.push_back(ball.rposCount() == 0 ? ball.rpos() : ball.pos() - self.pos());
    points.push_back(Vector2D::polar2vector(M_target_dist, self.body() + M_target_angle_relative));

    while (true) {
        Vector2D offset(0.0, 0.0);
        Vector2D self_vel = self.vel();
        Vector2D ball_vel = ball.vel();
        // Leaving failed at points.size() marks that every hop fit.
        std::size_t failed = points.size();

        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector2D& cur = points[i];
            const Vector2D& next = points[i + 1];
            // The player keeps drifting: the ball must arrive at next relative to where he
            // will be.
            const Vector2D accel = (next + offset + self_vel) - (cur + offset) - ball_vel;
            // The kick rate depends on the ball's distance and on its angle to the body at the
            // hop's start.
            const double rate = type.kickRate(cur.r(), (cur.th() - self.body()).degree());
            if (accel.r() > rate * max_power) {
                failed = i;
                break;
            }
            // The ball's velocity decays after each hop's kick. The player's drift adds to the
            // offset and decays by playerDecay.
            ball_vel = (ball_vel + accel) * SP.ballDecay();
            offset += self_vel;
            self_vel *= type.playerDecay();
        }

        if (failed == points.size()) {
            if (M_stop_ball) {
                // The stopping kick is rated at the target spot, and it must exceed the speed the
                // ball still has there.
                const double rate = type.kickRate(M_target_dist, M_target_angle_relative.degree());
                if (rate * max_power <= ball_vel.r()) {
                    // The last kick cannot cancel the ball's motion at the target.
                    return false;
                }
                dlog.addText(Logger::ACTION, "body_kick_to_relative: stop found. points=%zu",
                             points.size());
            } else {
                dlog.addText(Logger::ACTION, "body_kick_to_relative: rotation found. points=%zu",
                             points.size());
            }
            // The first hop's acceleration is the loop's formula with no drift offset yet.
            if (required_accel) {
                *required_accel = (points[1] + self.vel()) - (points[0] + ball.vel());
            }
            return true;
        }

        // Walk the ball round the body: a point halfway between the failing pair.
        const AngleDeg angle1 = points[failed].th();
        const AngleDeg angle2 = points[failed + 1].th();
        // A pair less than 2 degrees apart gives up. For example, angles 10 and 100 put the
        // midpoint at 55.
        const double diff = (angle2 - angle1).degree();
        if (std::fabs(diff) < 2.0) {
            return false;
        }
        AngleDeg mid = angle1 + diff * 0.5;
        // Only the first insertion can be reversed; with 10 and 100 it lands at 235, round the
        // other side of the body.
        if (reverse && points.size() == 2) {
            mid += 180.0;
        }
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(failed) + 1,
                      Vector2D::polar2vector(radius, mid));
        // Five points would need four kicks, so the chain is rejected.
        if (points.size() > MAX_POINTS) {
            return false;
        }
    }
}

}  // namespace vorn
