/*
 * Runs the keepaway taker role. It clears the ball when the ball is at its own feet and intercepts
 * it otherwise; each branch sets a matching neck action.
 */
#include <src/role_keepaway_taker.h>


#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleKeepawayTaker::NAME("KeepawayTaker");

namespace {
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleKeepawayTaker::create, RoleKeepawayTaker::NAME);
}

SoccerRole::Ptr RoleKeepawayTaker::create()
{
    return std::make_shared<RoleKeepawayTaker>();
}

bool RoleKeepawayTaker::execute(vorn::PlayerAgent* agent)
{
    // This tests whether this player can kick, not whether the team has the ball as the other
    // roles do.
    if (agent->world().self().isKickable()) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleKeepawayTaker::doKick(vorn::PlayerAgent* agent)
{
    vorn::Body_ClearBall2009().execute(agent);
    agent->setNeckAction(new vorn::Neck_ScanField());
}

void RoleKeepawayTaker::doMove(vorn::PlayerAgent* agent)
{
    // An invalidated save-recovery point is passed here, where the keeper passes the origin.
    vorn::Body_Intercept2009(true, vorn::Vector2D::INVALIDATED).execute(agent);
    agent->setNeckAction(new vorn::Neck_TurnToBall());
}
