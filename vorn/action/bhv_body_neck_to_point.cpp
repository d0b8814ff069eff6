/*
 * Faces a point with body and neck: the body turns as far as one turn allows at the current speed,
 * and the neck covers the rest, clamped to the server's neck range.
 */
#include <vorn/action/bhv_body_neck_to_point.h>

#include <vorn/action/bhv_scan_field.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/neck_turn_to_relative.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <algorithm>

namespace vorn {

bool Bhv_BodyNeckToPoint::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Bhv_BodyNeckToPoint. (%.1f %.1f)", M_point.x,
                 M_point.y);

    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = agent->world().self();

    if (!self.posValid()) {
        return Bhv_ScanField().execute(agent);
    }

    const AngleDeg rel_angle = (M_point - (self.pos() + self.vel())).th() - self.body();
    const double max_turn = self.playerType().effectiveTurn(SP.maxMoment(), self.vel().r());

    // Within one turn the body faces the point, measured from the position one cycle ahead, and
    // the neck is set straight ahead.
    if (rel_angle.abs() < max_turn) {
        Body_TurnToPoint(M_point, 1).execute(agent);
        agent->setNeckAction(new Neck_TurnToRelative(AngleDeg(0.0)));
        return true;
    }

    agent->doTurn(rel_angle);
    // The neck takes what the body turn cannot reach: a relative angle of 100 with max_turn 60
    // leaves 40, and -100 leaves -40.
    double rest = (rel_angle.degree() > 0.0 ? rel_angle.degree() - max_turn
                                            : rel_angle.degree() + max_turn);
    rest = std::min(std::max(rest, SP.minNeckAngle()), SP.maxNeckAngle());
    agent->setNeckAction(new Neck_TurnToRelative(AngleDeg(rest)));
    return true;
}

}  // namespace vorn
