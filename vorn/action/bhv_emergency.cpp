/*
 * Asks for the view-synch action whenever the view quality is below high, then leaves the turn and
 * neck to the scan-field behaviour and returns its answer.
 */
#include <vorn/action/bhv_emergency.h>

#include <vorn/action/bhv_scan_field.h>
#include <vorn/action/view_synch.h>
#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/view_mode.h>

namespace vorn {

bool Bhv_Emergency::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, __FILE__ ": Bhv_Emergency");

    if (agent->world().self().viewQuality().type() != ViewQuality::HIGH) {
        agent->setViewAction(new View_Synch());
    }
    return Bhv_ScanField().execute(agent);
}

}  // namespace vorn
