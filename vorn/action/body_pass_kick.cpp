// The pass kick of vorn::Body_Pass.

#include <vorn/action/body_pass.h>

#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/action/internal/not_kickable.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_config.h>
#include <vorn/player/say_message.h>
#include <vorn/player/world_model.h>

#include <algorithm>

namespace vorn {

bool
Body_Pass::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "%s:%d: Body_Pass. execute()", "body_pass", __LINE__);

    const WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        action_internal::print_not_kickable("body_pass", __LINE__);
        dlog.addText(Logger::ACTION, "%s:%d:  not kickable", "body_pass", __LINE__);
        return false;
    }

    Vector2D target_point(0.0, 0.0);
    double first_speed = 0.0;
    int receiver = -1;
    // The best pass is cached per world-model update, so repeated calls in one cycle reuse it.
    if (!get_best_pass(wm, &target_point, &first_speed, &receiver)) {
        return false;
    }

    agent->debugClient().addMessage("pass");
    agent->debugClient().setTarget(target_point);

    const GameMode::Type mode = wm.gameMode().type();
    // Only play-on and goal kicks allow up to three kicks. Other modes allow one, and 0.96 of the
    // first speed is passed as the speed threshold.
    const bool multi_kick_mode = (mode == GameMode::PlayOn || mode == GameMode::GoalKick_);

    if (!Body_SmartKick(target_point, first_speed, first_speed * 0.96, multi_kick_mode ? 3 : 1)
             .execute(agent)) {
        if (multi_kick_mode) {
            dlog.addText(Logger::ACTION, "body_pass: execute() failed to pass kick.");
            return false;
        }
        // The fallback speed is capped by full power at the present kick rate. Its result is
        // ignored, and the pass still returns true and is announced.
        const double speed =
            std::min(first_speed, wm.self().kickRate() * ServerParam::i().maxPower());
        Body_KickOneStep(target_point, speed, false).execute(agent);
        dlog.addText(Logger::ACTION, "body_pass: execute() one step kick");
    }

    if (agent->config().useCommunication() && receiver != -1) {
        dlog.addText(Logger::ACTION, "body_pass: execute() set pass communication.");
        // Announce a point a little beyond the target, along the kick.
        Vector2D further = target_point - wm.self().pos();
        further.setLength(1.0);
        // The ball position and velocity are read from the effector's queue, so they reflect the
        // kick just registered.
        agent->addSayMessage(new PassMessage(receiver, target_point + further,
                                             agent->effector().queuedNextBallPos(),
                                             agent->effector().queuedNextBallVel()));
    }
    return true;
}

}  // namespace vorn
