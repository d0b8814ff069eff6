/*
 * Holds the server's parameters and keeps the values derived from them in step. Construction fills
 * every member from the field table and registers the named members in a ParamMap. parse() then
 * reads either a named message (version 8 and later) through that map or an older positional
 * message, and convertTo/convertFrom copy members to and from the binary log record in a fixed
 * field order. Construction, parse() and convertFrom() each end in setAdditionalParam(), which
 * recomputes kickable area, catchable area, control radius width and real maximal speed. The
 * remaining methods derive half lengths, dash direction rates and ball travel steps and speeds
 * from the stored values.
 */
#include <vorn/common/server_param.h>

#include <vorn/param/param_map.h>
#include <vorn/param/rcss_param_parser.h>
#include <vorn/rcg/byte_order.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace vorn {

namespace {

// Extracts one positional value; the field changes only when the read succeeds.
template <typename T>
void read_value(std::istream& is, T& field)
{
    // Read into a temporary so a failed extraction leaves the field as it was. Once the stream has
    // failed, every later read fails too, so each field after the first bad value keeps its
    // earlier value.
    T value{};
    if (is >> value) {
        field = value;
    }
}

// Record field encoders and decoders, chosen by the type of the parameter field.
void to_record(rcg::Int32& to, const double& value) { to = rcg::hdtonl(value); }
void to_record(rcg::Int16& to, const int& value) { to = rcg::hitons(value); }
void to_record(rcg::Int16& to, const bool& value) { to = rcg::hbtons(value); }
// from_record binds the member by non-const reference, so a record row's member must be exactly
// double, int or bool for an overload to match; to_record's const references would also accept
// convertible types.
void from_record(const rcg::Int32& from, double& value) { value = rcg::nltohd(from); }
void from_record(const rcg::Int16& from, int& value) { value = rcg::nstohi(from); }
void from_record(const rcg::Int16& from, bool& value) { value = rcg::nstohb(from); }

}  // namespace

ServerParam::ServerParam()
    : M_param_map(new ParamMap("server_param"))
{
    assert(M_param_map);
    // Defaults come first, then the map, which registers each member's address so later parsing
    // writes straight into the members.
    setDefaultParam();
    createMap();
}

ServerParam::~ServerParam() = default;

void ServerParam::setDefaultParam()
{
// Each row of the field table becomes one assignment of its default; the other columns are ignored
// here.
#define VORN_SP(type, member, reg, server_name, acc, accessor, cst, name, value) \
    member = value;
#include <vorn/common/server_param_fields.def>
#undef VORN_SP

    // Brings the derived members into line with the defaults.
    setAdditionalParam();
}

void ServerParam::createMap()
{
    // One registrar adds every named member in turn; each reg call gets the server's name and the
    // member.
    ParamMap::Registrar& reg = M_param_map->add();

#define VORN_SP_REGISTER_OPT(member, server_name) reg(server_name, "", &member, "");
#define VORN_SP_REGISTER_SW(member, server_name) reg(server_name, "", BoolSwitch(&member), "");
#define VORN_SP_REGISTER_NOREG(member, server_name)
// The row's registration kind is pasted onto VORN_SP_REGISTER_, so OPT registers a value, SW a
// boolean switch and NOREG nothing; a row with any other kind fails to compile. NOREG members are
// therefore neither parsed from named messages nor printed by toStr().
#define VORN_SP(type, member, reg_kind, server_name, acc, accessor, cst, name, value) \
    VORN_SP_REGISTER_##reg_kind(member, server_name)
#include <vorn/common/server_param_fields.def>
#undef VORN_SP
#undef VORN_SP_REGISTER_OPT
#undef VORN_SP_REGISTER_SW
#undef VORN_SP_REGISTER_NOREG
}

bool ServerParam::parse(const char* msg, const double& version)
{
    bool result = false;
    // Named messages from version 8 on; older servers send the values by position.
    if (version >= 8.0) {
        RCSSParamParser parser(msg);
        // Values the parser accepts are written through the registered addresses into the members.
        result = parser.parse(*M_param_map);
    } else {
        result = parseV7(msg);
    }

    // Runs whatever the parse result, so the derived values follow every member that was set, even
    // after a partial read.
    setAdditionalParam();
    return result;
}

