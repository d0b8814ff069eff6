// Clearing the ball along the freest course.

#include <vorn/action/body_clear_ball2009.h>

#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/player/abs_angle_diff_player_evaluator.h>
#include <vorn/player/abstract_player_object.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/dist_from_pos_player_evaluator.h>
#include <vorn/player/opponent_or_unknown_player_predicate.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/update_stamp.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// The opponents and players of unknown side that can block a clear.
AbstractPlayerCont blockers(const WorldModel& wm)
{
    return wm.getPlayerCont(new OpponentOrUnknownPlayerPredicate(wm.ourSide()));
}

/// The free angle of direction angle among the blockers (see get_free_angle).
double free_angle(const WorldModel& wm, const AbstractPlayerCont& players, const AngleDeg& angle)
{
    // The smallest angular gap, seen from the ball, between the direction and any blocker, capped
    // at 360 degrees.
    const double min_diff = AbstractPlayerObject::get_minimum_evaluation(
        players, new AbsAngleDiffPlayerEvaluator(wm.ball().pos(), angle));
    return std::min(min_diff, 360.0);
}

/// get_clear_course_recursive with the blockers gathered once for the whole search.
AngleDeg clear_course(const WorldModel& wm, const AbstractPlayerCont& players,
                      const double& min_free_angle, const int depth)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball_pos = wm.ball().pos();
    const Vector2D& self_pos = wm.self().pos();
    // A ball at y = 0 counts as the negative side.
    const double side = ball_pos.y > 0.0 ? 1.0 : -1.0;

    // Points near the touch line on the ball's side, far ahead first.
    for (const double dx : { 50.0, 40.0, 30.0, 20.0 }) {
        const Vector2D point(self_pos.x + dx, side * (SP.pitchHalfWidth() - 2.0));
        const AngleDeg dir = (point - ball_pos).th();
        if (free_angle(wm, players, dir) >= min_free_angle) {
            return dir;
        }
    }

    // Fixed directions: outwards from 30 to 75 degrees, then inwards from 30 to -30.
    for (int a = 30; a <= 75; ++a) {
        const AngleDeg dir(side * a);
        if (free_angle(wm, players, dir) >= min_free_angle) {
            return dir;
        }
    }
    for (int a = 30; a >= -30; --a) {
        const AngleDeg dir(side * a);
        if (free_angle(wm, players, dir) >= min_free_angle) {
            return dir;
        }
    }

    // Each level relaxes the required free angle to 70%: from 25 with depth 4, the thresholds run
    // 25, 17.5, 12.25, 8.575 and about 6.0.
    if (depth >= 1) {
        return clear_course(wm, players, min_free_angle * 0.7, depth - 1);
    }

    // Fallback: the direction away from the point (-pitchHalfLength, 0), kept only if 30 m along
    // it stays inside the touch lines. Else a 3-degree direction, towards the ball's side when the
    // player's |y| is at most 25 and away from it otherwise.
    const AngleDeg dir = (ball_pos - Vector2D(-SP.pitchHalfLength(), 0.0)).th();
    if (std::fabs(ball_pos.y + 30.0 * dir.sin()) < SP.pitchHalfWidth()) {
        return dir;
    }
    return AngleDeg(std::fabs(self_pos.y) <= 25.0 ? side * 3.0 : side * -3.0);
}

}  // namespace

double
Body_ClearBall2009::get_free_angle(const WorldModel& wm, const AngleDeg& angle)
{
    return free_angle(wm, blockers(wm), angle);
}

AngleDeg
Body_ClearBall2009::get_clear_course_recursive(const WorldModel& wm,
                                               const double& min_free_angle, const int depth)
{
    return clear_course(wm, blockers(wm), min_free_angle, depth);
}

AngleDeg
Body_ClearBall2009::get_clear_course(const WorldModel& wm)
{
    // Cached per world-model update stamp and shared by every caller in the process.
    static UpdateStamp s_update_stamp;
    static AngleDeg s_last_angle(0.0);

    if (s_update_stamp != UpdateStamp(wm)) {
        s_update_stamp = UpdateStamp(wm);
        s_last_angle = get_clear_course_recursive(wm, 25.0, 4);
    }
    return s_last_angle;
}

bool
Body_ClearBall2009::execute(PlayerAgent* agent)
{
    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    const Vector2D& ball_pos = wm.ball().pos();

    // A kickable opponent forces an immediate one-kick clear 10 m along +x at full speed, skipping
    // the course search.
    if (wm.existKickableOpponent()) {
        agent->debugClient().addMessage("ClearEnforce");
        dlog.addText(Logger::CLEAR, "body_clear_ball2009 (execute) exist kickable opponent");
        return Body_KickOneStep(ball_pos + Vector2D(10.0, 0.0), SP.ballSpeedMax(), false)
            .execute(agent);
    }

    const AngleDeg clear_angle = get_clear_course(wm);
    const Vector2D target = ball_pos + Vector2D::polar2vector(30.0, clear_angle);
    agent->debugClient().addLine(ball_pos, target);

    const double nearest_dist = AbstractPlayerObject::get_minimum_evaluation(
        blockers(wm), new DistFromPosPlayerEvaluator(ball_pos));

    // Two kicks are allowed only in play-on with every blocker at least 1.5 m from the ball. The
    // minimum speed is 85% of the maximum but at least 2.5; e.g. a maximum of 3.0 gives 2.55.
    if (wm.gameMode().type() == GameMode::PlayOn && nearest_dist >= 1.5) {
        agent->debugClient().addMessage("ClearS");
        dlog.addText(Logger::CLEAR, "body_clear_ball2009 (execute) Clear smart kick. target=(%.1f %.1f)",
                     target.x, target.y);
        return Body_SmartKick(target, SP.ballSpeedMax(), std::max(SP.ballSpeedMax() * 0.85, 2.5), 2)
            .execute(agent);
    }

    agent->debugClient().addMessage("Clear1");
    dlog.addText(Logger::CLEAR, "body_clear_ball2009 (execute) Clear 1 step kick. target=(%.1f %.1f)",
                 target.x, target.y);
    // Otherwise a single kick at full speed towards the 30 m target, returning the kick's answer.
    return Body_KickOneStep(target, SP.ballSpeedMax(), false).execute(agent);
}

}  // namespace vorn
