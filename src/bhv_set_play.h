#ifndef VORN_SRC_BHV_SET_PLAY_H
#define VORN_SRC_BHV_SET_PLAY_H

// The set-play dispatcher and the helpers every set-play behaviour shares: the kicker choice,
// the dash power of set-play moves, the detour round the ball circle and the time-wasting test.

#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

#include <array>

namespace vorn {
class PlayerAgent;
class WorldModel;
}  // namespace vorn

class Bhv_SetPlay : public vorn::SoccerBehavior {
public:
    /// Home positions of uniform numbers 1 to 11 (index unum - 1); invalid when none.
    using HomePositions = std::array<vorn::Vector2D, 11>;

    Bhv_SetPlay() = default;

    /// Runs the behaviour of the current set play; always acts.
    bool execute(vorn::PlayerAgent* agent) override;

    /// Dash power of a set-play move: the safety power in our set plays or when home is not
    /// ahead, else a power the player recovers in one cycle.
    static double get_set_play_dash_power(const vorn::PlayerAgent* agent);
    /// The same for a given home position.
    static double get_set_play_dash_power(const vorn::WorldModel& wm, const vorn::Vector2D& home);

    /// target itself when the way to it keeps off the ball circle, else a detour point beside
    /// the circle (target again when none passes).
    static vorn::Vector2D get_avoid_circle_point(const vorn::WorldModel& wm,
                                                 const vorn::Vector2D& target);

    /// True when this player takes our set-play kick: of the two numbers whose home positions
    /// are nearest to the ball (our goalie's left out once known), the one 5 % nearer by
    /// home, else by real distance; with neither, each takes it unless a teammate stands 5 %
    /// nearer to the ball. The same rule holds however long the set play has lasted.
    static bool is_kicker(const vorn::PlayerAgent* agent);
    /// The same against the given home positions.
    static bool is_kicker(const vorn::WorldModel& wm, const HomePositions& homes);

    /// True while we may spend time before kicking (a lead to keep); never from 15 cycles
    /// before the drop ball in a goal kick, 2 in other set plays.
    static bool is_delaying_tactics_situation(const vorn::PlayerAgent* agent);

    /// Where a player with this home position stands during the opponents' set play: 11 m off
    /// the ball and, at their kick-off with kick-off offside forbidden, in our half.
    static vorn::Vector2D their_set_play_target(const vorn::WorldModel& wm,
                                                const vorn::Vector2D& home);

    /// Cycles since the referee began the current set play.
    static long real_set_play_count(const vorn::WorldModel& wm);

    /// After the planner's chain acted for a kicker: keeps it still while the ball is at its
    /// feet, but only once it has kicked. Before a pass the chain may only turn to find its
    /// receiver; waiting then would leave the ball unplayed until the referee drops it.
    static void wait_after_chain_kick(vorn::PlayerAgent* agent);

    /// First speed of a forced pass over dist: the speed that arrives in the fewest whole
    /// cycles, or that arrives at 1.4 for a short or unreachable pass; at most max_speed.
    static double forced_pass_speed(double dist, double max_speed);

    /// target stepped 3 m aside from an opponent, square to the line to the ball: to the
    /// left in cycles 20-39 of every 60, to the right in 40-59; kept on the pitch.
    static vorn::Vector2D sidestep_target(const vorn::Vector2D& target,
                                          const vorn::Vector2D& ball, long cycle);

    /// Home position of the agent's number (its own position when it has none).
    static vorn::Vector2D home_position(const vorn::WorldModel& wm);

private:
    void doBasicTheirSetPlayMove(vorn::PlayerAgent* agent);
};

#endif
