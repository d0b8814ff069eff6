/*
 * Builds the action from its category, actor, target point, duration and description, and gives
 * every other field a neutral start: speeds, moments, powers, the dash angle and all counts are
 * zero, final_action is false, and index and target player are -1.
 */
#include <src/chain_action/cooperative_action.h>

CooperativeAction::CooperativeAction(const ActionCategory& category, int player_unum,
                                     const vorn::Vector2D& target_point, int duration_step,
                                     const char* description)
    : M_category(category),
      M_index(-1),
      M_player_unum(player_unum),
      M_target_player_unum(-1),
      M_target_point(target_point),
      M_first_ball_speed(0.0),
      M_first_turn_moment(0.0),
      M_first_dash_power(0.0),
      M_first_dash_angle(0.0),
      M_duration_step(duration_step),
      M_kick_count(0),
      M_turn_count(0),
      M_dash_count(0),
      M_final_action(false),
      M_description(description)
{
}
