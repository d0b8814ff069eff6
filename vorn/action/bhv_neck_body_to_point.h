#ifndef VORN_ACTION_BHV_NECK_BODY_TO_POINT_H
#define VORN_ACTION_BHV_NECK_BODY_TO_POINT_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {

/// Faces a point with the neck first: the body stays when the neck alone can look at the
/// point with a margin of the angle buffer; otherwise the body turns and the neck takes the
/// rest.
class Bhv_NeckBodyToPoint : public SoccerBehavior {
private:
    const Vector2D M_point;     //!< the point to face
    const double M_angle_buf;   //!< margin kept from the neck's limits (degrees)

public:
    Bhv_NeckBodyToPoint(const Vector2D& point, const double& angle_buf)
        : M_point(point)
        , M_angle_buf(angle_buf)
    {
    }

    /// Registers a body turn and sets a neck action; true.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
