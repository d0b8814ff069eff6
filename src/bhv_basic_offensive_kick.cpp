/*
 * Decides at most one pass per call and returns false whenever it does not kick, so the caller can
 * try another action. The pass is refused in any of these cases: we stand beyond x = 32,
 * get_best_pass finds nothing, the pass point lies 5 m or more behind us, or any opponent is
 * within 3 m of that point. Even then it kicks only when the nearest opponent is under 3 m away
 * and more than 1.5 m ahead in x.
 */
#include <src/bhv_basic_offensive_kick.h>

#include <vorn/action/body_pass.h>
#include <vorn/action/neck_turn_to_low_conf_teammate.h>
#include <vorn/common/logger.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

using vorn::Logger;
using vorn::Vector2D;
using vorn::dlog;

bool Bhv_BasicOffensiveKick::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "Bhv_BasicOffensiveKick");

    const vorn::WorldModel& wm = agent->world();
    const vorn::PlayerPtrCont& opponents = wm.opponentsFromSelf();
    // The front of opponentsFromSelf is taken as the nearest opponent. The 1000.0 fallback makes
    // an empty list fail the 3 m pressure test.
    const vorn::PlayerObject* nearest_opp = opponents.empty() ? nullptr : opponents.front();
    const double nearest_opp_dist = nearest_opp ? nearest_opp->distFromSelf() : 1000.0;
    const Vector2D self_pos = wm.self().pos();

    if (self_pos.x > 32.0) {
        return false;
    }

    Vector2D pass_point;
    if (!vorn::Body_Pass::get_best_pass(wm, &pass_point, nullptr, nullptr)) {
        return false;
    }
    // Example: with self x = 10, a pass point at x = 5 is refused, while x = 5.1 passes this
    // check.
    if (pass_point.x <= self_pos.x - 5.0) {
        return false;
    }

    bool safe = true;
    for (const vorn::PlayerObject* opponent : opponents) {
        if (opponent->pos().dist(pass_point) < 3.0) {
            safe = false;
            break;
        }
    }

    if (nearest_opp_dist < 3.0 && nearest_opp && nearest_opp->pos().x > self_pos.x + 1.5
        && safe) {
        // pass_point only gates the decision and feeds the log. The kick itself is whatever
        // Body_Pass::execute does.
        if (vorn::Body_Pass().execute(agent)) {
            dlog.addText(Logger::TEAM, "Bhv_BasicOffensiveKick: pass to (%.1f %.1f)",
                         pass_point.x, pass_point.y);
            agent->debugClient().addMessage("OffKickPass(2)");
            agent->setNeckAction(new vorn::Neck_TurnToLowConfTeammate());
            return true;
        }
    }
    return false;
}
