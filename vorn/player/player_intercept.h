#ifndef VORN_PLAYER_PLAYER_INTERCEPT_H
#define VORN_PLAYER_PLAYER_INTERCEPT_H

// The reach cycles of another player (teammate or opponent) against the predicted ball
// positions: at most one turn, dashing read from the type's dash-distance table, with
// allowances for the cycles since the player was seen and for a tackle it still recovers
// from. Coarser and cheaper than the agent's own prediction.

#include <vorn/common/types.h>
#include <vorn/geom/vector_2d.h>

#include <vector>

namespace vorn {

class BallObject;
class PlayerObject;
class PlayerType;

class PlayerIntercept {
private:
    SideID M_our_side;                               //!< our team's side
    const BallObject& M_ball;                        //!< the ball estimate (its counts)
    const std::vector<Vector2D>& M_ball_pos_cache;  //!< entry n: ball after n cycles

    // The rotation by minus the ball's direction, for the ball velocity it was made from.
    mutable bool M_ball_rotation_set = false;
    mutable Vector2D M_ball_rotation_vel;
    mutable double M_ball_rotation_cos = 1.0;
    mutable double M_ball_rotation_sin = 0.0;

public:
    /// Binds the predictor to our side, the ball estimate and the ball positions (all must
    /// outlive it).
    PlayerIntercept(const SideID our_side, const BallObject& ball,
                    const std::vector<Vector2D>& ball_pos_cache);

    PlayerIntercept(const PlayerIntercept&) = delete;
    PlayerIntercept& operator=(const PlayerIntercept&) = delete;

    /// Returns the player's reach cycles: at most max_cycle unless the final estimate is
    /// used, which is never below the number of cached positions; never negative. An empty
    /// ball cache gives 1000.
    int predict(const PlayerObject& player, const PlayerType& player_type,
                const int max_cycle) const;

private:
    /// Returns whether the player reaches ball_pos at cycle after at most one turn.
    bool canReachAfterTurnDash(const int cycle, const PlayerObject& player,
                               const PlayerType& player_type, const double& control_area,
                               const Vector2D& ball_pos) const;

    /// Returns 1 when the player must turn to face ball_pos, else 0.
    int predictTurnCycle(const int cycle, const PlayerObject& player,
                         const PlayerType& player_type, const double& control_area,
                         const Vector2D& ball_pos) const;

    /// Returns 1 when a player at inertia_pos with this body must turn to face ball_pos.
    static int turn_cycle(const Vector2D& inertia_pos, const AngleDeg& body,
                          const double& control_area, const Vector2D& ball_pos);

    /// Returns whether the dashes needed after n_turn turns fit into max_dash cycles.
    bool canReachAfterDash(const int n_turn, const int max_dash, const PlayerObject& player,
                           const PlayerType& player_type, const double& control_area,
                           const Vector2D& ball_pos) const;

    /// Returns the cycles to reach where the cached ball ends, at least the cache size.
    int predictFinal(const PlayerObject& player, const PlayerType& player_type) const;

    /// Returns the player's control area at ball_pos: a goalie's catchable area inside
    /// either penalty area, the kickable area elsewhere.
    double controlArea(const PlayerObject& player, const PlayerType& player_type,
                       const Vector2D& ball_pos) const;
};

}  // namespace vorn

#endif
