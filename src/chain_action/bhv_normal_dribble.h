#ifndef VORN_SRC_CHAIN_ACTION_BHV_NORMAL_DRIBBLE_H
#define VORN_SRC_CHAIN_ACTION_BHV_NORMAL_DRIBBLE_H

// Carries out a planned dribble or self pass: sends its first command now (the kick, or a turn
// or dash when the plan has no kick) and leaves the remaining turns and dashes with the agent
// as an IntentionNormalDribble.

#include <src/chain_action/cooperative_action.h>

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/soccer_behavior.h>

#include <memory>

namespace vorn {
class NeckAction;
class ViewAction;
}  // namespace vorn

class Bhv_NormalDribble : public vorn::SoccerBehavior {
private:
    vorn::Vector2D M_target_point;
    double M_first_ball_speed;
    double M_first_turn_moment;
    double M_first_dash_power;
    vorn::AngleDeg M_first_dash_angle;
    int M_duration_step;
    int M_kick_count;
    int M_turn_count;
    int M_dash_count;
    std::shared_ptr<vorn::NeckAction> M_neck_action;
    std::shared_ptr<vorn::ViewAction> M_view_action;

public:
    Bhv_NormalDribble(const CooperativeAction& action,
                      std::shared_ptr<vorn::NeckAction> neck = std::shared_ptr<vorn::NeckAction>(),
                      std::shared_ptr<vorn::ViewAction> view = std::shared_ptr<vorn::ViewAction>());

    bool execute(vorn::PlayerAgent* agent) override;
};

#endif
