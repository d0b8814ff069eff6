/*
 * Runs the side back role. With the ball ours it plays the chain action, falling back to the basic
 * offensive kick. Without the ball it chooses a rolesidebackmove routine from the area Strategy
 * gives for the ball's position, passing its home position.
 */
#include <src/role_side_back.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>
#include <src/role_side_back_move.h>
#include <src/strategy.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleSideBack::NAME("SideBack");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleSideBack::create, RoleSideBack::NAME);
}

SoccerRole::Ptr RoleSideBack::create()
{
    return std::make_shared<RoleSideBack>();
}

bool RoleSideBack::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleSideBack::doKick(vorn::PlayerAgent* agent)
{
    if (do_chain_action(agent, "RoleSideBack")) {
        return;
    }
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleSideBack::doMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::Vector2D home = Strategy::i().getPosition(wm.self().unum());
    rolesidebackmove move;
    // The ball area picks the move. Stopper and Danger share the danger-area move.
    switch (Strategy::get_ball_area(wm.ball().pos())) {
    case Strategy::CrossBlock:
        move.doCrossBlockAreaMove(agent, home);
        break;
    case Strategy::DribbleBlock:
        move.doDribbleBlockAreaMove(agent, home);
        break;
    case Strategy::Stopper:
    case Strategy::Danger:
        move.doDangerAreaMove(agent, home);
        break;
    case Strategy::DefMidField:
        move.doDefMidAreaMove(agent, home);
        break;
    // Areas with no move of their own use the basic move.
    default:
        Bhv_BasicMove().execute(agent);
        break;
    }
}
