#ifndef VORN_ACTION_BHV_BODY_NECK_TO_POINT_H
#define VORN_ACTION_BHV_BODY_NECK_TO_POINT_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

namespace vorn {

/// Faces a point with the body first: turns the body as far as this cycle allows and hands
/// the rest of the turn to the neck.
class Bhv_BodyNeckToPoint : public SoccerBehavior {
private:
    const Vector2D M_point;  //!< the point to face

public:
    explicit Bhv_BodyNeckToPoint(const Vector2D& point)
        : M_point(point)
    {
    }

    /// Registers a body turn and sets a neck action; runs the scan-field behaviour when the
    /// own position is unknown.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
