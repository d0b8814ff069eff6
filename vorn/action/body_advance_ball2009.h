#ifndef VORN_ACTION_BODY_ADVANCE_BALL2009_H
#define VORN_ACTION_BODY_ADVANCE_BALL2009_H

// Kicking the ball forward into the widest gap between the opponents, inside a fan from the
// ball towards points near the two touch lines.
//
// Reads: the world model (self, ball, opponents by distance from self, direction counts,
// the play mode) and vorn::ServerParam. The direction is searched at most once per game
// time.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/body_action.h>
#include <vorn/player/update_stamp.h>

namespace vorn {

class Line2D;
class WorldModel;

class Body_AdvanceBall2009 : public BodyAction {
public:
    Body_AdvanceBall2009() = default;

    /// Kicks the ball 30 m from the player along the best advance direction of this game
    /// time. False (and an error line) when the ball is not kickable, else true whatever the
    /// kick did.
    bool execute(PlayerAgent* agent) override;

    /// Returns the best advance direction for the agent's world model.
    static AngleDeg getBestAngle(const PlayerAgent* agent);
    /// Returns the best advance direction: the fan's best-scored direction, 0 when none
    /// scores above 0 or the fan is empty.
    static AngleDeg getBestAngle(const WorldModel& wm);

    /// Returns the best-scored of the directions from lower to upper in steps of about 8
    /// degrees (only lower when they are 4 degrees or less apart); 0 when none scores
    /// above 0.
    static AngleDeg get_best_advance_angle(const WorldModel& wm, const AngleDeg& lower,
                                           const AngleDeg& upper);

    /// Returns 1000 times, for each opponent within 40 m of the ball whose direction from
    /// the player lies between left_angle and right_angle, its clearance from course_line
    /// (less 1.2 m, at least 0) over the distance along the line to it.
    static double calc_score(const WorldModel& wm, const Line2D& course_line,
                             const AngleDeg& left_angle, const AngleDeg& right_angle);

private:
    static UpdateStamp S_last_calc_stamp;    //!< model state of the cached direction
    static AngleDeg S_cached_best_angle;     //!< the direction of that time
};

}  // namespace vorn

#endif
