#ifndef VORN_RCG_PLAYER_PARAMS_H
#define VORN_RCG_PLAYER_PARAMS_H

#include <vorn/rcg/byte_order.h>

#include <cstddef>

namespace vorn {
namespace rcg {

/// The heterogeneous-player parameter record of the game log: 132 bytes, every field
/// big-endian (reals in 32-bit fixed point, integers and booleans in 16 bits, the random
/// seed as a plain 32-bit integer). Two bytes of alignment padding follow pt_max.
struct player_params_t {
    Int16 player_types;
    Int16 substitute_max;
    Int16 pt_max;
    Int32 player_speed_max_delta_min;
    Int32 player_speed_max_delta_max;
    Int32 stamina_inc_max_delta_factor;
    Int32 player_decay_delta_min;
    Int32 player_decay_delta_max;
    Int32 inertia_moment_delta_factor;
    Int32 dash_power_rate_delta_min;
    Int32 dash_power_rate_delta_max;
    Int32 player_size_delta_factor;
    Int32 kickable_margin_delta_min;
    Int32 kickable_margin_delta_max;
    Int32 kick_rand_delta_factor;
    Int32 extra_stamina_delta_min;
    Int32 extra_stamina_delta_max;
    Int32 effort_max_delta_factor;
    Int32 effort_min_delta_factor;
    Int32 random_seed;
    Int32 new_dash_power_rate_delta_min;
    Int32 new_dash_power_rate_delta_max;
    Int32 new_stamina_inc_max_delta_factor;
    Int32 kick_power_rate_delta_min;
    Int32 kick_power_rate_delta_max;
    Int32 foul_detect_probability_delta_factor;
    Int32 catchable_area_l_stretch_min;
    Int32 catchable_area_l_stretch_max;
    Int32 sparelong10;
    Int16 allow_mult_default_type;
    Int16 spareshort2;
    Int16 spareshort3;
    Int16 spareshort4;
    Int16 spareshort5;
    Int16 spareshort6;
    Int16 spareshort7;
    Int16 spareshort8;
    Int16 spareshort9;
    Int16 spareshort10;
};

static_assert(sizeof(player_params_t) == 132, "player_params_t must be 132 bytes");
static_assert(offsetof(player_params_t, player_speed_max_delta_min) == 8, "record layout");
static_assert(offsetof(player_params_t, random_seed) == 72, "record layout");
static_assert(offsetof(player_params_t, catchable_area_l_stretch_max) == 104, "record layout");
static_assert(offsetof(player_params_t, allow_mult_default_type) == 112, "record layout");
static_assert(offsetof(player_params_t, spareshort10) == 130, "record layout");

}  // namespace rcg
}  // namespace vorn

#endif
