/*
 * Holds the shared behaviour of the role base. This includes the default play-on-only acceptance,
 * a function-local registry of role creators looked up by name, and helpers that roles call to
 * test ball ownership and to run the planner's chosen chain.
 */
#include <src/soccer_role.h>

#include <src/chain_action/bhv_chain_action.h>

#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

bool SoccerRole::acceptExecution(const vorn::WorldModel& world)
{
    return world.gameMode().type() == vorn::GameMode::PlayOn;
}

SoccerRole::Creators& SoccerRole::creators()
{
    static Creators s_creators;
    return s_creators;
}

SoccerRole::Ptr SoccerRole::create(const std::string& name)
{
    Creator creator;
    // A missing name and a registered but empty creator both give an empty pointer.
    if (!creators().getCreator(creator, name) || !creator) {
        return Ptr();
    }
    return creator();
}

bool SoccerRole::is_ball_ours(const vorn::WorldModel& world)
{
    if (!world.self().isKickable()) {
        return false;
    }
    // Only the first teammate of teammatesFromBall is compared. Example: we are kickable at 0.6
    // and a kickable teammate is at 0.4, so the ball is the teammate's; equal distances keep it
    // ours.
    if (world.existKickableTeammate() && !world.teammatesFromBall().empty()
        && world.teammatesFromBall().front()->distFromBall() < world.ball().distFromSelf()) {
        return false;
    }
    return true;
}

bool SoccerRole::do_chain_action(vorn::PlayerAgent* agent, const char* role)
{
    const bool acted = Bhv_ChainAction().execute(agent);
    if (acted) {
        vorn::dlog.addText(vorn::Logger::TEAM, "%s (execute) do chain action", role);
        agent->debugClient().addMessage("ChainAction");
    }
    return acted;
}
