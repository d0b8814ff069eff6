#ifndef VORN_ACTION_SHOOT_TABLE2008_H
#define VORN_ACTION_SHOOT_TABLE2008_H

// The shots on the opponent goal the ball holder can make this cycle: 25 target points
// across the goal mouth, a rising series of first ball speeds for each, a course kept when no
// opponent is predicted to reach the ball first and the goalie is not predicted to catch it,
// and a score for each course kept.
//
// Reads: the world model (time, self, ball, opponents by distance from self, the opponent
// goalie, direction counts), vorn::ServerParam and the kick table's one-kick limit. The table
// is rebuilt at most once per game time.

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <vector>

namespace vorn {

class PlayerAgent;
class PlayerObject;
class WorldModel;

class ShootTable2008 {
public:
    /// Target points per search.
    static constexpr int DIST_DIVS = 25;

    /// One candidate course.
    struct Shot {
        Vector2D point_;            //!< target point
        Vector2D vel_;              //!< first ball velocity
        double speed_;              //!< first ball speed
        AngleDeg angle_;            //!< direction from the ball to the target
        bool goalie_never_reach_;   //!< no goalie prediction came close to the ball's path
        int score_;                 //!< score of the course

        Shot(const Vector2D& point, const double speed, const AngleDeg& angle)
            : point_(point),
              vel_(Vector2D::polar2vector(speed, angle)),
              speed_(speed),
              angle_(angle),
              goalie_never_reach_(true),
              score_(0)
        {
        }
    };

    /// True when lhs has the lower score.
    struct ScoreCmp {
        bool operator()(const Shot& lhs, const Shot& rhs) const { return lhs.score_ < rhs.score_; }
    };

    typedef std::vector<Shot> ShotCont;

    ShootTable2008();

    /// Rebuilds the table for the agent's world model, at most once per game time.
    void search(const PlayerAgent* agent);
    /// Rebuilds the table for the world model, at most once per game time.
    void search(const WorldModel& wm);

    /// Searches, then returns the courses kept: target points from the goal's -y side to its
    /// +y side, and for each point the speeds in rising order.
    const ShotCont& getShots(const PlayerAgent* agent)
    {
        search(agent);
        return M_shots;
    }
    /// The same for a world model.
    const ShotCont& getShots(const WorldModel& wm)
    {
        search(wm);
        return M_shots;
    }

    /// Returns the number of target points the last search examined (25, or 0 when it
    /// stopped early).
    int totalCount() const { return M_total_count; }

    /// Appends the kept courses for one target point; goalie is the opponent goalie or null.
    void calculateShotPoint(const WorldModel& wm, const Vector2D& shot_point,
                            const PlayerObject* goalie);

    /// Returns true when no opponent stops the course; may raise its score and clear its
    /// goalie_never_reach_. A target the ball cannot reach at the course's speed is refused.
    bool canScore(const WorldModel& wm, const bool one_step_kick, Shot* shot) const;

    /// Returns true when the goalie may catch the ball on this course; may clear the course's
    /// goalie_never_reach_.
    bool maybeGoalieCatch(const WorldModel& wm, const PlayerObject* goalie, Shot* shot) const;

    /// Returns the first cycle after the kick at which opponent can reach the ball, a value
    /// above max_step when it cannot within max_step cycles.
    int predictOpponentReachStep(const WorldModel& wm, const Vector2D& target_point,
                                 const PlayerObject* opponent, const Vector2D& first_ball_pos,
                                 const Vector2D& first_ball_vel, const bool one_step_kick,
                                 const int max_step) const;

private:
    GameTime M_search_time;  //!< game time of the last search
    int M_total_count;       //!< target points examined by the last search
    ShotCont M_shots;        //!< courses kept by the last search
};

}  // namespace vorn

#endif
