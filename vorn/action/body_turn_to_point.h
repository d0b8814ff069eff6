#ifndef VORN_ACTION_BODY_TURN_TO_POINT_H
#define VORN_ACTION_BODY_TURN_TO_POINT_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/body_action.h>

namespace vorn {

/// Turns the body to face a point from where the player drifts to in a number of cycles.
class Body_TurnToPoint : public BodyAction {
private:
    const Vector2D M_point;  //!< the point to face
    const int M_cycle;       //!< cycles of own drift after which the direction is measured

public:
    Body_TurnToPoint(const Vector2D& point, const int cycle)
        : M_point(point),
          M_cycle(cycle)
    {
    }

    /// Registers the turn; true when it is 1 degree or more. With an unknown own position
    /// registers a turn of 60 degrees and returns the agent's answer.
    bool execute(PlayerAgent* agent) override;
};

}  // namespace vorn

#endif
