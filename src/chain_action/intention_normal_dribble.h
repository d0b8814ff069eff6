#ifndef VORN_SRC_CHAIN_ACTION_INTENTION_NORMAL_DRIBBLE_H
#define VORN_SRC_CHAIN_ACTION_INTENTION_NORMAL_DRIBBLE_H

// The rest of a dribble: queued turns, then dashes, one per cycle. It stops as soon as the
// situation departs from the plan, and with the ball back at the feet and only dashes left it
// offers its continuation to the planner and gives way when the planner prefers another action.

#include <vorn/common/game_time.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_intention.h>

#include <memory>

namespace vorn {
class NeckAction;
class ViewAction;
class WorldModel;
}  // namespace vorn

class IntentionNormalDribble : public vorn::SoccerIntention {
private:
    const vorn::Vector2D M_target_point;
    int M_turn_step;
    int M_dash_step;
    vorn::GameTime M_last_execute_time;
    std::shared_ptr<vorn::NeckAction> M_neck_action;
    std::shared_ptr<vorn::ViewAction> M_view_action;

public:
    IntentionNormalDribble(const vorn::Vector2D& target_point, int n_turn, int n_dash,
                           const vorn::GameTime& start_time,
                           std::shared_ptr<vorn::NeckAction> neck = std::shared_ptr<vorn::NeckAction>(),
                           std::shared_ptr<vorn::ViewAction> view = std::shared_ptr<vorn::ViewAction>());

    bool finished(const vorn::PlayerAgent* agent) override;
    bool execute(vorn::PlayerAgent* agent) override;

    const vorn::Vector2D& targetPoint() const { return M_target_point; }
    int turnStep() const { return M_turn_step; }
    int dashStep() const { return M_dash_step; }

private:
    void clear()
    {
        M_turn_step = 0;
        M_dash_step = 0;
    }

    bool checkOpponent(const vorn::WorldModel& wm);
    bool doTurn(vorn::PlayerAgent* agent);
    bool doDash(vorn::PlayerAgent* agent);
};

#endif
