/*
 * Plays the centre back. The role registers its factory under NAME during static initialisation,
 * so it can be built by name. Each cycle it kicks when the ball is ours and otherwise moves: near
 * our goal it uses the danger-area move, and elsewhere it uses the basic move.
 */
#include <src/role_center_back.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>
#include <src/role_center_back_move.h>
#include <src/strategy.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleCenterBack::NAME("CenterBack");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleCenterBack::create, RoleCenterBack::NAME);
}

SoccerRole::Ptr RoleCenterBack::create()
{
    return std::make_shared<RoleCenterBack>();
}

bool RoleCenterBack::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleCenterBack::doKick(vorn::PlayerAgent* agent)
{
    // The chain action is tried first and gets the role name; the basic offensive kick runs only
    // when the chain action reports that it did nothing.
    if (do_chain_action(agent, "RoleCenterBack")) {
        return;
    }
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleCenterBack::doMove(vorn::PlayerAgent* agent)
{
    const Strategy::BallArea area = Strategy::get_ball_area(agent->world().ball().pos());
    // Only the Stopper and Danger ball areas use the centre-back danger-area move; every other
    // area falls back to the basic move.
    if (area == Strategy::Stopper || area == Strategy::Danger) {
        rolecenterbackmove().doDangerAreaMove(agent);
    } else {
        Bhv_BasicMove().execute(agent);
    }
}
