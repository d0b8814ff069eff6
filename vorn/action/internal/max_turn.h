#ifndef VORN_ACTION_INTERNAL_MAX_TURN_H
#define VORN_ACTION_INTERNAL_MAX_TURN_H

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/self_object.h>

namespace vorn {

/// Returns the largest body turn of this cycle: max_moment / (1 + inertia moment x speed).
inline double max_body_turn(const SelfObject& self)
{
    return ServerParam::i().maxMoment()
           / (1.0 + self.playerType().inertiaMoment() * self.vel().r());
}

}  // namespace vorn

#endif