bool ServerParam::parseV7(const char* msg)
{
    // No text: false with nothing changed here, though parse() still recomputes the derived
    // values.
    if (!msg) {
        return false;
    }

    std::istringstream is(msg);
    // The classic locale keeps '.' as the decimal point whatever the global locale says.
    is.imbue(std::locale::classic());

    // The first token, the message name, is read into head and discarded.
    std::string head;
    is >> head;

    // The reads follow the fixed positional order of the message; adding, dropping or swapping one
    // shifts every later value into the wrong member.
    read_value(is, M_goal_width);
    read_value(is, M_inertia_moment);
    read_value(is, M_player_size);
    read_value(is, M_player_decay);
    read_value(is, M_player_rand);
    read_value(is, M_player_weight);
    read_value(is, M_player_speed_max);
    read_value(is, M_player_accel_max);
    read_value(is, M_stamina_max);
    read_value(is, M_stamina_inc_max);
    read_value(is, M_recover_init);
    read_value(is, M_recover_dec_thr);
    read_value(is, M_recover_min);
    read_value(is, M_recover_dec);
    read_value(is, M_effort_init);
    read_value(is, M_effort_dec_thr);
    read_value(is, M_effort_min);
    read_value(is, M_effort_dec);
    read_value(is, M_effort_inc_thr);
    read_value(is, M_effort_inc);
    read_value(is, M_kick_rand);

    read_value(is, M_team_actuator_noise);

    read_value(is, M_player_rand_factor_l);
    read_value(is, M_player_rand_factor_r);
    read_value(is, M_kick_rand_factor_l);
    read_value(is, M_kick_rand_factor_r);
    read_value(is, M_ball_size);
    read_value(is, M_ball_decay);
    read_value(is, M_ball_rand);
    read_value(is, M_ball_weight);
    read_value(is, M_ball_speed_max);
    read_value(is, M_ball_accel_max);
    read_value(is, M_dash_power_rate);
    read_value(is, M_kick_power_rate);
    read_value(is, M_kickable_margin);
    read_value(is, M_control_radius);
    // Read to keep the position; setAdditionalParam() replaces it afterwards, as it does
    // kickable_area further on.
    read_value(is, M_control_radius_width);
    read_value(is, M_max_power);
    read_value(is, M_min_power);
    read_value(is, M_max_moment);
    read_value(is, M_min_moment);
    read_value(is, M_max_neck_moment);
    read_value(is, M_min_neck_moment);
    read_value(is, M_max_neck_angle);
    read_value(is, M_min_neck_angle);
    read_value(is, M_visible_angle);
    read_value(is, M_visible_distance);
    read_value(is, M_wind_dir);
    read_value(is, M_wind_force);
    read_value(is, M_wind_angle);
    read_value(is, M_wind_rand);
    read_value(is, M_kickable_area);
    read_value(is, M_catch_area_l);
    read_value(is, M_catch_area_w);
    read_value(is, M_catch_probability);

    read_value(is, M_goalie_max_moves);

    read_value(is, M_corner_kick_margin);
    read_value(is, M_offside_active_area_size);

    // bool extraction without boolalpha accepts only 0 or 1; any other number fails the stream and
    // leaves every later field unchanged.
    read_value(is, M_wind_none);
    read_value(is, M_use_wind_random);

    read_value(is, M_coach_say_count_max);
    read_value(is, M_coach_say_msg_size);
    read_value(is, M_clang_win_size);
    read_value(is, M_clang_define_win);
    read_value(is, M_clang_meta_win);
    read_value(is, M_clang_advice_win);
    read_value(is, M_clang_info_win);
    read_value(is, M_clang_mess_delay);
    read_value(is, M_clang_mess_per_cycle);
    read_value(is, M_half_time);
    read_value(is, M_simulator_step);
    read_value(is, M_send_step);
    read_value(is, M_recv_step);
    read_value(is, M_sense_body_step);
    read_value(is, M_lcm_step);
    read_value(is, M_player_say_msg_size);
    read_value(is, M_player_hear_max);
    read_value(is, M_player_hear_inc);
    read_value(is, M_player_hear_decay);
    read_value(is, M_catch_ban_cycle);
    read_value(is, M_slow_down_factor);

    read_value(is, M_use_offside);
    read_value(is, M_kickoff_offside);

    read_value(is, M_offside_kick_margin);
    read_value(is, M_audio_cut_dist);
    read_value(is, M_dist_quantize_step);
    read_value(is, M_landmark_dist_quantize_step);
    read_value(is, M_dir_quantize_step);
    read_value(is, M_dist_quantize_step_l);
    read_value(is, M_dist_quantize_step_r);
    read_value(is, M_landmark_dist_quantize_step_l);
    read_value(is, M_landmark_dist_quantize_step_r);
    read_value(is, M_dir_quantize_step_l);
    read_value(is, M_dir_quantize_step_r);

    read_value(is, M_coach_mode);
    read_value(is, M_coach_with_referee_mode);
    read_value(is, M_use_old_coach_hear);

    read_value(is, M_coach_send_vi_step);

    read_value(is, M_start_goal_l);
    read_value(is, M_start_goal_r);

    read_value(is, M_fullstate_l);
    read_value(is, M_fullstate_r);

    read_value(is, M_drop_ball_time);

    // good() is false after any failed read and also when the last read reached the end of the
    // text; the values already read stay set either way.
    return is.good();
}

