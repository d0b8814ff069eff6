#ifndef VORN_SRC_BHV_STAND_IN_H
#define VORN_SRC_BHV_STAND_IN_H

// Stand-in moves for behaviours that are not built yet (roles, set plays, penalties, the
// before-kick-off move). Each is the smallest move
// that keeps a player in its place: it walks to its home position and looks at the ball.

#include <vorn/geom/vector_2d.h>

namespace vorn {
class PlayerAgent;
}

namespace stand_in {

/// Goes towards target at dash_power (Body_GoToPoint2010 with no speed target, 100 cycles,
/// save-recovery on, a 15 degree direction threshold); false when already within dist_thr.
bool go_to_point(vorn::PlayerAgent* agent, const vorn::Vector2D& target, double dist_thr,
                 double dash_power);

/// Turns the body towards the ball; false (nothing done) when the ball's position is not
/// known.
bool turn_to_ball(vorn::PlayerAgent* agent);

/// Walks to the home position of our uniform number at the normal dash power, or faces the
/// ball when already there (turns by 0 when the ball is not known). Always true.
bool walk_home(vorn::PlayerAgent* agent);

/// Play-on stand-in of the roles: kicks a kickable ball towards the opponents' goal, chases
/// the ball when it reaches it within 10 cycles and no teammate seen is faster, else walks
/// home. Always true.
bool play_on(vorn::PlayerAgent* agent);

/// Set-play stand-in: in our set play the teammate nearest to the ball goes to it and kicks it
/// towards the opponents' goal; everybody else walks home. Always true.
bool set_play(vorn::PlayerAgent* agent);

/// Before kick-off and after a goal: moves to home (a move command) when more than 1 m away,
/// else faces the ball as walk_home does. Always true.
bool before_kick_off(vorn::PlayerAgent* agent, const vorn::Vector2D& home);

/// Kicks the ball once towards target at the largest power; false when it is not kickable.
bool kick_to(vorn::PlayerAgent* agent, const vorn::Vector2D& target);

}  // namespace stand_in

#endif
