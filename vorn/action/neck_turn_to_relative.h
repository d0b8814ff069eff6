#ifndef VORN_ACTION_NECK_TURN_TO_RELATIVE_H
#define VORN_ACTION_NECK_TURN_TO_RELATIVE_H

#include <vorn/geom/angle_deg.h>
#include <vorn/player/neck_action.h>

namespace vorn {

/// Turns the neck to an angle relative to the body.
class Neck_TurnToRelative : public NeckAction {
private:
    const AngleDeg M_angle_rel_to_body;  //!< wanted neck angle relative to the body

public:
    explicit Neck_TurnToRelative(const AngleDeg& rel_angle)
        : M_angle_rel_to_body(rel_angle)
    {
    }

    /// Registers the turn_neck from the current neck angle to the wanted one.
    bool execute(PlayerAgent* agent) override;

    NeckAction* clone() const override { return new Neck_TurnToRelative(M_angle_rel_to_body); }
};

}  // namespace vorn

#endif