void ServerParam::setAdditionalParam()
{
    // Example: margin 0.7, ball 0.085 and player 0.3 give 1.085.
    M_kickable_area = M_kickable_margin + M_ball_size + M_player_size;
    // The hypotenuse of catch_area_l and half of catch_area_w: w 1.0 and l 1.2 give sqrt(0.25 +
    // 1.44) = 1.3.
    M_catchable_area = std::sqrt(std::pow(M_catch_area_w * 0.5, 2.0)
                                 + std::pow(M_catch_area_l, 2.0));
    M_control_radius_width = M_control_radius - M_player_size;

    // A player that never slows down has no terminal speed below the cap.
    const double denom = 1.0 - M_player_decay;
    // A decay of 1 or more leaves the denominator zero or negative, where the formula below would
    // divide by zero or flip its sign.
    if (denom <= 0.0) {
        M_real_speed_max = M_player_speed_max;
    } else {
        // The steady speed v with v = v * decay + accel, where accel is one full dash per cycle.
        // Dash power 100, rate 0.006, effort 1.0 and decay 0.4 give 0.6 / 0.6 = 1.0, which is then
        // capped at player_speed_max.
        M_real_speed_max = M_max_dash_power * M_dash_power_rate * M_effort_init / denom;
        if (M_real_speed_max > M_player_speed_max) {
            M_real_speed_max = M_player_speed_max;
        }
    }
}

std::string ServerParam::toStr() const
{
    // Printed from the map, so only registered members appear.
    return to_rcss_param_message("server_param", *M_param_map);
}

