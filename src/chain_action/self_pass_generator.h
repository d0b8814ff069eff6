#ifndef VORN_SRC_CHAIN_ACTION_SELF_PASS_GENERATOR_H
#define VORN_SRC_CHAIN_ACTION_SELF_PASS_GENERATOR_H

// The ball holder's self passes of this cycle: one kick well ahead into free space, at most
// one turn and 5 to 20 dashes, meeting the ball where the run ends; kept when one kick can
// send the ball there and no opponent reaches the meeting point first. Built once per game
// time on the first courses() call.

#include <src/chain_action/cooperative_action.h>

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/update_stamp.h>

#include <vector>

namespace vorn {
class WorldModel;
}

class SelfPassGenerator {
private:
    vorn::UpdateStamp M_update_stamp;  //!< the model state of the last generation
    int M_total_count;
    std::vector<CooperativeAction::Ptr> M_courses;

    SelfPassGenerator();

public:
    SelfPassGenerator(const SelfPassGenerator&) = delete;
    SelfPassGenerator& operator=(const SelfPassGenerator&) = delete;

    static SelfPassGenerator& instance();

    /// Returns the self passes of the world's game time, built on the first call of that time.
    const std::vector<CooperativeAction::Ptr>& courses(const vorn::WorldModel& wm);

    void generate(const vorn::WorldModel& wm);

    int totalCount() const { return M_total_count; }

private:
    void clear();
    void createCourses(const vorn::WorldModel& wm);
    void createSelfCache(const vorn::WorldModel& wm, const vorn::AngleDeg& dash_angle, int n_turn,
                         int n_dash, std::vector<vorn::Vector2D>& self_cache);
    bool canKick(const vorn::WorldModel& wm, int n_turn, int n_dash,
                 const vorn::Vector2D& receive_pos) const;
    bool checkOpponent(const vorn::WorldModel& wm, int n_turn, int n_dash,
                       const vorn::Vector2D& ball_pos, const vorn::Vector2D& receive_pos) const;
};

#endif
