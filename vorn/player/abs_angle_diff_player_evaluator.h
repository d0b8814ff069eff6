#ifndef VORN_PLAYER_ABS_ANGLE_DIFF_PLAYER_EVALUATOR_H
#define VORN_PLAYER_ABS_ANGLE_DIFF_PLAYER_EVALUATOR_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/player_evaluator.h>

namespace vorn {

/// Values a player by how far its direction from a fixed point lies from a fixed direction.
class AbsAngleDiffPlayerEvaluator : public PlayerEvaluator {
private:
    const Vector2D M_base_point;  //!< the point directions are taken from
    const AngleDeg M_base_angle;  //!< the direction they are compared with

public:
    AbsAngleDiffPlayerEvaluator(const Vector2D& base_point, const AngleDeg& base_angle)
        : M_base_point(base_point),
          M_base_angle(base_angle)
    {
    }

    /// Returns |direction from the base point to the player - base angle| in [0, 180]
    /// degrees; a player on the base point has direction 0.
    double operator()(const AbstractPlayerObject& player) const override
    {
        return ((player.pos() - M_base_point).th() - M_base_angle).abs();
    }
};

}  // namespace vorn

#endif
