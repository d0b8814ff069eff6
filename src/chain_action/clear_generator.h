#ifndef VORN_SRC_CHAIN_ACTION_CLEAR_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_CLEAR_GENERATOR_H

// Clearing kicks for a ball holder under pressure, built at most once per game time: kick
// directions over the half-plane that does not point behind our goal line, increasing first
// speeds in each, and the course that the opponents need longest to reach kept, a course on
// which the ball leaves the pitch first beating any course an opponent reaches on it. Not
// part of the planner's generator set; courses() hands the candidates to whoever wants them.
//
// A course's opponent step is the earliest cycle an opponent reaches the ball (at most 50),
// or 1000 + the cycle at which the ball leaves the pitch before any opponent reaches it. The
// candidates carry that step as their duration, and their target point is where the ball is
// after that many cycles.

#include <src/chain_action/cooperative_action.h>

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/update_stamp.h>

#include <vector>

namespace vorn {
class AbstractPlayerObject;
class WorldModel;
}  // namespace vorn

class ClearGenerator {
public:
    typedef std::vector<CooperativeAction::Ptr> Cont;

    /// The increment of the first speeds tried in one direction [m/cycle].
    static constexpr double SPEED_STEP = 0.3;

private:
    vorn::UpdateStamp M_update_stamp;  //!< the model state of the last generation
    int M_total_count;             //!< courses tried in the last generation
    Cont M_courses;                //!< "clearN" first, then "clear1" when made

    ClearGenerator();

public:
    ClearGenerator(const ClearGenerator&) = delete;
    ClearGenerator& operator=(const ClearGenerator&) = delete;

    /// Returns the process-wide generator.
    static ClearGenerator& instance();

    /// Sets the count to 0 and empties the list.
    void clear();

    /// Builds the candidates for the world's game time unless built at that time already.
    /// No candidate when the ball is not kickable by the agent, the agent is frozen, the
    /// clock stands still, or in a kick-off, corner kick or penalty mode.
    void generate(const vorn::WorldModel& wm);

    /// Returns the candidates of the world's game time, built on the first call of that time.
    const Cont& courses(const vorn::WorldModel& wm)
    {
        generate(wm);
        return M_courses;
    }

    /// Returns the number of courses tried in the last generation.
    int totalCount() const { return M_total_count; }

    /// The smallest first speed tried in a direction: min(player speed max + 0.5, ball speed
    /// max - 1.5) of the server parameters at the first call.
    static double min_first_speed();

    /// Writes the kick directions tried from ball_pos [deg]: from *min_dir to *max_dir by
    /// *dir_step, never pointing behind our goal line nor beyond 110 degrees either way, and
    /// at most 91 directions.
    static void direction_range(const vorn::Vector2D& ball_pos, double* min_dir, double* max_dir,
                                double* dir_step);

    /// Returns the opponent step of the course from first_ball_pos at first_speed along
    /// dir (see the top of this file); 50 when there is no opponent.
    static int predictOpponentsReachStep(const vorn::WorldModel& wm,
                                         const vorn::Vector2D& first_ball_pos,
                                         const double& first_speed,
                                         const vorn::AngleDeg& dir);

    /// Returns the first cycle up to limit at which opponent reaches the ball, 1000 + the
    /// cycle at which the ball is found outside the pitch first, or 1000 when neither.
    static int predictOpponentReachStep(const vorn::AbstractPlayerObject& opponent,
                                        const vorn::Vector2D& first_ball_pos,
                                        const vorn::Vector2D& first_ball_vel,
                                        const vorn::AngleDeg& dir, int limit);

private:
    void createCourses(const vorn::WorldModel& wm);
};

#endif
