#ifndef VORN_SRC_BHV_STAND_IN_H
#define VORN_SRC_BHV_STAND_IN_H

// Stand-in moves for behaviours that are not built yet (roles, set plays, penalties, the
// before-kick-off move, going to a point). Each is the smallest move that keeps a player
// in its place: it walks to its home position and looks at the ball.

#include <vorn/geom/vector_2d.h>

namespace vorn {
class PlayerAgent;
}

namespace stand_in {

/// Goes towards target (turn, then dash at dash_power); false when already within dist_thr.
/// Replace the body with Body_GoToPoint2010 once it is available.
bool go_to_point(vorn::PlayerAgent* agent, const vorn::Vector2D& target, double dist_thr,
                 double dash_power);

/// Turns the body towards the ball; false (nothing done) when the ball's position is not
/// known.
bool turn_to_ball(vorn::PlayerAgent* agent);

/// Walks to the home position of our uniform number at the normal dash power, or faces the
/// ball when already there (turns by 0 when the ball is not known). Always true.
bool walk_home(vorn::PlayerAgent* agent);

/// Before kick-off and after a goal: moves to home (a move command) when more than 1 m away,
/// else faces the ball as walk_home does. Always true.
bool before_kick_off(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

/// Registers a neck action that keeps the neck still (a turn_neck by 0), until the neck
/// actions are there.
void neck_still(vorn::PlayerAgent* agent);

/// Without a valid own position: turns the body to see more landmarks. Always true.
bool emergency(vorn::PlayerAgent* agent);

/// The ball is lost: faces its last known position, or turns to search it. Always true.
bool search_ball(vorn::PlayerAgent* agent);

/// Kicks the ball once towards target at the largest power; false when it is not kickable.
bool kick_to(vorn::PlayerAgent* agent, const vorn::Vector2D& target);

}  // namespace stand_in

#endif
