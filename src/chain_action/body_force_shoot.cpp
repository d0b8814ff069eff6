/*
 * Shoots at the opponent goal whatever the chances. The library shoot behaviour goes first. When
 * it finds no course, the agent kicks at maximum ball speed towards the goal centre. If an
 * opponent can already kick the ball, a single kick is tried first; otherwise a smart kick of up
 * to three steps is tried, with a single kick as the last resort. execute reports success in every
 * case.
 */
#include <src/chain_action/body_force_shoot.h>

#include <vorn/action/bhv_shoot2008.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

namespace {
const char* const UNIT = "chain_action/body_force_shoot";
}

bool Body_ForceShoot::execute(vorn::PlayerAgent* agent)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();

    vorn::dlog.addText(vorn::Logger::ACTION, "%s: execute()", UNIT);
    agent->debugClient().addMessage("ForceShoot");

    if (vorn::Bhv_Shoot2008().execute(agent)) {
        vorn::dlog.addText(vorn::Logger::ACTION, "%s: ForceShoot -> Body_Shoot2008", UNIT);
        return true;
    }

    const vorn::Vector2D goal = SP.theirTeamGoalPos();
    vorn::dlog.addText(vorn::Logger::ACTION, "%s: no course, force kick", UNIT);
    agent->debugClient().setTarget(goal);

    // With a kickable opponent an immediate one-step kick is tried before any multi-kick plan; if
    // that kick fails, the code falls through to the smart kick below.
    if (agent->world().existKickableOpponent()
        && vorn::Body_KickOneStep(goal, SP.ballSpeedMax(), false).execute(agent)) {
        return true;
    }

    // Accepts 96% of maximum ball speed in up to three kicks; if none can be registered, one more
    // single kick is tried and its result is ignored.
    if (!vorn::Body_SmartKick(goal, SP.ballSpeedMax(), SP.ballSpeedMax() * 0.96, 3)
             .execute(agent)) {
        vorn::Body_KickOneStep(goal, SP.ballSpeedMax(), false).execute(agent);
    }
    return true;
}
