#ifndef VORN_SRC_CHAIN_ACTION_SHOOT_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_SHOOT_GENERATOR_H

// The shots on the opponent goal that the agent could take now (or after the one cycle it
// needs to reach the ball): 25 target points between the posts, a ladder of first ball speeds
// for each, every shot tested against the goalie's catch and the other opponents' reach, and
// every surviving shot scored. Built once per game time on the first courses() call.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <vector>

namespace vorn {
class PlayerObject;
class WorldModel;
}  // namespace vorn

class ShootGenerator {
public:
    /// One shot: where it goes, how fast, and what the opponent checks found.
    struct Course {
        int index_;
        vorn::Vector2D target_point_;
        vorn::Vector2D first_ball_vel_;
        double first_ball_speed_;
        vorn::AngleDeg ball_move_angle_;
        double ball_move_dist_;
        int ball_reach_step_;
        bool goalie_never_reach_;
        bool opponent_never_reach_;
        int kick_step_;  //!< 1 when one kick gives the speed, else 3
        double score_;

        Course(int index, const vorn::Vector2D& target_point, const double& first_ball_speed,
               const vorn::AngleDeg& ball_move_angle, const double& ball_move_dist,
               int ball_reach_step);
    };

    /// Orders courses best first: true when lhs has the strictly greater score.
    struct ScoreCmp {
        bool operator()(const Course& lhs, const Course& rhs) const
        {
            return lhs.score_ > rhs.score_;
        }
    };

    typedef std::vector<Course> Cont;

private:
    int M_total_count;
    vorn::Vector2D M_first_ball_pos;
    Cont M_courses;

    ShootGenerator();

public:
    ShootGenerator(const ShootGenerator&) = delete;
    ShootGenerator& operator=(const ShootGenerator&) = delete;

    static ShootGenerator& instance();

    /// Returns the shots of the world's game time, built on the first call of that time.
    const Cont& courses(const vorn::WorldModel& wm);

    void generate(const vorn::WorldModel& wm);

    /// The best course of list (highest score, the first among equals); null when empty.
    static const Course* best(const Cont& list);

    int totalCount() const { return M_total_count; }
    const vorn::Vector2D& firstBallPos() const { return M_first_ball_pos; }

private:
    void clear();

    void createShoot(const vorn::WorldModel& wm, const vorn::Vector2D& target_point);
    bool createShoot(const vorn::WorldModel& wm, const vorn::Vector2D& target_point,
                     const double& first_ball_speed, const vorn::AngleDeg& ball_move_angle,
                     const double& ball_move_dist);

    bool maybeGoalieCatch(const vorn::PlayerObject* goalie, Course& course);
    bool opponentCanReach(const vorn::PlayerObject* opponent, Course& course);

    void evaluateCourses(const vorn::WorldModel& wm);
};

#endif
