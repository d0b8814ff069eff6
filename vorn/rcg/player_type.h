#ifndef VORN_RCG_PLAYER_TYPE_H
#define VORN_RCG_PLAYER_TYPE_H

#include <vorn/rcg/byte_order.h>

#include <cstddef>

namespace vorn {
namespace rcg {

/// One heterogeneous player type in the game log: 88 bytes, big-endian; the id in 16 bits
/// (followed by two bytes of padding), the reals in 32-bit fixed point.
struct player_type_t {
    Int16 id;
    Int32 player_speed_max;
    Int32 stamina_inc_max;
    Int32 player_decay;
    Int32 inertia_moment;
    Int32 dash_power_rate;
    Int32 player_size;
    Int32 kickable_margin;
    Int32 kick_rand;
    Int32 extra_stamina;
    Int32 effort_max;
    Int32 effort_min;
    Int32 kick_power_rate;
    Int32 foul_detect_probability;
    Int32 catchable_area_l_stretch;
    Int32 sparelong4;
    Int32 sparelong5;
    Int32 sparelong6;
    Int32 sparelong7;
    Int32 sparelong8;
    Int32 sparelong9;
    Int32 sparelong10;
};

static_assert(sizeof(player_type_t) == 88, "player_type_t must be 88 bytes");
static_assert(offsetof(player_type_t, player_speed_max) == 4, "record layout");
static_assert(offsetof(player_type_t, catchable_area_l_stretch) == 56, "record layout");
static_assert(offsetof(player_type_t, sparelong4) == 60, "record layout");

}  // namespace rcg
}  // namespace vorn

#endif
