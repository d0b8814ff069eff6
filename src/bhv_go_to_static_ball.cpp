/*
 * Brings the player to the resting ball for a kick in M_kick_angle. It first goes round to a point
 * 2 m behind the ball on the kick line, then turns to the ball and creeps in, until the ball lies
 * in the kick direction within touching distance.
 */
#include <src/bhv_go_to_static_ball.h>

#include <src/bhv_set_play.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_turn_to_ball.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

bool Bhv_GoToStaticBall::execute(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const double player_size = wm.self().playerType().playerSize();

    const double angle_diff = (wm.ball().angleFromSelf() - M_kick_angle).abs();
    // Ready means the ball is within 15 degrees of the kick direction and at most 0.08 m beyond
    // touching distance; at exactly 15 degrees the turn or dash below runs instead.
    if (angle_diff < 15.0
        && wm.ball().distFromSelf() < player_size + SP.ballSize() + 0.08) {
        dlog.addText(Logger::TEAM, "bhv_go_to_static_ball: ready");
        return false;
    }

    // Example: kick angle 0 and the ball at (10, 5) give (8, 5).
    const Vector2D sub_target
        = wm.ball().pos() + Vector2D::polar2vector(2.0, M_kick_angle + 180.0);

    double dash_power = 0.0;
    double dash_speed = -1.0;
    if (wm.ball().distFromSelf() > 2.0) {
        dash_power = Bhv_SetPlay::get_set_play_dash_power(agent);
    } else {
        // Within 2 m the dash only keeps a speed equal to the player's size, so the last steps are
        // slow.
        dash_speed = player_size;
        dash_power = wm.self().playerType().getDashPowerToKeepSpeed(dash_speed, wm.self().effort());
    }

    if (angle_diff > 15.0) {
        dlog.addText(Logger::TEAM, "bhv_go_to_static_ball: go to sub-target (%.2f %.2f)",
                     sub_target.x, sub_target.y);
        vorn::Body_GoToPoint2010(sub_target, 0.1, dash_power, dash_speed, 100, true, 15.0)
            .execute(agent);
    } else if ((wm.ball().angleFromSelf() - wm.self().body()).abs() > 1.5) {
        dlog.addText(Logger::TEAM, "bhv_go_to_static_ball: turn to ball");
        vorn::Body_TurnToBall(1).execute(agent);
    } else {
        dlog.addText(Logger::TEAM, "bhv_go_to_static_ball: dash to ball");
        agent->doDash(dash_power, vorn::AngleDeg(0.0));
    }
    agent->setNeckAction(new vorn::Neck_ScanField());
    return true;
}
