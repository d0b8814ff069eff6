#ifndef VORN_ACTION_BODY_TACKLE_TO_POINT_H
#define VORN_ACTION_BODY_TACKLE_TO_POINT_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

namespace vorn {

/// Tackles so that the ball goes towards a point.
class Body_TackleToPoint : public BodyAction {
private:
    const Vector2D M_point;    //!< where the ball should go
    const double M_min_prob;   //!< least tackle success probability
    const double M_min_speed;  //!< least resulting ball speed

public:
    Body_TackleToPoint(const Vector2D& point, const double min_prob, const double min_speed)
        : M_point(point),
          M_min_prob(min_prob),
          M_min_speed(min_speed)
    {
    }

    /// Registers the tackle and returns the agent's answer; false without a command when the
    /// success probability or the resulting ball speed is too low or the ball would go the
    /// wrong way.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
