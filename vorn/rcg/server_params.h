/*
 * Fixes the byte layout of the game log's server parameter record. Reals sit in 32-bit fixed point
 * (hdtonl/nltohd); integers and booleans sit in 16 bits (hitons/nstohi, hbtons/nstohb). The
 * static_asserts pin the size and the offsets around each padding gap, so a compiler that laid the
 * fields out differently fails to build.
 */
#ifndef VORN_RCG_SERVER_PARAMS_H
#define VORN_RCG_SERVER_PARAMS_H

#include <vorn/rcg/byte_order.h>

#include <cstddef>

namespace vorn {
namespace rcg {

/// The server parameter record of the game log: 396 bytes, every field big-endian (reals in
/// 32-bit fixed point, integers and booleans in 16 bits). The 16-bit fields at offsets 84,
/// 220 and 280 are followed by two bytes of alignment padding.
struct server_params_t {
    // The 21 leading 32-bit fields, from goal_width to kick_rand, take offsets 0 to 83.
    Int32 goal_width;
    Int32 inertia_moment;
    Int32 player_size;
    Int32 player_decay;
    Int32 player_rand;
    Int32 player_weight;
    Int32 player_speed_max;
    Int32 player_accel_max;
    Int32 stamina_max;
    Int32 stamina_inc;
    Int32 recover_init;
    Int32 recover_dec_thr;
    Int32 recover_min;
    Int32 recover_dec;
    Int32 effort_init;
    Int32 effort_dec_thr;
    Int32 effort_min;
    Int32 effort_dec;
    Int32 effort_inc_thr;
    Int32 effort_inc;
    Int32 kick_rand;
    // A lone 16-bit field at 84; two padding bytes push the next 32-bit field to 88.
    Int16 team_actuator_noise;
    // The 33 fields from here to catch_probability end at 220.
    Int32 player_rand_factor_l;
    Int32 player_rand_factor_r;
    Int32 kick_rand_factor_l;
    Int32 kick_rand_factor_r;
    Int32 ball_size;
    Int32 ball_decay;
    Int32 ball_rand;
    Int32 ball_weight;
    Int32 ball_speed_max;
    Int32 ball_accel_max;
    Int32 dash_power_rate;
    Int32 kick_power_rate;
    Int32 kickable_margin;
    Int32 control_radius;
    Int32 control_radius_width;
    Int32 max_power;
    Int32 min_power;
    Int32 max_moment;
    Int32 min_moment;
    Int32 max_neck_moment;
    Int32 min_neck_moment;
    Int32 max_neck_angle;
    Int32 min_neck_angle;
    Int32 visible_angle;
    Int32 visible_distance;
    Int32 wind_dir;
    Int32 wind_force;
    Int32 wind_ang;
    Int32 wind_rand;
    Int32 kickable_area;
    Int32 catch_area_l;
    Int32 catch_area_w;
    Int32 catch_probability;
    // Another lone 16-bit field at 220, padded so corner_kick_margin starts at 224.
    Int16 goalie_max_moves;
    Int32 corner_kick_margin;
    Int32 offside_active_area;
    // The 25 16-bit fields from wind_none (232) to kickoff_offside (280) end at 282; two padding
    // bytes follow.
    Int16 wind_none;
    Int16 use_wind_random;
    Int16 coach_say_count_max;
    Int16 coach_say_msg_size;
    Int16 clang_win_size;
    Int16 clang_define_win;
    Int16 clang_meta_win;
    Int16 clang_advice_win;
    Int16 clang_info_win;
    Int16 clang_mess_delay;
    Int16 clang_mess_per_cycle;
    Int16 half_time;
    Int16 simulator_step;
    Int16 send_step;
    Int16 recv_step;
    Int16 sense_body_step;
    Int16 lcm_step;
    Int16 player_say_msg_size;
    Int16 player_hear_max;
    Int16 player_hear_inc;
    Int16 player_hear_decay;
    Int16 catch_ban_cycle;
    Int16 slow_down_factor;
    Int16 use_offside;
    Int16 kickoff_offside;
    // The 11 32-bit fields start at 284 and end at 328.
    Int32 offside_kick_margin;
    Int32 audio_cut_dist;
    Int32 dist_quantize_step;
    Int32 landmark_dist_quantize_step;
    Int32 dir_quantize_step;
    Int32 dist_quantize_step_l;
    Int32 dist_quantize_step_r;
    Int32 landmark_dist_quantize_step_l;
    Int32 landmark_dist_quantize_step_r;
    Int32 dir_quantize_step_l;
    Int32 dir_quantize_step_r;
    // The four 16-bit fields fill 328 to 336, which is 4-aligned, so no padding follows.
    Int16 coach_mode;
    Int16 coach_with_referee_mode;
    Int16 use_old_coach_hear;
    Int16 online_coach_look_step;
    Int32 slowness_on_top_for_left_team;
    Int32 slowness_on_top_for_right_team;
    Int32 ka_length;
    Int32 ka_width;
    Int32 ball_stuck_area;
    Int32 max_tackle_power;
    Int32 max_back_tackle_power;
    Int32 tackle_dist;
    Int32 tackle_back_dist;
    Int32 tackle_width;
    // The ten trailing 16-bit fields fill 376 to 396, a multiple of 4, so the struct needs no tail
    // padding.
    Int16 start_goal_l;
    Int16 start_goal_r;
    Int16 fullstate_l;
    Int16 fullstate_r;
    Int16 drop_ball_time;
    Int16 synch_mode;
    Int16 synch_offset;
    Int16 synch_micro_sleep;
    Int16 point_to_ban;
    Int16 point_to_duration;
};

// A field added, removed or resized anywhere changes one of these sums and breaks the build.
static_assert(sizeof(server_params_t) == 396, "server_params_t must be 396 bytes");
static_assert(offsetof(server_params_t, team_actuator_noise) == 84, "record layout");
static_assert(offsetof(server_params_t, player_rand_factor_l) == 88, "record layout");
static_assert(offsetof(server_params_t, goalie_max_moves) == 220, "record layout");
static_assert(offsetof(server_params_t, corner_kick_margin) == 224, "record layout");
static_assert(offsetof(server_params_t, wind_none) == 232, "record layout");
static_assert(offsetof(server_params_t, kickoff_offside) == 280, "record layout");
static_assert(offsetof(server_params_t, offside_kick_margin) == 284, "record layout");
static_assert(offsetof(server_params_t, online_coach_look_step) == 334, "record layout");
static_assert(offsetof(server_params_t, ball_stuck_area) == 352, "record layout");
static_assert(offsetof(server_params_t, start_goal_l) == 376, "record layout");
static_assert(offsetof(server_params_t, point_to_duration) == 394, "record layout");

}  // namespace rcg
}  // namespace vorn

#endif
