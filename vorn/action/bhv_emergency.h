#ifndef VORN_ACTION_BHV_EMERGENCY_H
#define VORN_ACTION_BHV_EMERGENCY_H

#include <vorn/player/soccer_behavior.h>

namespace vorn {

/// The last resort of the decision: restores a high view quality through the view-synch
/// action when it is low, then runs the scan-field behaviour.
class Bhv_Emergency : public SoccerBehavior {
public:
    Bhv_Emergency() = default;

    /// Returns the scan-field behaviour's answer, so true.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
