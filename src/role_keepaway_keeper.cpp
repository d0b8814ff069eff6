/*
 * Runs the keepaway keeper role. When the ball is ours it plays the chain action. Otherwise it
 * goes after the ball or back to its Strategy home position, then sets the neck action.
 */
#include <src/role_keepaway_keeper.h>

#include <src/strategy.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/factory.h>

const std::string RoleKeepawayKeeper::NAME("KeepawayKeeper");

namespace {
// Registering at static initialisation lets the role factory create this role from NAME.
const rcss::RegHolder s_role_reg
    = SoccerRole::creators().autoReg(&RoleKeepawayKeeper::create, RoleKeepawayKeeper::NAME);
}

SoccerRole::Ptr RoleKeepawayKeeper::create()
{
    return std::make_shared<RoleKeepawayKeeper>();
}

bool RoleKeepawayKeeper::execute(vorn::PlayerAgent* agent)
{
    if (is_ball_ours(agent->world())) {
        doKick(agent);
    } else {
        doMove(agent);
    }
    return true;
}

void RoleKeepawayKeeper::doKick(vorn::PlayerAgent* agent)
{
    do_chain_action(agent, "RoleKeepawayKeeper");
}

void RoleKeepawayKeeper::doMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const vorn::InterceptTable& table = wm.interceptTable();

    // The player chases only when no teammate can kick and it is at most one cycle slower than the
    // fastest teammate. For example, teammate 3 and self 4 gives 4 >= 4, so it chases; teammate 2
    // and self 4 gives 3 < 4, so it goes home.
    if (!wm.existKickableTeammate()
        && table.teammateReachCycle() + 1 >= table.selfReachCycle()) {
        vorn::Body_Intercept2009(true, vorn::Vector2D(0.0, 0.0)).execute(agent);
    } else {
        const vorn::Vector2D home = Strategy::i().getPosition(wm.self().unum());
        if (!vorn::Body_GoToPoint2010(home, 0.5, vorn::ServerParam::i().maxDashPower(), -1.0,
                                      100, true, 15.0)
                 .execute(agent)) {
            // When the run to home reports failure, the body turns to the ball instead.
            vorn::Body_TurnToBall(1).execute(agent);
        }
    }
    agent->setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
}
