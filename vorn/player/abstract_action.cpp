/*
 * Starts the process-wide action id counter at zero.
 */
#include <vorn/player/abstract_action.h>

namespace vorn {

std::int32_t AbstractAction::S_action_object_counter = 0;

}  // namespace vorn
