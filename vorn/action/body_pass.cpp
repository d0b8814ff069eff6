// Pass scoring and the best pass of vorn::Body_Pass.

#include <vorn/action/body_pass.h>

#include <vorn/common/logger.h>
#include <vorn/geom/sector_2d.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

// These statics are shared by every Body_Pass in the process; a receiver of -1 means none was
// found.
UpdateStamp Body_Pass::S_last_calc_stamp;
bool Body_Pass::S_last_calc_valid = false;
Vector2D Body_Pass::S_last_calc_target(0.0, 0.0);
double Body_Pass::S_last_calc_speed = 0.0;
int Body_Pass::S_last_calc_receiver = -1;

void
Body_Pass::evaluate_routes(const WorldModel& wm)
{
    const Vector2D& self_pos = wm.self().pos();
    const double ball_y = wm.ball().pos().y;

    // Each factor is at most 1, so a score is at most 1000, or 1200 with the one-step bonus.
    for (PassRoute& route : S_cached_pass_route) {
        const Vector2D& point = route.receive_point_;

        double opp_dist = 100.0;
        wm.getOpponentNearestTo(point, 20, &opp_dist);
        // Opponents 30 m or farther from the point cost nothing; one at 10 m gives 0.99^20, about
        // 0.82.
        const double opp_rate = std::pow(0.99, std::max(0.0, 30.0 - opp_dist));

        // Points 30 m or more ahead of the player cost nothing; every metre less costs another
        // factor of 0.98.
        const double advance_rate = std::pow(0.98, std::max(0.0, 30.0 - (point.x - self_pos.x)));
        const double receiver_rate = std::pow(0.98, route.receiver_->posCount());

        int max_count = 0;
        // max_count is the worst look count within 20 degrees around the pass direction, and each
        // count costs a factor of 0.95.
        wm.dirRangeCount((point - self_pos).th(), 20.0, &max_count, nullptr, nullptr);
        const double view_rate = std::pow(0.95, max_count);

        // The lateral distance counts as at least 5, so this factor never exceeds 0.98^5, about
        // 0.90.
        const double width_rate = std::pow(0.98, std::max(5.0, std::fabs(point.y - ball_y)));

        // Opens towards the opponents' goal line.
        const Sector2D space(point, 0.0, 10.0, AngleDeg(-45.0), AngleDeg(45.0));
        const double space_rate = wm.existOpponentIn(space, 10, true) ? 0.95 : 1.0;

        route.score_ = 1000.0 * opp_rate * advance_rate * receiver_rate * view_rate * width_rate
                       * space_rate;
        if (route.one_step_kick_) {
            route.score_ *= 1.2;
        }
    }
}

bool
Body_Pass::get_best_pass(const WorldModel& wm, Vector2D* target_point, double* first_speed,
                         int* receiver)
{
    // A new search runs only when the world model's update stamp has changed since the last
    // search.
    const bool searched = (UpdateStamp(wm) != S_last_calc_stamp);
    if (searched) {
        S_last_calc_stamp = UpdateStamp(wm);
        // Clearing the valid flag first means that a search with no routes is remembered as no
        // pass for this stamp.
        S_last_calc_valid = false;

        create_routes(wm);

        if (!S_cached_pass_route.empty()) {
            // The first of the highest scores, so generation order breaks ties.
            const PassRoute& best = *std::max_element(
                S_cached_pass_route.begin(), S_cached_pass_route.end(), PassRouteScoreComp());
            S_last_calc_valid = true;
            S_last_calc_target = best.receive_point_;
            S_last_calc_speed = best.first_speed_;
            S_last_calc_receiver = best.receiver_->unum();
            dlog.addText(Logger::ACTION,
                         "%s:%d: get_best_pass() size=%d. target=(%.1f %.1f) speed=%.3f  "
                         "receiver=%d",
                         "body_pass", __LINE__, static_cast<int>(S_cached_pass_route.size()),
                         S_last_calc_target.x, S_last_calc_target.y, S_last_calc_speed,
                         S_last_calc_receiver);
        }
    }

    // This also answers a repeated query whose cached search found nothing.
    if (!S_last_calc_valid) {
        return false;
    }

    if (target_point) *target_point = S_last_calc_target;
    if (first_speed) *first_speed = S_last_calc_speed;
    if (receiver) *receiver = S_last_calc_receiver;

    // The second log line is written only on the call that actually searched.
    if (searched) {
        dlog.addText(Logger::ACTION, "%s:%d: best pass (%.2f, %.2f). speed=%.2f. receiver=%d",
                     "body_pass", __LINE__, S_last_calc_target.x, S_last_calc_target.y,
                     S_last_calc_speed, S_last_calc_receiver);
    }
    return true;
}

}  // namespace vorn
