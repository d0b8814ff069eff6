/*
 * Turns the neck to the first point, in list order, that lies within half the next view plus the
 * neck limit minus 5 degrees. When no point fits it runs the field scan, and it reports true
 * whatever the scan returned.
 */
#include <vorn/action/neck_turn_to_point.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

namespace vorn {

bool Neck_TurnToPoint::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_TurnToPoint");

    const ActionEffector& effector = agent->effector();
    const Vector2D next_pos = effector.queuedNextSelfPos();
    const AngleDeg next_body = effector.queuedNextSelfBody();
    const double limit =
        effector.queuedNextViewWidth().width() * 0.5 + ServerParam::i().maxNeckAngle() - 5.0;

    for (const Vector2D& p : M_points) {
        const AngleDeg rel_angle = (p - next_pos).th() - next_body;
        if (rel_angle.abs() < limit) {
            dlog.addText(Logger::ACTION, "%s:%d Neck_TurnToPoint (%.1f %.1f) rel_angle = %.1f",
                         __FILE__, __LINE__, p.x, p.y, rel_angle.degree());
            // rel_angle is the wanted neck angle relative to the next body, and subtracting the
            // current neck angle gives the turn_neck moment.
            return agent->doTurnNeck(rel_angle - agent->world().self().neck());
        }
    }

    dlog.addText(Logger::ACTION,
                 "basic_actions: Neck_TurnToPoint. cannot turn neck to target points. scan");
    Neck_ScanField().execute(agent);
    return true;
}

}  // namespace vorn
