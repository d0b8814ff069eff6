/*
 * Splits the turn towards the point, seen from the agent's next position, between body and neck.
 * The neck turns alone when it can; the body turns alone when one turn is enough. Otherwise the
 * body turns as far as it can and the neck takes the remainder.
 */
#include <vorn/action/bhv_neck_body_to_point.h>

#include <vorn/action/neck_turn_to_relative.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <algorithm>

namespace vorn {

bool Bhv_NeckBodyToPoint::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Bhv_NeckBodyToPoint. (%.1f %.1f) buf=%.1f",
                 M_point.x, M_point.y, M_angle_buf);

    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();

    // The margin is clamped to 0..180 degrees, so a negative buffer never widens the neck range.
    const double angle_buf = std::min(std::max(M_angle_buf, 0.0), 180.0);
    const AngleDeg rel_angle = (M_point - (self.pos() + self.vel())).th() - self.body();
    const double rel = rel_angle.degree();

    // The bounds are open: with neck limits of -90 and 90 and a buffer of 5, a relative angle of
    // 80 stays with the neck while 85 does not.
    if (SP.minNeckAngle() + angle_buf < rel && rel < SP.maxNeckAngle() - angle_buf) {
        agent->doTurn(AngleDeg(0.0));
        agent->setNeckAction(new Neck_TurnToRelative(rel_angle));
        return true;
    }

    const double max_turn = self.playerType().effectiveTurn(SP.maxMoment(), self.vel().r());
    if (rel_angle.abs() < max_turn) {
        dlog.addText(Logger::ACTION, "basic_actions: Bhv_NeckBodyToPoin: can face only turn");
        agent->doTurn(rel_angle);
        agent->setNeckAction(new Neck_TurnToRelative(AngleDeg(0.0)));
        return true;
    }

    agent->doTurn(rel_angle);
    // The body is assumed to cover max_turn in the angle's direction; e.g. rel 120 with max_turn
    // 45 leaves 75 for the neck.
    const double rest = (rel > 0.0 ? rel - max_turn : rel + max_turn);
    dlog.addText(Logger::ACTION, "basic_actions: Bhv_NeckBodyToPoin: turn & turn_neck");
    agent->setNeckAction(new Neck_TurnToRelative(AngleDeg(rest)));
    return true;
}

}  // namespace vorn
