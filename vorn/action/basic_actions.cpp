// The body turns, the tackle to a point, the view-width and the arm actions.

#include <vorn/action/basic_actions.h>

#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <cmath>

namespace vorn {

bool
Body_TurnToAngle::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: Body_TurnToAngle");
    const SelfObject& self = agent->world().self();
    // Without a valid face direction there is no body angle to measure from, so a turn of 0 is
    // still sent and false is returned.
    if (!self.faceValid()) {
        agent->doTurn(AngleDeg(0.0));
        return false;
    }
    // The turn is the target minus the body direction: a target of 90 with the body at 30 gives
    // 60. True is returned whatever doTurn answers.
    agent->doTurn(M_angle - self.body());
    return true;
}

bool
Body_TurnToPoint::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: Body_TurnToPoint");
    const SelfObject& self = agent->world().self();
    if (!self.posValid()) {
        // With an unknown position it turns a fixed 60 degrees and returns doTurn's answer instead
        // of applying the angle test below.
        return agent->doTurn(AngleDeg(60.0));
    }
    // The angle is aimed from self.inertiaPoint(M_cycle) rather than from the current position.
    const Vector2D my_point = self.inertiaPoint(M_cycle);
    const AngleDeg rel_angle = (M_point - my_point).th() - self.body();
    agent->doTurn(rel_angle);
    // A turn under 1 degree is still sent but reported as false, so a relative angle of 0.4 gives
    // false.
    return rel_angle.abs() >= 1.0;
}

bool
Body_TurnToBall::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: Body_TurnToBall");
    const BallObject& ball = agent->world().ball();
    if (!ball.posValid()) {
        return false;
    }
    // This delegates with the ball's inertiaPoint(M_cycle); when the ball position is not valid,
    // nothing is sent and false is returned.
    return Body_TurnToPoint(ball.inertiaPoint(M_cycle), M_cycle).execute(agent);
}

bool
Body_TackleToPoint::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: Body_TackleToPoint");
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();

    if (wm.self().tackleProbability() < M_min_prob) {
        dlog.addText(Logger::ACTION,
                     "basic_actions: Body_TackleToPoint. failed. probability=%.3f < min=%.3f",
                     wm.self().tackleProbability(), M_min_prob);
        return false;
    }

    const AngleDeg target_angle = (M_point - wm.ball().pos()).th();
    const AngleDeg target_rel_angle = target_angle - wm.self().body();

    // Before version 12 the tackle argument is a power, and the target only chooses between a
    // forward tackle at full power within 90 degrees and a negative back-tackle power, which is
    // used only if the server allows one.
    if (agent->config().version() < 12.0) {
        if (target_rel_angle.abs() < 90.0) {
            dlog.addText(Logger::ACTION, "basic_actions: Body_TackleToPoint. foward tackle");
            return agent->doTackle(SP.maxTacklePower(), false);
        }
        if (SP.maxBackTacklePower() > 0.0) {
            dlog.addText(Logger::ACTION, "basic_actions: Body_TackleToPoint. backword tackle");
            return agent->doTackle(-SP.maxBackTacklePower(), false);
        }
        dlog.addText(Logger::ACTION,
                     "basic_actions: Body_TackleToPoint. failed. no backward tackle");
        return false;
    }

    const AngleDeg ball_rel_angle = wm.ball().rpos().th() - wm.self().body();
    // The power runs linearly from maxBackTacklePower at 180 degrees off the body to
    // maxTacklePower straight ahead, times tacklePowerRate. It is cut by up to half as the ball
    // lies further from the body direction: with max 100, back 0 and the target 90 degrees off,
    // the base is 50, and a ball at 180 degrees halves that.
    const double eff_power
        = (SP.maxBackTacklePower()
           + (SP.maxTacklePower() - SP.maxBackTacklePower())
                 * (1.0 - target_rel_angle.abs() / 180.0))
          * SP.tacklePowerRate() * (1.0 - 0.5 * ball_rel_angle.abs() / 180.0);
    // The predicted ball velocity is the current one plus the push along target_angle.
    const Vector2D vel = wm.ball().vel() + Vector2D::polar2vector(eff_power, target_angle);

    dlog.addText(Logger::ACTION,
                 "basic_actions: Body_TackleToPoint. target=(%.1f %.1f) angle_diff=%.1f"
                 " eff_power=%.3f vel=(%.2f %.2f)",
                 M_point.x, M_point.y, target_rel_angle.degree(), eff_power, vel.x, vel.y);

    // The tackle is refused when the resulting velocity points more than 90 degrees away from the
    // target or is slower than M_min_speed, as when a fast ball runs the opposite way.
    if ((vel.th() - target_angle).abs() > 90.0 || vel.r() < M_min_speed) {
        dlog.addText(Logger::ACTION,
                     "basic_actions: Body_TackleToPoint. failed. min_speed=%.2f"
                     " reached_speed=%.2f",
                     M_min_speed, vel.r());
        return false;
    }
    // From version 12 on, the argument is the direction relative to the body.
    return agent->doTackle(target_rel_angle.degree(), false);
}

bool
View_Wide::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: View_Wide");
    return agent->doChangeView(ViewWidth(ViewWidth::WIDE));
}

bool
View_Normal::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: View_Normal");
    return agent->doChangeView(ViewWidth(ViewWidth::NORMAL));
}

bool
View_ChangeWidth::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: View_ChangeWidthTo %d",
                 static_cast<int>(M_width.type()));
    return agent->doChangeView(M_width);
}

bool
Arm_Off::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: Arm_Off");
    // A positive armMovable() blocks the arm; only zero or less lets the command through.
    // Arm_PointToPoint below uses the same test.
    if (agent->world().self().armMovable() > 0) {
        dlog.addText(Logger::ACTION, "basic_actions: Arm_Off. arm is not movable.");
        return false;
    }
    return agent->doPointtoOff();
}

bool
Arm_PointToPoint::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::ACTION, "basic_actions: Arm_PointToPoint");
    if (agent->world().self().armMovable() > 0) {
        dlog.addText(Logger::ACTION, "basic_actions: Arm_PointToPoint. arm is not movable.");
        return false;
    }
    return agent->doPointto(M_point.x, M_point.y);
}

}  // namespace vorn
