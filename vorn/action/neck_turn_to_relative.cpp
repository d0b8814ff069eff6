/*
 * Registers one turn_neck whose moment is the wanted body-relative neck angle minus the current
 * neck angle.
 */
#include <vorn/action/neck_turn_to_relative.h>

#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>

namespace vorn {

bool Neck_TurnToRelative::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Neck_TurnToRelative. angle=%.1f",
                 M_angle_rel_to_body.degree());
    return agent->doTurnNeck(M_angle_rel_to_body - agent->world().self().neck());
}

}  // namespace vorn
