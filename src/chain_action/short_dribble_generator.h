#ifndef VORN_SRC_CHAIN_ACTION_SHORT_DRIBBLE_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_SHORT_DRIBBLE_GENERATOR_H

// The ball holder's short dribbles of this cycle: one kick that places the ball where the
// player will be, 0 to 2 turns and 2 to 4 dashes, kept when no opponent reaches the trap
// point first. Built once per game time on the first courses() call. A dribble intention
// under way offers its continuation with setQueuedAction before the cycle's search.

#include <src/chain_action/cooperative_action.h>

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/update_stamp.h>

#include <vector>

namespace vorn {
class WorldModel;
}

class ShortDribbleGenerator {
private:
    vorn::UpdateStamp M_update_stamp;  //!< the model state of the last generation
    int M_total_count;
    vorn::Vector2D M_first_ball_pos;
    vorn::Vector2D M_first_ball_vel;
    vorn::UpdateStamp M_queued_action_stamp;
    CooperativeAction::Ptr M_queued_action;
    std::vector<CooperativeAction::Ptr> M_courses;

    ShortDribbleGenerator();

public:
    ShortDribbleGenerator(const ShortDribbleGenerator&) = delete;
    ShortDribbleGenerator& operator=(const ShortDribbleGenerator&) = delete;

    static ShortDribbleGenerator& instance();

    /// Returns the dribbles of the world's game time, built on the first call of that time.
    const std::vector<CooperativeAction::Ptr>& courses(const vorn::WorldModel& wm);

    void generate(const vorn::WorldModel& wm);

    /// Offers action for the list of the world's game time, if that list is not built yet.
    void setQueuedAction(const vorn::WorldModel& wm, CooperativeAction::Ptr action);

    int totalCount() const { return M_total_count; }

    /// Appends the dribbles without a kick: straight dashes with the ball at the feet.
    void simulateDashes(const vorn::WorldModel& wm);

private:
    void clear();
    void createCourses(const vorn::WorldModel& wm);
    void simulateKickTurnsDashes(const vorn::WorldModel& wm, const vorn::AngleDeg& dash_angle,
                                 int n_turn);
    void createSelfCache(const vorn::WorldModel& wm, const vorn::AngleDeg& dash_angle, int n_turn,
                         int n_dash, std::vector<vorn::Vector2D>& self_cache);
    bool checkOpponent(const vorn::WorldModel& wm, const vorn::Vector2D& ball_trap_pos,
                       int dribble_step) const;
};

#endif