// The record's fields and the parameters they carry, in record order.
#define VORN_SP_RECORD_FIELDS(X)                                   \
    X(goal_width, M_goal_width)                                    \
    X(inertia_moment, M_inertia_moment)                            \
    X(player_size, M_player_size)                                  \
    X(player_decay, M_player_decay)                                \
    X(player_rand, M_player_rand)                                  \
    X(player_weight, M_player_weight)                              \
    X(player_speed_max, M_player_speed_max)                        \
    X(player_accel_max, M_player_accel_max)                        \
    X(stamina_max, M_stamina_max)                                  \
    X(stamina_inc, M_stamina_inc_max)                              \
    X(recover_init, M_recover_init)                                \
    X(recover_dec_thr, M_recover_dec_thr)                          \
    X(recover_min, M_recover_min)                                  \
    X(recover_dec, M_recover_dec)                                  \
    X(effort_init, M_effort_init)                                  \
    X(effort_dec_thr, M_effort_dec_thr)                            \
    X(effort_min, M_effort_min)                                    \
    X(effort_dec, M_effort_dec)                                    \
    X(effort_inc_thr, M_effort_inc_thr)                            \
    X(effort_inc, M_effort_inc)                                    \
    X(kick_rand, M_kick_rand)                                      \
    X(team_actuator_noise, M_team_actuator_noise)                  \
    X(player_rand_factor_l, M_player_rand_factor_l)                \
    X(player_rand_factor_r, M_player_rand_factor_r)                \
    X(kick_rand_factor_l, M_kick_rand_factor_l)                    \
    X(kick_rand_factor_r, M_kick_rand_factor_r)                    \
    X(ball_size, M_ball_size)                                      \
    X(ball_decay, M_ball_decay)                                    \
    X(ball_rand, M_ball_rand)                                      \
    X(ball_weight, M_ball_weight)                                  \
    X(ball_speed_max, M_ball_speed_max)                            \
    X(ball_accel_max, M_ball_accel_max)                            \
    X(dash_power_rate, M_dash_power_rate)                          \
    X(kick_power_rate, M_kick_power_rate)                          \
    X(kickable_margin, M_kickable_margin)                          \
    X(control_radius, M_control_radius)                            \
    X(control_radius_width, M_control_radius_width)                \
    X(max_power, M_max_power)                                      \
    X(min_power, M_min_power)                                      \
    X(max_moment, M_max_moment)                                    \
    X(min_moment, M_min_moment)                                    \
    X(max_neck_moment, M_max_neck_moment)                          \
    X(min_neck_moment, M_min_neck_moment)                          \
    X(max_neck_angle, M_max_neck_angle)                            \
    X(min_neck_angle, M_min_neck_angle)                            \
    X(visible_angle, M_visible_angle)                              \
    X(visible_distance, M_visible_distance)                        \
    X(wind_dir, M_wind_dir)                                        \
    X(wind_force, M_wind_force)                                    \
    X(wind_ang, M_wind_angle)                                      \
    X(wind_rand, M_wind_rand)                                      \
    X(kickable_area, M_kickable_area)                              \
    X(catch_area_l, M_catch_area_l)                                \
    X(catch_area_w, M_catch_area_w)                                \
    X(catch_probability, M_catch_probability)                      \
    X(goalie_max_moves, M_goalie_max_moves)                        \
    X(corner_kick_margin, M_corner_kick_margin)                    \
    X(offside_active_area, M_offside_active_area_size)             \
    X(wind_none, M_wind_none)                                      \
    X(use_wind_random, M_use_wind_random)                          \
    X(coach_say_count_max, M_coach_say_count_max)                  \
    X(coach_say_msg_size, M_coach_say_msg_size)                    \
    X(clang_win_size, M_clang_win_size)                            \
    X(clang_define_win, M_clang_define_win)                        \
    X(clang_meta_win, M_clang_meta_win)                            \
    X(clang_advice_win, M_clang_advice_win)                        \
    X(clang_info_win, M_clang_info_win)                            \
    X(clang_mess_delay, M_clang_mess_delay)                        \
    X(clang_mess_per_cycle, M_clang_mess_per_cycle)                \
    X(half_time, M_half_time)                                      \
    X(simulator_step, M_simulator_step)                            \
    X(send_step, M_send_step)                                      \
    X(recv_step, M_recv_step)                                      \
    X(sense_body_step, M_sense_body_step)                          \
    X(lcm_step, M_lcm_step)                                        \
    X(player_say_msg_size, M_player_say_msg_size)                  \
    X(player_hear_max, M_player_hear_max)                          \
    X(player_hear_inc, M_player_hear_inc)                          \
    X(player_hear_decay, M_player_hear_decay)                      \
    X(catch_ban_cycle, M_catch_ban_cycle)                          \
    X(slow_down_factor, M_slow_down_factor)                        \
    X(use_offside, M_use_offside)                                  \
    X(kickoff_offside, M_kickoff_offside)                          \
    X(offside_kick_margin, M_offside_kick_margin)                  \
    X(audio_cut_dist, M_audio_cut_dist)                            \
    X(dist_quantize_step, M_dist_quantize_step)                    \
    X(landmark_dist_quantize_step, M_landmark_dist_quantize_step)  \
    X(dir_quantize_step, M_dir_quantize_step)                      \
    X(dist_quantize_step_l, M_dist_quantize_step_l)                \
    X(dist_quantize_step_r, M_dist_quantize_step_r)                \
    X(landmark_dist_quantize_step_l, M_landmark_dist_quantize_step_l) \
    X(landmark_dist_quantize_step_r, M_landmark_dist_quantize_step_r) \
    X(dir_quantize_step_l, M_dir_quantize_step_l)                  \
    X(dir_quantize_step_r, M_dir_quantize_step_r)                  \
    X(coach_mode, M_coach_mode)                                    \
    X(coach_with_referee_mode, M_coach_with_referee_mode)          \
    X(use_old_coach_hear, M_use_old_coach_hear)                    \
    X(online_coach_look_step, M_coach_send_vi_step)                \
    X(slowness_on_top_for_left_team, M_slowness_on_top_for_left_team)   \
    X(slowness_on_top_for_right_team, M_slowness_on_top_for_right_team) \
    X(ka_length, M_keepaway_length)                                \
    X(ka_width, M_keepaway_width)                                  \
    X(ball_stuck_area, M_ball_stuck_area)                          \
    X(max_tackle_power, M_max_tackle_power)                        \
    X(max_back_tackle_power, M_max_back_tackle_power)              \
    X(tackle_dist, M_tackle_dist)                                  \
    X(tackle_back_dist, M_tackle_back_dist)                        \
    X(tackle_width, M_tackle_width)                                \
    X(start_goal_l, M_start_goal_l)                                \
    X(start_goal_r, M_start_goal_r)                                \
    X(fullstate_l, M_fullstate_l)                                  \
    X(fullstate_r, M_fullstate_r)                                  \
    X(drop_ball_time, M_drop_ball_time)                            \
    X(synch_mode, M_synch_mode)                                    \
    X(synch_offset, M_synch_offset)                                \
    X(synch_micro_sleep, M_synch_micro_sleep)                      \
    X(point_to_ban, M_point_to_ban)                                \
    X(point_to_duration, M_point_to_duration)

