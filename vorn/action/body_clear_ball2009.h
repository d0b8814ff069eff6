#ifndef VORN_ACTION_BODY_CLEAR_BALL2009_H
#define VORN_ACTION_BODY_CLEAR_BALL2009_H

// Clearing the ball out of danger: the first direction, in a fixed order, in which every
// opponent seen from the ball lies at least a threshold angle away (the threshold lowered
// level by level), then a full-speed kick 30 m along it.
//
// Reads: the world model (self, ball, every opponent and player of unknown side, the play
// mode) and vorn::ServerParam. The clear direction is searched at most once per game time.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/body_action.h>

namespace vorn {

class WorldModel;

class Body_ClearBall2009 : public BodyAction {
public:
    Body_ClearBall2009() = default;

    /// Kicks the ball along the clear direction of this game time (straight along +x at once
    /// when an opponent can kick the ball); returns the kick action's result.
    bool execute(PlayerAgent* agent) override;

    /// Returns the smallest angle [deg, at most 360] between direction angle from the ball
    /// and the direction from the ball to any opponent or player of unknown side; 360 when
    /// there is none.
    static double get_free_angle(const WorldModel& wm, const AngleDeg& angle);

    /// Returns the first direction whose free angle reaches min_free_angle; with none, tries
    /// again depth more times with the threshold times 0.7, and at the last level falls back
    /// on the line from our goal through the ball (or 3 degrees off the x axis).
    static AngleDeg get_clear_course_recursive(const WorldModel& wm, const double& min_free_angle,
                                               const int depth);

    /// Returns the clear direction of this game time, searched on the first call of it.
    static AngleDeg get_clear_course(const WorldModel& wm);
};

}  // namespace vorn

#endif
