#include <src/role_sample.h>

#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>
#include <src/strategy.h>

#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleSample::NAME("Sample");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleSample::create, RoleSample::NAME);
}

SoccerRole::Ptr RoleSample::create()
{
    return std::make_shared<RoleSample>();
}

bool RoleSample::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleSample::doKick(vorn::PlayerAgent* agent)
{
    // The area is only logged: the kick is the same everywhere.
    Strategy::get_ball_area(agent->world().ball().pos());
    Bhv_BasicOffensiveKick().execute(agent);
}

void RoleSample::doMove(vorn::PlayerAgent* agent)
{
    // The area is only logged: the move is the same everywhere.
    Strategy::get_ball_area(agent->world());
    Bhv_BasicMove().execute(agent);
}
