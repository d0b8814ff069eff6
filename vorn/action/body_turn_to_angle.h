#ifndef VORN_ACTION_BODY_TURN_TO_ANGLE_H
#define VORN_ACTION_BODY_TURN_TO_ANGLE_H

#include <vorn/geom/angle_deg.h>
#include <vorn/player/body_action.h>

namespace vorn {

/// Turns the body to a global direction.
class Body_TurnToAngle : public BodyAction {
private:
    const AngleDeg M_angle;  //!< the global body direction wanted

public:
    explicit Body_TurnToAngle(const AngleDeg& angle)
        : M_angle(angle)
    {
    }

    /// Registers the turn by the difference to the body direction and returns true; with an
    /// unknown body direction registers a turn of 0 and returns false.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
