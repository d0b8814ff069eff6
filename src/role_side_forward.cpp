/*
 * Runs the side forward role. With the ball ours it tries the basic offensive kick, then the chain
 * action, then the basic kick again; otherwise it plays the basic move.
 */
#include <src/role_side_forward.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleSideForward::NAME("SideForward");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleSideForward::create, RoleSideForward::NAME);
}

SoccerRole::Ptr RoleSideForward::create()
{
    return std::make_shared<RoleSideForward>();
}

bool RoleSideForward::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleSideForward::doKick(vorn::PlayerAgent* agent)
{
    // A kick that reports success ends the turn before the chain is tried.
    if (Bhv_BasicOffensiveKick().execute(agent)) {
        return;
    }
    if (do_chain_action(agent, "RoleSideForward")) {
        return;
    }
    // This is reached only after both the first basic kick and the chain report nothing done.
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleSideForward::doMove(vorn::PlayerAgent* agent)
{
    Bhv_BasicMove().execute(agent);
}
