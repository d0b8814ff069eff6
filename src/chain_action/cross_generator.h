#ifndef VORN_SRC_CHAIN_ACTION_CROSS_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_CROSS_GENERATOR_H

// The crosses the ball holder near the opponent goal could play this cycle: passes into the
// area in front of their goal to a teammate within 16 m of it, at most one per receiver, kept
// only when no opponent can cut the ball off and chosen for the widest angle from the nearest
// opponent. Built once per game time on the first courses() call.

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

class CrossGenerator {
private:
    vorn::UpdateStamp M_update_stamp;  //!< the model state of the last generation
    int M_total_count;
    const vorn::AbstractPlayerObject* M_passer;
    vorn::Vector2D M_first_point;
    std::vector<const vorn::AbstractPlayerObject*> M_receiver_candidates;
    std::vector<const vorn::AbstractPlayerObject*> M_opponents;
    std::vector<CooperativeAction::Ptr> M_courses;

    CrossGenerator();

public:
    CrossGenerator(const CrossGenerator&) = delete;
    CrossGenerator& operator=(const CrossGenerator&) = delete;

    static CrossGenerator& instance();

    /// Returns the crosses of the world's game time, built on the first call of that time.
    const std::vector<CooperativeAction::Ptr>& courses(const vorn::WorldModel& wm);

    void generate(const vorn::WorldModel& wm);

    const vorn::AbstractPlayerObject* passer() const { return M_passer; }
    const vorn::Vector2D& firstPoint() const { return M_first_point; }
    const std::vector<const vorn::AbstractPlayerObject*>& receiverCandidates() const
    {
        return M_receiver_candidates;
    }
    int totalCount() const { return M_total_count; }

private:
    void clear();

    void updatePasser(const vorn::WorldModel& wm);
    void updateReceivers(const vorn::WorldModel& wm);
    void updateOpponents(const vorn::WorldModel& wm);
    void createCourses(const vorn::WorldModel& wm);

    void createCross(const vorn::WorldModel& wm, const vorn::AbstractPlayerObject* receiver);

    bool checkOpponent(const vorn::Vector2D& first_point,
                       const vorn::AbstractPlayerObject* receiver,
                       const vorn::Vector2D& receive_point, const double& first_ball_speed,
                       const vorn::AngleDeg& ball_move_angle, int max_step) const;

    double getMinimumAngleWidth(const double& ball_move_dist,
                                const vorn::AngleDeg& ball_move_angle) const;
};

#endif
