/*
 * Chooses one of three moves each cycle. Once the inertia end point is within the arrival
 * distance, it makes a zero turn or faces the ball. While the target and the ball's next position
 * lie within the neck's reach of each other, it goes forwards. Otherwise it turns its back to the
 * target and back-dashes. Each branch that goes on moving leaves the neck on the ball.
 */
#include <vorn/action/bhv_go_to_point_look_ball.h>

#include <vorn/action/bhv_body_neck_to_ball.h>
#include <vorn/action/bhv_neck_body_to_ball.h>
#include <vorn/action/body_back_dash.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

bool
Bhv_GoToPointLookBall::execute(PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const SelfObject& self = wm.self();
    const BallObject& ball = wm.ball();

    dlog.addText(Logger::ACTION, "bhv_go_to_point_look_ball: target=(%.2f %.2f) dist_thr=%.2f",
                 M_target_point.x, M_target_point.y, M_dist_thr);

    const Vector2D final_point = self.inertiaFinalPoint();
    // Compares squared distances to avoid a root; an invalid end point is never taken as arrival.
    if (final_point.isValid() && final_point.dist2(M_target_point) < M_dist_thr * M_dist_thr) {
        dlog.addText(Logger::ACTION, "bhv_go_to_point_look_ball: arrived");
        // A ball unseen for more than five cycles hands both turn and neck to the body-neck
        // behaviour instead of a zero turn.
        if (ball.posCount() > 5) {
            return Bhv_BodyNeckToBall().execute(agent);
        }
        agent->doTurn(0.0);
        agent->setNeckAction(new Neck_TurnToBall());
        return true;
    }

    const Vector2D self_next = self.pos() + self.vel();
    const Vector2D ball_next = ball.pos() + ball.vel();
    const AngleDeg ball_angle = (ball_next - self_next).th();
    const AngleDeg target_angle = (M_target_point - self_next).th();

    // Goes forwards only when the two directions differ by less than the neck's maximum angle less
    // 5 degrees; e.g. a maximum of 90 allows gaps up to 85.
    if ((target_angle - ball_angle).abs() < SP.maxNeckAngle() - 5.0) {
        dlog.addText(Logger::ACTION, "bhv_go_to_point_look_ball: forward");
        if (!Body_GoToPoint2010(M_target_point, M_dist_thr, M_dash_power, -1.0, 100, true, 15.0)
                 .execute(agent)) {
            // After a failed forward move the agent turns towards the ball with a 5-degree margin,
            // and the result is false.
            Bhv_NeckBodyToBall(5.0).execute(agent);
            return false;
        }
        agent->setNeckAction(new Neck_TurnToBall());
        return true;
    }

    const AngleDeg back_angle = (self_next - M_target_point).th();
    const AngleDeg turn = back_angle - self.body();
    const double reach = self.goalie() ? SP.catchableArea() : self.playerType().kickableArea();
    // The tolerance is the angle the catch or kick reach subtends at the target's distance, at
    // least 6 degrees; e.g. reach 1.0 at 5 m gives about 11.3 degrees.
    const double tolerance =
        std::max(6.0, std::fabs(AngleDeg::atan2_deg(reach, self_next.dist(M_target_point))));

    if (turn.abs() > tolerance) {
        dlog.addText(Logger::ACTION, "bhv_go_to_point_look_ball: back. turn to %.1f",
                     back_angle.degree());
        Body_TurnToAngle(back_angle).execute(agent);
    } else {
        // The goalie backs off at the full dash power; other players scale it by the back power
        // rate.
        const double power = self.goalie() ? M_dash_power : M_dash_power * M_back_power_rate;
        dlog.addText(Logger::ACTION, "bhv_go_to_point_look_ball: back. dash power=%.1f", power);
        Body_BackDash(power, true).execute(agent);
    }
    agent->setNeckAction(new Neck_TurnToBall());
    return true;
}

}  // namespace vorn
