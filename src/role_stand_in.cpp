/*
 * Creates this role and hands every execute call to stand_in::play_on.
 */
#include <src/role_stand_in.h>

#include <src/bhv_stand_in.h>

SoccerRole::Ptr RoleStandIn::create()
{
    return std::make_shared<RoleStandIn>();
}

bool RoleStandIn::execute(vorn::PlayerAgent* agent)
{
    return stand_in::play_on(agent);
}
