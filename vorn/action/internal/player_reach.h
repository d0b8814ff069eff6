#ifndef VORN_ACTION_INTERNAL_PLAYER_REACH_H
#define VORN_ACTION_INTERNAL_PLAYER_REACH_H

// Small helpers shared by the actions that judge how close another player is to the ball.

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/abstract_player_object.h>

#include <cmath>

namespace vorn {
namespace action_internal {

/// The player's type; the default type while it is not known.
inline const PlayerType& type_of(const AbstractPlayerObject& player)
{
    return player.playerTypePtr() ? *player.playerTypePtr() : *PlayerTypeSet::i().get(-1);
}

/// The tackle failure probability of a ball at rel in the tackler's frame (x along its
/// body); 1 or more when the tackle cannot reach it.
inline double tackle_fail_probability(const Vector2D& rel)
{
    const ServerParam& SP = ServerParam::i();
    const double tackle_dist = rel.x > 0.0 ? SP.tackleDist() : SP.tackleBackDist();
    if (tackle_dist <= 1.0e-5) {
        return 1.0;
    }
    return std::pow(std::fabs(rel.x) / tackle_dist, SP.tackleExponent())
           + std::pow(std::fabs(rel.y) / SP.tackleWidth(), SP.tackleExponent());
}

}  // namespace action_internal
}  // namespace vorn

#endif