void ServerParam::convertTo(rcg::server_params_t& to) const
{
// One encoder call per record row, in the row order above; the overload follows each member's
// type.
#define VORN_SP_TO_RECORD(field, member) to_record(to.field, member);
    VORN_SP_RECORD_FIELDS(VORN_SP_TO_RECORD)
#undef VORN_SP_TO_RECORD
}

void ServerParam::convertFrom(const rcg::server_params_t& from)
{
    // The six fields from ball_stuck_area to tackle_width are taken only when in range.
    const double ball_stuck_area = M_ball_stuck_area;
    const double max_tackle_power = M_max_tackle_power;
    const double max_back_tackle_power = M_max_back_tackle_power;
    const double tackle_dist = M_tackle_dist;
    const double tackle_back_dist = M_tackle_back_dist;
    const double tackle_width = M_tackle_width;

#define VORN_SP_FROM_RECORD(field, member) from_record(from.field, member);
    // Every row is decoded, including the six guarded ones, which are checked and restored below.
    VORN_SP_RECORD_FIELDS(VORN_SP_FROM_RECORD)
#undef VORN_SP_FROM_RECORD

    if (!(std::fabs(M_ball_stuck_area) < 1000.0)) {
        M_ball_stuck_area = ball_stuck_area;
    }
    // The negated tests also reject NaN, since every comparison with NaN is false; a recorded
    // power of 0 or 250, for example, keeps the previous power.
    if (!(0.0 < M_max_tackle_power && M_max_tackle_power < 200.0)) {
        M_max_tackle_power = max_tackle_power;
    }
    if (!(0.0 < M_max_back_tackle_power && M_max_back_tackle_power < 200.0)) {
        M_max_back_tackle_power = max_back_tackle_power;
    }
    // A distance may be 0, unlike the powers and the width, which must be positive.
    if (!(0.0 <= M_tackle_dist && M_tackle_dist < 3.0)) {
        M_tackle_dist = tackle_dist;
    }
    if (!(0.0 <= M_tackle_back_dist && M_tackle_back_dist < 1.0)) {
        M_tackle_back_dist = tackle_back_dist;
    }
    if (!(0.0 < M_tackle_width && M_tackle_width < 2.0)) {
        M_tackle_width = tackle_width;
    }

    // The recorded kickable_area and control_radius_width are replaced by values derived from the
    // other fields.
    setAdditionalParam();
}

