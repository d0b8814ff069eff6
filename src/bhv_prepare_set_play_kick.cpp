/*
 * Walks the kicker to the resting ball through Bhv_GoToStaticBall, then holds it there for
 * M_wait_cycle cycles, then returns false so the caller kicks. The countdown lives in one counter
 * shared by every instance. While waiting, the player turns to the ball, or turns by the visible
 * angle at a kick-off, and scans with its neck.
 */
#include <src/bhv_prepare_set_play_kick.h>

#include <src/bhv_go_to_static_ball.h>

#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

using vorn::Logger;
using vorn::dlog;

namespace {

// remaining wait, shared by every instance; -1 while no wait is under way
int s_rest_wait_cycle = -1;

}  // namespace

void Bhv_PrepareSetPlayKick::resetSharedState()
{
    s_rest_wait_cycle = -1;
}

bool Bhv_PrepareSetPlayKick::execute(vorn::PlayerAgent* agent)
{

    if (Bhv_GoToStaticBall(M_kick_angle).execute(agent)) {
        return true;
    }

    const vorn::WorldModel& wm = agent->world();
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    if (s_rest_wait_cycle < 0) {
        s_rest_wait_cycle = M_wait_cycle;
    }
    // A finished count is set back to 1 while stamina is below 90 % or there is no fresh sight, so
    // the wait grows one cycle at a time until both hold.
    if (s_rest_wait_cycle == 0
        && (wm.self().stamina() < SP.staminaMax() * 0.9 || !(wm.seeTime() == wm.time()))) {
        s_rest_wait_cycle = 1;
    }
    if (s_rest_wait_cycle > 0) {
        if (wm.gameMode().type() == vorn::GameMode::KickOff_) {
            agent->doTurn(vorn::AngleDeg(SP.visibleAngle()));
        } else {
            vorn::Body_TurnToBall(1).execute(agent);
        }
        agent->setNeckAction(new vorn::Neck_ScanField());
        --s_rest_wait_cycle;
        dlog.addText(Logger::TEAM, "bhv_prepare_set_play_kick: wait. rest cycles=%d",
                     s_rest_wait_cycle);
        return true;
    }
    // Back to -1 so that the next set play starts a full wait; with M_wait_cycle 3 the player
    // waits three cycles and kicks on the fourth call.
    s_rest_wait_cycle = -1;
    return false;
}
