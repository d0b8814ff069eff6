#ifndef VORN_ACTION_BASIC_ACTIONS_H
#define VORN_ACTION_BASIC_ACTIONS_H

// The smallest actions: body turns, the tackle to a point, the view width and the arm. Each
// checks what the world model knows, computes one command argument and hands it to one
// command operation of the agent.

#include <vorn/action/arm_off.h>
#include <vorn/action/arm_point_to_point.h>
#include <vorn/action/body_tackle_to_point.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/body_turn_to_point.h>
#include <vorn/action/view_change_width.h>
#include <vorn/action/view_normal.h>
#include <vorn/action/view_wide.h>

#endif