#undef VORN_SP_RECORD_FIELDS

namespace {

// A half's length in cycles: ten per unit, saturated at the int range.
int half_cycles(const int half_time)
{
    // Computed in long long so the product cannot overflow: 300 gives 3000, while 300000000 would
    // give 3000000000 and saturates to 2147483647.
    const long long cycles = static_cast<long long>(half_time) * 10;
    if (cycles > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (cycles < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(cycles);
}

}  // namespace

int ServerParam::actualHalfTime() const
{
    return half_cycles(M_half_time);
}

int ServerParam::actualExtraHalfTime() const
{
    return half_cycles(M_extra_half_time);
}

double ServerParam::discretizeDashAngle(const double& dir) const
{
    // A step of about zero means no snapping; it also keeps the division below off zero.
    if (M_dash_angle_step < 1.0e-10) {
        return dir;
    }
    // Rounds to the nearest multiple, halves to even under the default rounding mode. With step
    // 45, 100 goes to 90, 112.5 to 90 (2.5 rounds to 2) and 157.5 to 180.
    return M_dash_angle_step * std::rint(dir / M_dash_angle_step);
}

double ServerParam::dashDirRate(const double& dir) const
{
    // Normalised before snapping, so the snap works on the normalised range.
    const double angle = discretizeDashAngle(normalizeDashAngle(dir));
    const double a = std::fabs(angle);

    // Linear between three anchors: 1 straight ahead, the side rate at 90 degrees and the back
    // rate at 180. With side 0.4, 45 degrees gives 0.4 + 0.6 * 0.5 = 0.7; with back 0.6, 135
    // degrees gives 0.6 - 0.2 * 0.5 = 0.5.
    const double rate = a > 90.0
        ? M_back_dash_rate - (M_back_dash_rate - M_side_dash_rate) * (1.0 - (a - 90.0) / 90.0)
        : M_side_dash_rate + (1.0 - M_side_dash_rate) * (1.0 - a / 90.0);

    // Kept within 1e-5 to 1: the floor keeps the rate positive, and the cap applies when the side
    // or back rate exceeds 1.
    if (rate <= 1.0e-5) {
        return 1.0e-5;
    }
    return std::min(rate, 1.0);
}

int ServerParam::ballMoveStep(const double& first_speed, const double& move_dist) const
{
    double n = 0.0;
    if (std::fabs(M_ball_decay - 1.0) < 1.0e-10) {
        // No decay: the series degenerates to equal steps of first_speed.
        if (first_speed <= 1.0e-10 || move_dist < 0.0) {
            // Without decay, a zero or negative speed never covers a distance, and a negative
            // distance takes no steps.
            return 0;
        }
        // Example: 10 at speed 3 gives 3.33, rounded up below to 4 steps.
        n = move_dist <= 1.0e-10 ? 0.0 : move_dist / first_speed;
    } else {
        // A NaN or negative result from the series becomes 0 below.
        n = calc_length_geom_series(first_speed, move_dist, M_ball_decay);
    }

    if (std::isnan(n) || n < 0.0) {
        return 0;
    }
    // ceil gives a whole number, and the added 1e-10 keeps the truncating cast from falling below
    // it: 3.33 becomes 4.0000000001 and then 4.
    const double steps = std::ceil(n) + 1.0e-10;
    // Counts beyond the int range saturate at INT_MAX.
    if (steps >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(steps);
}

double ServerParam::firstBallSpeed(const double& move_dist, const int step) const
{
    // A step below 1 is taken as 1, so the division below never divides by zero or by a negative
    // count.
    const int n = step < 1 ? 1 : step;
    // When decay^n is 1, as with decay 1, the distance splits evenly: 10 over 4 steps gives 2.5
    // each.
    if (std::fabs(1.0 - std::pow(M_ball_decay, n)) < 1.0e-10) {
        return move_dist / n;
    }
    return calc_first_term_geom_series(move_dist, M_ball_decay, n);
}

}  // namespace vorn
