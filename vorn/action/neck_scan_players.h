#ifndef VORN_ACTION_NECK_SCAN_PLAYERS_H
#define VORN_ACTION_NECK_SCAN_PLAYERS_H

// The player-refresh scan: the face direction whose next view cone best refreshes what is
// known of the other players. Its class operations serve the field scan and the look-at-ball
// neck action; as a neck action of its own it keeps the neck within given limits and falls
// back to the field scan when no direction is found.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/update_stamp.h>
#include <vorn/player/view_mode.h>

namespace vorn {

class WorldModel;

class Neck_ScanPlayers : public NeckAction {
public:
    /// A direction that is none; as a limit it stands for the server's neck limit.
    static constexpr double INVALID_ANGLE = -360.0;

private:
    // Cache of the last computation of execute(), shared by every instance.
    static UpdateStamp S_last_calc_stamp;
    static ViewWidth S_last_calc_view_width;
    static double S_last_calc_min_neck_angle;
    static double S_last_calc_max_neck_angle;
    static double S_cached_target_angle;

    const double M_min_neck_angle;  //!< lowest neck angle relative to the body (degrees)
    const double M_max_neck_angle;  //!< highest neck angle relative to the body (degrees)

public:
    /// Builds the scan within [min_neck_angle, max_neck_angle]; INVALID_ANGLE for a limit
    /// means the server's limit.
    explicit Neck_ScanPlayers(const double& min_neck_angle = INVALID_ANGLE,
                              const double& max_neck_angle = INVALID_ANGLE)
        : M_min_neck_angle(min_neck_angle)
        , M_max_neck_angle(max_neck_angle)
    {
    }

    /// Turns the neck to the best direction of this cycle, or runs the field scan when there
    /// is none; true.
    bool execute(PlayerAgent* agent) override;

    /// Returns a new scan with the server's limits, whatever the limits of this one.
    NeckAction* clone() const override { return new Neck_ScanPlayers(); }

    /// Returns the global face direction whose next view cone scores best, trying neck angles
    /// within the limits (each INVALID_ANGLE for the server's); INVALID_ANGLE when fewer than
    /// 22 players are known or no cone was scored.
    static double get_best_angle(const PlayerAgent* agent, const double& min_neck_angle,
                                 const double& max_neck_angle);

    /// Returns the refresh value of the view cone from left_angle to right_angle seen from
    /// next_self_pos: players strictly inside, weighted by how old and how near they are,
    /// times a bonus for the margin of the one nearest to an edge.
    static double calculate_score(const WorldModel& wm, const Vector2D& next_self_pos,
                                  const AngleDeg& left_angle, const AngleDeg& right_angle);
};

}  // namespace vorn

#endif
