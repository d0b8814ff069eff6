/*
 * Runs the side half role. With the ball ours it tries the chain action and falls back to the
 * basic offensive kick; otherwise it plays the basic move.
 */
#include <src/role_side_half.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleSideHalf::NAME("SideHalf");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleSideHalf::create, RoleSideHalf::NAME);
}

SoccerRole::Ptr RoleSideHalf::create()
{
    return std::make_shared<RoleSideHalf>();
}

bool RoleSideHalf::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleSideHalf::doKick(vorn::PlayerAgent* agent)
{
    // The chain gets the first chance, and the basic kick runs only on its failure.
    if (do_chain_action(agent, "RoleSideHalf")) {
        return;
    }
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleSideHalf::doMove(vorn::PlayerAgent* agent)
{
    Bhv_BasicMove().execute(agent);
}
