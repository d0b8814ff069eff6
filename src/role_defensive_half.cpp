/*
 * Plays the defensive midfielder, registered by NAME so it can be built by name. When the ball is
 * ours it tries the chain action and falls back to the basic offensive kick; when it is not, it
 * always runs the basic move.
 */
#include <src/role_defensive_half.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleDefensiveHalf::NAME("DefensiveHalf");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleDefensiveHalf::create, RoleDefensiveHalf::NAME);
}

SoccerRole::Ptr RoleDefensiveHalf::create()
{
    return std::make_shared<RoleDefensiveHalf>();
}

bool RoleDefensiveHalf::execute(vorn::PlayerAgent* agent)
{
    // is_ball_ours alone picks the branch, and true is returned either way.
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleDefensiveHalf::doKick(vorn::PlayerAgent* agent)
{
    if (do_chain_action(agent, "RoleDefensiveHalf")) {
        return;
    }
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleDefensiveHalf::doMove(vorn::PlayerAgent* agent)
{
    Bhv_BasicMove().execute(agent);
}
