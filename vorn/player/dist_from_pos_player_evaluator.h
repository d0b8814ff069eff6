#ifndef VORN_PLAYER_DIST_FROM_POS_PLAYER_EVALUATOR_H
#define VORN_PLAYER_DIST_FROM_POS_PLAYER_EVALUATOR_H

#include <vorn/geom/vector_2d.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/player_evaluator.h>

namespace vorn {

/// Values a player by its distance from a fixed point.
class DistFromPosPlayerEvaluator : public PlayerEvaluator {
private:
    const Vector2D M_base_point;  //!< the point distances are taken from

public:
    explicit DistFromPosPlayerEvaluator(const Vector2D& base_point)
        : M_base_point(base_point)
    {
    }

    /// Returns the distance from the player's position to the base point [m].
    double operator()(const AbstractPlayerObject& player) const override
    {
        return player.pos().dist(M_base_point);
    }
};

}  // namespace vorn

#endif
