/*
 * Holds the kicker after a set-play kick, turning its neck and body toward the ball each cycle
 * until an opponent can kick the ball or the ball leaves the kicker's kickable area.
 */
#include <src/intention_wait_after_set_play_kick.h>

#include <vorn/action/bhv_neck_body_to_ball.h>
#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

using vorn::Logger;
using vorn::dlog;

bool IntentionWaitAfterSetPlayKick::finished(const vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    // The opponent check comes first, so a contested ball ends the wait even while it is still
    // kickable.
    if (wm.existKickableOpponent()) {
        dlog.addText(Logger::TEAM, "intention_wait_after_set_play_kick: finished, opponent kickable");
        return true;
    }
    if (!wm.self().isKickable()) {
        dlog.addText(Logger::TEAM, "intention_wait_after_set_play_kick: finished, not kickable");
        return true;
    }
    return false;
}

bool IntentionWaitAfterSetPlayKick::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "intention_wait_after_set_play_kick: wait");
    agent->debugClient().addMessage("Intention:Wait");
    vorn::Bhv_NeckBodyToBall(5.0).execute(agent);
    return true;
}
