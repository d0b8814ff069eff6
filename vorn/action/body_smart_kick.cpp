/*
 * Runs the multi-kick action: it checks kickability, stops the ball when its velocity is unknown,
 * then asks the kick table to plan a sequence towards the target. The first planned ball position
 * becomes a kick command. When no usable position comes back, it holds the ball towards the target
 * instead. M_sequence is refilled on each call, so sequence() reports the latest plan.
 */
#include <vorn/action/body_smart_kick.h>

#include <vorn/action/body_hold_ball2008.h>
#include <vorn/action/body_stop_ball.h>
#include <vorn/action/internal/not_kickable.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <algorithm>

namespace vorn {

bool Body_SmartKick::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::KICK, "body_smart_kick: Body_SmartKick");

    const WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        VORN_PRINT_NOT_KICKABLE();
        dlog.addText(Logger::ACTION, "body_smart_kick: not kickable");
        return false;
    }

    if (!wm.ball().velValid()) {
        dlog.addText(Logger::KICK, "body_smart_kick: unknown ball velocity. stop the ball");
        return Body_StopBall().execute(agent);
    }

    // Clamps the inputs before simulating: the speed is capped at the server's ball speed limit,
    // the threshold is at least 0, and at least one kick is planned (max_step 0 becomes 1).
    const double first_speed = std::min(M_first_speed, ServerParam::i().ballSpeedMax());
    const double first_speed_thr = std::max(M_first_speed_thr, 0.0);
    const int max_step = std::max(M_max_step, 1);

    // Reset first, so a failed simulate() cannot leave the previous call's plan behind.
    M_sequence = KickTable::Sequence();
    const bool ok = KickTable::instance().simulate(wm, M_target_point, first_speed,
                                                   first_speed_thr, max_step, M_sequence);

    // Without any candidate the sequence holds no position to kick to: hold the ball.
    if ((ok || M_sequence.speed_ >= first_speed_thr) && !M_sequence.pos_list_.empty()) {
        const int kicks = static_cast<int>(M_sequence.pos_list_.size());
        agent->debugClient().addMessage("SmartKick%d", kicks);
        dlog.addText(Logger::KICK,
                     "body_smart_kick: target=(%.2f %.2f) speed=%.3f thr=%.3f steps=%d"
                     " reached=%.3f power=%.1f kicks=%d",
                     M_target_point.x, M_target_point.y, first_speed, first_speed_thr, max_step,
                     M_sequence.speed_, M_sequence.power_, kicks);

        // The first planned position minus where the ball drifts on its own (pos + vel) is the
        // acceleration the kick must add. Its length over the kick rate is the power, and its
        // angle is made relative to the body.
        const Vector2D accel = M_sequence.pos_list_.front() - wm.ball().pos() - wm.ball().vel();
        const double power = accel.r() / wm.self().kickRate();
        agent->doKick(power, accel.th() - wm.self().body());
        return true;
    }

    agent->debugClient().addMessage("SmartKick.Hold");
    dlog.addText(Logger::KICK,
                 "body_smart_kick: failed. target=(%.2f %.2f) speed=%.3f thr=%.3f reached=%.3f."
                 " hold the ball",
                 M_target_point.x, M_target_point.y, first_speed, first_speed_thr,
                 M_sequence.speed_);
    // The hold's result is ignored; returning false tells the caller no planned kick was made.
    Body_HoldBall2008(false, M_target_point, M_target_point).execute(agent);
    return false;
}

}  // namespace vorn
