#ifndef VORN_ACTION_NECK_SCAN_FIELD_H
#define VORN_ACTION_NECK_SCAN_FIELD_H

// The neck action most other neck decisions end in: turn the neck so that the next see covers
// what the player knows least about. One global target direction is chosen per game time and
// queued view width (a goal-line rule for the wide view, then a player-refresh rule, then the
// least-seen direction sectors) and shared by every instance run in that cycle.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/update_stamp.h>
#include <vorn/player/view_mode.h>

namespace vorn {

class Neck_ScanField : public NeckAction {
public:
    /// The answer of a rule that finds no direction.
    static constexpr double INVALID_ANGLE = -360.0;

private:
    // Cache of the last computation, shared by every instance.
    static UpdateStamp S_last_calc_stamp;     //!< model state of the last computation
    static ViewWidth S_last_calc_view_width;  //!< queued next view width then
    static AngleDeg S_cached_target_angle;    //!< global target direction then chosen

public:
    Neck_ScanField() = default;

    /// Turns the neck towards this cycle's target direction; true.
    bool execute(PlayerAgent* agent) override;

    /// Returns a new Neck_ScanField.
    NeckAction* clone() const override { return new Neck_ScanField(); }

    /// The goal-line rule: with a wide next view near either goal line, the global direction
    /// to (26.25, 0); INVALID_ANGLE otherwise.
    static double calcAngleForWidePitchEdge(const PlayerAgent* agent);

    /// The least-seen-sector rule: the global direction, within the neck's reach, of the
    /// view cone whose sectors have gone unseen longest; with consider_pitch, only cones that
    /// look at the pitch (or the zone round the opponent goal) are taken.
    static double calcAngleDefault(const PlayerAgent* agent, const bool consider_pitch);

private:
    /// This cycle's global target direction: the goal-line rule, else the player-refresh
    /// rule, else the least-seen sectors (on the pitch first while playing or at the ball).
    static AngleDeg calcTargetAngle(PlayerAgent* agent);
};

}  // namespace vorn

#endif
