#ifndef VORN_ACTION_ARM_POINT_TO_POINT_H
#define VORN_ACTION_ARM_POINT_TO_POINT_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/arm_action.h>

namespace vorn {

/// Points at a field point.
class Arm_PointToPoint : public ArmAction {
private:
    const Vector2D M_point;  //!< the field point to point at

public:
    explicit Arm_PointToPoint(const Vector2D& point)
        : M_point(point)
    {
    }

    /// Registers the pointing and returns the agent's answer; false while the arm cannot
    /// move.
    bool execute(PlayerAgent* agent) override;
    ArmAction* clone() const override { return new Arm_PointToPoint(M_point); }
};

}  // namespace vorn

#endif
