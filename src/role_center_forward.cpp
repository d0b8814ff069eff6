/*
 * Plays the centre forward. The role registers itself by NAME so it can be built by name. Each
 * cycle it kicks when the ball is ours and otherwise runs the basic move.
 */
#include <src/role_center_forward.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleCenterForward::NAME("CenterForward");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleCenterForward::create, RoleCenterForward::NAME);
}

SoccerRole::Ptr RoleCenterForward::create()
{
    return std::make_shared<RoleCenterForward>();
}

bool RoleCenterForward::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleCenterForward::doKick(vorn::PlayerAgent* agent)
{
    // The basic offensive kick is tried first. The chain action, and after it a second basic kick,
    // run only when that first kick reports that it did nothing.
    if (Bhv_BasicOffensiveKick().execute(agent)) {
        return;
    }
    if (do_chain_action(agent, "RoleCenterForward")) {
        return;
    }
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleCenterForward::doMove(vorn::PlayerAgent* agent)
{
    Bhv_BasicMove().execute(agent);
}
