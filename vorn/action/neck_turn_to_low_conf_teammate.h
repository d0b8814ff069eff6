#ifndef VORN_ACTION_NECK_TURN_TO_LOW_CONF_TEAMMATE_H
#define VORN_ACTION_NECK_TURN_TO_LOW_CONF_TEAMMATE_H

#include <vorn/player/neck_action.h>

namespace vorn {

/// Looks at the nearby teammate whose position is least known, placed inside the next view
/// so that the rest of the cone covers what is least known; the ball-or-scan action or the
/// field scan when there is none.
class Neck_TurnToLowConfTeammate : public NeckAction {
public:
    Neck_TurnToLowConfTeammate() = default;

    bool execute(PlayerAgent* agent) override;

    NeckAction* clone() const override { return new Neck_TurnToLowConfTeammate(); }
};

}  // namespace vorn

#endif
