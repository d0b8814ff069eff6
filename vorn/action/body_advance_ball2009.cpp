// Advancing the ball into the widest gap.

#include <vorn/action/body_advance_ball2009.h>

#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/action/internal/not_kickable.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/debug_client.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>

#include <algorithm>
#include <cmath>

namespace vorn {

// Shared by all instances: the direction is searched again only when the world model's update
// stamp changes.
UpdateStamp Body_AdvanceBall2009::S_last_calc_stamp;
AngleDeg Body_AdvanceBall2009::S_cached_best_angle(0.0);

double
Body_AdvanceBall2009::calc_score(const WorldModel& wm, const Line2D& course_line,
                                 const AngleDeg& left_angle, const AngleDeg& right_angle)
{
    const Vector2D& self_pos = wm.self().pos();
    // Starts at 1000 and is multiplied down by each blocking opponent; an opponent within 1.2 m of
    // the line drives the score to 0.
    double score = 1000.0;
    for (const PlayerObject* opp : wm.opponentsFromSelf()) {
        // Opponents more than 40 m from the ball, or outside the 60-degree cone around the course,
        // leave the score unchanged.
        if (opp->distFromBall() > 40.0) continue;
        if (!opp->angleFromSelf().isWithin(left_angle, right_angle)) continue;

        const Vector2D projection = course_line.projection(opp->pos());
        // Clearance over the distance along the course: an opponent 3.2 m off the line and 10 m
        // ahead multiplies the score by 0.2.
        score *= std::max(0.0, course_line.dist(opp->pos()) - 1.2) / self_pos.dist(projection);
    }
    return score;
}

AngleDeg
Body_AdvanceBall2009::get_best_advance_angle(const WorldModel& wm, const AngleDeg& lower,
                                             const AngleDeg& upper)
{
    const Vector2D& self_pos = wm.self().pos();
    const double range = (upper - lower).degree();
    // Rounded half to even (the default rounding mode).
    const int divs = clamp_to_int(std::nearbyint(range * 0.125), -1000, 1000, 0);
    const double step = divs > 0 ? range / divs : 0.0;

    AngleDeg best_angle(0.0);
    // A score of 0 never replaces the default, so a fan with every course blocked yields 0
    // degrees.
    double best_score = 0.0;
    for (int i = 0; i <= divs; ++i) {
        const AngleDeg angle = lower + step * i;
        const Line2D course_line(self_pos, angle);

        double score = calc_score(wm, course_line, angle - 30.0, angle + 30.0);
        // Directions not looked at for more than three cycles lose 5% per extra cycle; a dirCount
        // of 5 multiplies by 0.95 squared, about 0.90.
        score *= std::pow(0.95, std::max(0, wm.dirCount(angle) - 3));

        dlog.addText(Logger::CLEAR, "body_advance_ball2009: get_best_angle. search_angle=%.0f, score=%f",
                     angle.degree(), score);
        if (score > best_score) {
            best_score = score;
            best_angle = angle;
        }
    }
    return best_angle;
}

AngleDeg
Body_AdvanceBall2009::getBestAngle(const PlayerAgent* agent)
{
    return getBestAngle(agent->world());
}

AngleDeg
Body_AdvanceBall2009::getBestAngle(const WorldModel& wm)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball_pos = wm.ball().pos();

    // A fan point on the circle of 30 m around the ball at the given y, or x = 0 when the
    // circle does not reach that y.
    const auto fan_point = [&ball_pos](const double y) {
        // x on the 30 m circle, capped at 50; e.g. ball at (10, 0) and y = -24 give dy = -24 and x
        // = 10 + 18 = 28.
        const double dy = y - ball_pos.y;
        const double x = std::fabs(dy) < 30.0
                             ? std::min(50.0, ball_pos.x + std::sqrt(900.0 - dy * dy))
                             : 0.0;
        return Vector2D(x, y);
    };
    const Vector2D left_point = fan_point(3.0 - SP.pitchHalfWidth());
    const Vector2D right_point = fan_point(SP.pitchHalfWidth() - 5.0);

    // The fan is clipped to -65..65 degrees from the ball.
    const AngleDeg lower_angle(std::max(-65.0, (left_point - ball_pos).th().degree()));
    const AngleDeg upper_angle(std::min(65.0, (right_point - ball_pos).th().degree()));

    // An inverted fan yields straight ahead rather than an empty search.
    if (lower_angle.degree() > upper_angle.degree()) {
        dlog.addText(Logger::CLEAR,
                     "body_advance_ball2009: getBestAngle. angle_error. lower=%.1f, uppser=%.1f",
                     lower_angle.degree(), upper_angle.degree());
        return AngleDeg(0.0);
    }

    dlog.addText(Logger::CLEAR,
                 "body_advance_ball2009: getBestAngle. left(%.1f %.1f)lower_angle=%.1f "
                 "right(%.1f %.1f)upper_angle=%.1f",
                 left_point.x, left_point.y, lower_angle.degree(), right_point.x, right_point.y,
                 upper_angle.degree());

    return get_best_advance_angle(wm, lower_angle, upper_angle);
}

bool
Body_AdvanceBall2009::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "body_advance_ball2009: Body_AdvanceBall");

    const ServerParam& SP = ServerParam::i();
    const WorldModel& wm = agent->world();
    if (!wm.self().isKickable()) {
        action_internal::print_not_kickable("body_advance_ball2009", __LINE__);
        dlog.addText(Logger::ACTION, "body_advance_ball2009: Body_AdvanceBall. not kickable");
        return false;
    }

    // Searches once per world-model update; later calls in the same state reuse the cached
    // direction.
    if (S_last_calc_stamp != UpdateStamp(wm)) {
        dlog.addText(Logger::CLEAR, "body_advance_ball2009: update");
        S_cached_best_angle = getBestAngle(agent);
        S_last_calc_stamp = UpdateStamp(wm);
    }

    // The target lies 30 m from the player, not from the ball.
    const Vector2D target = wm.self().pos() + Vector2D::polar2vector(30.0, S_cached_best_angle);
    dlog.addText(Logger::CLEAR, "body_advance_ball2009: target_angle=%.1f",
                 S_cached_best_angle.degree());
    agent->debugClient().setTarget(target);
    agent->debugClient().addLine(wm.ball().pos(), target);

    // In play-on, one kick is used only when it can exceed a speed of 2.1. Otherwise up to three
    // kicks are used, accepting 90% of the maximum ball speed. Other play modes always kick once.
    if (wm.gameMode().type() == GameMode::PlayOn) {
        const Vector2D one_kick_max_vel = Body_KickOneStep::get_max_possible_vel(
            (target - wm.ball().pos()).th(), wm.self().kickRate(), wm.ball().vel());
        if (one_kick_max_vel.r() > 2.1) {
            Body_KickOneStep(target, SP.ballSpeedMax(), false).execute(agent);
            agent->debugClient().addMessage("Advance1K");
        } else {
            agent->debugClient().addMessage("Advance3K");
            Body_SmartKick(target, SP.ballSpeedMax(), SP.ballSpeedMax() * 0.9, 3).execute(agent);
        }
    } else {
        agent->debugClient().addMessage("Advance");
        Body_KickOneStep(target, SP.ballSpeedMax(), false).execute(agent);
    }
    // True even when the registered kick failed.
    return true;
}

}  // namespace vorn
