#ifndef VORN_ACTION_NECK_TURN_TO_POINT_H
#define VORN_ACTION_NECK_TURN_TO_POINT_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/neck_action.h>

#include <vector>

namespace vorn {

/// Turns the neck to the first of its points that the next view can reach; runs the field
/// scan when none can be reached.
class Neck_TurnToPoint : public NeckAction {
private:
    const std::vector<Vector2D> M_points;  //!< candidate points, in order of preference

public:
    /// Looks at one point.
    explicit Neck_TurnToPoint(const Vector2D& point)
        : M_points(1, point)
    {
    }

    /// Looks at the first reachable point of the list.
    explicit Neck_TurnToPoint(const std::vector<Vector2D>& points)
        : M_points(points)
    {
    }

    /// Registers a turn_neck; true.
    bool execute(PlayerAgent* agent) override;

    NeckAction* clone() const override { return new Neck_TurnToPoint(M_points); }
};

}  // namespace vorn

#endif
