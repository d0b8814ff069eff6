/*
 * Runs the offensive half role. With the ball ours it tries the chain action and falls back to the
 * basic offensive kick; otherwise it plays the basic move.
 */
#include <src/role_offensive_half.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleOffensiveHalf::NAME("OffensiveHalf");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleOffensiveHalf::create, RoleOffensiveHalf::NAME);
}

SoccerRole::Ptr RoleOffensiveHalf::create()
{
    return std::make_shared<RoleOffensiveHalf>();
}

bool RoleOffensiveHalf::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleOffensiveHalf::doKick(vorn::PlayerAgent* agent)
{
    // The basic kick runs only when the chain action reports that it did nothing.
    if (do_chain_action(agent, "RoleOffensiveHalf")) {
        return;
    }
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleOffensiveHalf::doMove(vorn::PlayerAgent* agent)
{
    Bhv_BasicMove().execute(agent);
}
