// Pass route generation and verification of vorn::Body_Pass.

#include <vorn/action/body_pass.h>

#include <vorn/common/server_param.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

namespace vorn {

// create_routes clears and refills this list, and get_best_pass picks from it.
std::vector<Body_Pass::PassRoute> Body_Pass::S_cached_pass_route;

namespace {

/// Total roll of a ball kicked at the largest speed.
double
max_travel()
{
    const ServerParam& SP = ServerParam::i();
    // This sums the geometric series of speeds; e.g. speed 3.0 and decay 0.94 give a roll of 50.
    return SP.ballSpeedMax() / (1.0 - SP.ballDecay());
}

/// The pitch less 3 m on every side.
Rect2D
shrinked_pitch()
{
    const ServerParam& SP = ServerParam::i();
    return Rect2D(-SP.pitchHalfLength() + 3.0, -SP.pitchHalfWidth() + 3.0,
                  SP.pitchLength() - 6.0, SP.pitchWidth() - 6.0);
}

/// First speed that leaves end_speed after dist.
double
first_speed_for(const double end_speed, const double dist)
{
    // This is the first term of a decaying series whose terms sum to dist and whose last term is
    // end_speed.
    return calc_first_term_geom_series_last(end_speed, dist, ServerParam::i().ballDecay());
}

/// Ball cycles to cover dist from speed; negative when it never does.
double
ball_cycles(const double speed, const double dist)
{
    return calc_length_geom_series(speed, dist, ServerParam::i().ballDecay());
}

/// True when the direction has been looked at recently enough to pass along it.
bool
is_well_seen(const WorldModel& wm, const AngleDeg& dir)
{
    int max_count = 100;
    int ave_count = 100;
    wm.dirRangeCount(dir, 20.0, &max_count, nullptr, &ave_count);
    // A direction qualifies only when, within 20 degrees around it, the worst look count is under
    // 10 and the average is under 4.
    return max_count < 10 && ave_count < 4;
}

}  // namespace

void
Body_Pass::create_routes(const WorldModel& wm)
{
    // Routes from the previous search are dropped before any new ones are added.
    S_cached_pass_route.clear();

    const double offside_x = wm.offsideLineX();
    const double ball_x = wm.ball().pos().x;
    // Through passes are tried only when the player is no more than 20 m behind the offside line.
    const bool through = wm.self().pos().x > offside_x - 20.0;

    for (const PlayerObject* t : wm.teammatesFromSelf()) {
        // Skipped are a goalie deep in our half, a teammate not seen for more than 3 cycles, one
        // over 1 m past the offside line, and one over 25 m behind the ball.
        if (t->goalie() && t->pos().x < -22.0) continue;
        if (t->posCount() > 3) continue;
        if (t->pos().x > offside_x + 1.0) continue;
        if (t->pos().x < ball_x - 25.0) continue;

        create_direct_pass(wm, t);
        create_lead_pass(wm, t);
        if (through) {
            create_through_pass(wm, t);
        }
    }

    evaluate_routes(wm);
}

void
Body_Pass::create_direct_pass(const WorldModel& wm, const PlayerObject* receiver)
{
    // These function statics are computed on the first call from the ServerParam values of that
    // moment.
    static const double MAX_DIRECT_PASS_DIST = 0.8 * max_travel();

    const ServerParam& SP = ServerParam::i();
    const Vector2D& self_pos = wm.self().pos();
    const Vector2D& rpos = receiver->pos();

    if (std::fabs(rpos.x) > SP.pitchHalfLength() - 3.0
        || std::fabs(rpos.y) > SP.pitchHalfWidth() - 3.0) {
        return;
    }
    const double receiver_dist = receiver->distFromSelf();
    if (receiver_dist > MAX_DIRECT_PASS_DIST || receiver_dist < 6.0) {
        return;
    }

    // No backward pass unless the receiver is well up the pitch.
    if (!(rpos.x >= self_pos.x + 5.0 || receiver->angleFromSelf().abs() < 40.0
          || (rpos.x > wm.ourDefenseLineX() + 10.0 && rpos.x > 0.0))) {
        return;
    }
    // No pass deep in our half unless it goes well forward or along the wing.
    if (!(rpos.x >= -20.0 || rpos.x > self_pos.x + 13.0
          || (rpos.x > self_pos.x + 5.0 && std::fabs(rpos.y) > 20.0
              && std::fabs(rpos.y - self_pos.y) < 20.0))) {
        return;
    }

    Vector2D receive_point = rpos;
    // The receiver's velocity is trusted only when seen within the last two cycles. The point
    // moves one cycle ahead at count 0 and two cycles ahead at counts 1 and 2.
    if (receiver->velCount() <= 2) {
        Vector2D vel = receiver->vel();
        if (SP.defaultPlayerDecay() > 1.0e-6) {
            vel /= SP.defaultPlayerDecay();
        }
        receive_point += vel * std::min(receiver->velCount() + 1, 2);
    }

    const Vector2D& ball_pos = wm.ball().pos();
    const double target_dist = ball_pos.dist(receive_point);
    const AngleDeg target_angle = (receive_point - ball_pos).th();

    double first_speed = 0.0;
    // End speeds from 1.5 down to 0.9 are tried, and the first one whose first speed is under the
    // limit is kept.
    for (int i = 0; i < 7; ++i) {
        const double end_speed = 1.5 - 0.1 * i;
        first_speed = first_speed_for(end_speed, target_dist);
        if (first_speed < SP.ballSpeedMax()) break;
    }
    // If every end speed needs more than ballSpeedMax, the last first speed is too large and no
    // direct route is made.
    if (first_speed > SP.ballSpeedMax()) {
        return;
    }

    if (verify_direct_pass(wm, receiver, receive_point, target_dist, target_angle,
                           first_speed)) {
        S_cached_pass_route.emplace_back(DIRECT, receiver, receive_point, first_speed,
                                         can_kick_by_one_step(wm, first_speed, target_angle));
    }

    // Aim one kickable radius to either side, a little slower. A receive point on the ball
    // itself has no sides (the offset angle would not be a number).
    if (target_dist < 1.0e-6) {
        return;
    }
    // This is the angle whose arc at target_dist equals the kickable area; e.g. an area of 1.0 at
    // 20 m gives about 2.9 degrees.
    const double angle_offset = SP.defaultKickableArea() / (2.0 * M_PI * target_dist) * 360.0;
    // The side routes go one decay step slower than the direct one.
    const double side_speed = first_speed * SP.ballDecay();
    for (const double offset : { angle_offset, -angle_offset }) {
        const AngleDeg angle = target_angle + offset;
        const Vector2D point = ball_pos + Vector2D::polar2vector(target_dist, angle);
        if (verify_direct_pass(wm, receiver, point, target_dist, angle, side_speed)) {
            S_cached_pass_route.emplace_back(DIRECT, receiver, point, side_speed,
                                             can_kick_by_one_step(wm, side_speed, angle));
        }
    }
}

bool
Body_Pass::verify_direct_pass(const WorldModel& wm, const PlayerObject* /*receiver*/,
                              const Vector2D& receive_point, const double& target_dist,
                              const AngleDeg& target_angle, const double& first_speed)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball_pos = wm.ball().pos();
    const Vector2D first_vel = Vector2D::polar2vector(first_speed, target_angle);
    const double next_speed = first_speed * SP.ballDecay();

    for (const PlayerObject* opp : wm.opponentsFromSelf()) {
        // Opponents unseen for over 10 cycles, or ghosts unseen for over 3, are ignored. The count
        // is capped at 5 and allows 0.8 m of movement per cycle.
        if (opp->posCount() > 10) continue;
        if (opp->isGhost() && opp->posCount() > 3) continue;
        const double count = std::min(opp->posCount(), 5);

        // Opponents more than 100 degrees off the pass direction are not checked.
        if ((opp->angleFromSelf() - target_angle).abs() > 100.0) continue;

        // An opponent within 3 m of the receive point rejects the pass outright.
        if (opp->pos().dist(receive_point) < 3.0) {
            return false;
        }

        // The opponent's position is taken relative to the ball after one cycle and rotated so
        // that the pass runs along +x. rel.x is the distance along the line and rel.y the distance
        // beside it.
        const Vector2D rel = (opp->pos() - ball_pos - first_vel).rotatedVector(-target_angle);
        if (0.0 < rel.x && rel.x < target_dist) {
            // The margin is the lateral gap less the opponent's drift, the kickable area and 0.1.
            // It is compared in metres against the ball's cycles to reach the opponent.
            const double margin = std::fabs(rel.y) - 0.8 * count - SP.defaultKickableArea() - 0.1;
            if (margin < 0.0) {
                return false;
            }
            const double cycles = ball_cycles(next_speed, rel.x);
            if (cycles < 0.0 || margin < cycles) {
                return false;
            }
        }
    }
    return true;
}

void
Body_Pass::create_lead_pass(const WorldModel& wm, const PlayerObject* receiver)
{
    static const double MAX_LEAD_PASS_DIST = 0.7 * max_travel();
    static const Rect2D shrinked = shrinked_pitch();

    const ServerParam& SP = ServerParam::i();
    const Vector2D& self_pos = wm.self().pos();
    const Vector2D& rpos = receiver->pos();

    const double receiver_dist = receiver->distFromSelf();
    // The receiver must be 2 m or more away. Receivers far back are dropped, and so are receivers
    // deep in our half more than 20 m aside.
    if (receiver_dist < 2.0 || receiver_dist > MAX_LEAD_PASS_DIST) return;
    if (rpos.x < self_pos.x - 15.0 && rpos.x < 15.0) return;
    if (rpos.x < -10.0 && std::fabs(rpos.y - self_pos.y) > 20.0) return;

    const Vector2D& ball_pos = wm.ball().pos();
    const double target_dist = ball_pos.dist(rpos);
    const AngleDeg target_angle = (rpos - ball_pos).th();

    const double circumference = 2.0 * M_PI * target_dist;
    // The step is the angle of a 2 m arc, at least 5 degrees. E.g. at 30 m, 3.8 becomes 5; at 3 m,
    // 38 exceeds 31 and the pass is given up.
    double angle_step = 2.0 / circumference * 360.0;  // a 2 m arc
    if (angle_step < 5.0) angle_step = 5.0;
    if (angle_step >= 31.0) return;
    // The limit is one step's arc divided by 0.8, plus 2; at 30 m with 5 degrees this is about
    // 5.3.
    const double reach_limit = (angle_step / 360.0 * circumference) / 0.8 + 2.0;

    const double our_defense_x = wm.ourDefenseLineX();

    // Up to five lead angles, each a multiple of the step, are tried on both sides while they stay
    // under 31 degrees.
    for (int i = 0; i < 5; ++i) {
        const double lead_angle = (i + 1) * angle_step;
        if (lead_angle >= 31.0) break;

        double end_speed = 1.2 - 0.11 * i;
        double first_speed = 0.0;
        double cycles = 0.0;
        // The end speed starts at 1.2 less 0.11 per lead angle. While the first speed is too high
        // and cycles stay within the limit, the end speed drops by 0.1, down to a floor of 0.5.
        while (true) {
            first_speed = first_speed_for(end_speed, target_dist);
            if (first_speed < SP.ballSpeedMax()) break;
            cycles = ball_cycles(first_speed, target_dist);
            if (cycles > reach_limit) break;
            end_speed -= 0.1;
            if (end_speed <= 0.5) break;
        }
        // A lead angle whose loop still ended above ballSpeedMax gives no route.
        if (first_speed > SP.ballSpeedMax()) continue;

        for (const AngleDeg dir : { target_angle - lead_angle, target_angle + lead_angle }) {
            if (!is_well_seen(wm, dir)) continue;

            const Vector2D point = ball_pos + Vector2D::polar2vector(target_dist, dir);
            // Points behind the player or behind the receiver are dropped, and so are points in
            // our half, points outside the shrunk pitch, and points deep in our half near our
            // defense line.
            if (point.x < 0.0 && (point.x < self_pos.x || point.x < rpos.x - 3.0)) continue;
            if (point.x < rpos.x - 6.0) continue;
            if (!shrinked.contains(point)) continue;
            if (point.x < -10.0) {
                if (point.x < our_defense_x + 10.0) continue;
                if (!((point.x > self_pos.x + 5.0 && std::fabs(point.y - self_pos.y) < 20.0)
                      || point.x > our_defense_x + 20.0)) {
                    continue;
                }
            }

            // The receiver runs from where he is now to the lead point, so the through-pass check
            // is used.
            if (verify_through_pass(wm, receiver, rpos, point, target_dist, dir, first_speed,
                                    cycles)) {
                S_cached_pass_route.emplace_back(LEAD, receiver, point, first_speed,
                                                 can_kick_by_one_step(wm, first_speed, dir));
            }
        }
    }
}

void
Body_Pass::create_through_pass(const WorldModel& wm, const PlayerObject* receiver)
{
    static const double MAX_THROUGH_PASS_DIST = 0.9 * max_travel();
    static const Rect2D shrinked = shrinked_pitch();
    static const double S_min_angle = -20.0;
    static const double S_max_angle = 20.0;
    static const double S_angle_range = (AngleDeg(S_min_angle) - S_max_angle).abs();
    // The range is 40 degrees, so five directions are tried: -20, -10, 0, 10 and 20.
    static const int S_angle_loop = clamp_to_int(std::ceil(S_angle_range / 10.0), 0, 36, 0) + 1;

    const ServerParam& SP = ServerParam::i();
    const Vector2D& self_pos = wm.self().pos();
    const Vector2D& rpos = receiver->pos();
    const double offside_x = wm.offsideLineX();
    const double our_defense_x = wm.ourDefenseLineX();

    // The receiver must be onside and not far behind the player. He must not be far aside, not
    // deep behind the lines, and no more than 135 degrees off the player's view.
    if (rpos.x > offside_x - 0.5) return;
    if (rpos.x < self_pos.x - 10.0) return;
    if (std::fabs(rpos.y - self_pos.y) > 35.0) return;
    if (our_defense_x < 0.0 && rpos.x < our_defense_x - 15.0) return;
    if (offside_x < 30.0 && rpos.x < offside_x - 15.0) return;
    if (receiver->angleFromSelf().abs() > 135.0) return;

    const Vector2D& ball_pos = wm.ball().pos();
    // Each direction is tried at six run lengths, which makes thirty candidate points per
    // receiver.
    static const double run_lengths[] = { 5.0, 9.0, 13.0, 17.0, 21.0, 25.0 };
    static const double end_speeds[] = { 0.81, 0.71, 0.61, 0.51 };

    for (int k = 0; k < S_angle_loop; ++k) {
        const AngleDeg dir(S_min_angle + 10.0 * k);
        for (const double run : run_lengths) {
            const Vector2D point = rpos + Vector2D::polar2vector(run, dir);
            // Points outside the shrunk pitch are skipped, and so are points less than 3 m ahead
            // of the player.
            if (!shrinked.contains(point) || point.x < self_pos.x + 3.0) continue;

            const double target_dist = ball_pos.dist(point);
            const AngleDeg target_angle = (point - ball_pos).th();
            if (!is_well_seen(wm, target_angle)) continue;
            // The ball's path must be at least as long as the receiver's run, and within 0.9 of
            // the longest roll.
            if (target_dist < run || target_dist > MAX_THROUGH_PASS_DIST) continue;

            double first_speed = 0.0;
            double cycles = 0.0;
            // End speeds are tried from high to low, and the search stops once the ball needs more
            // cycles than the run is long.
            for (const double end_speed : end_speeds) {
                first_speed = first_speed_for(end_speed, target_dist);
                if (first_speed <= SP.ballSpeedMax()) {
                    cycles = ball_cycles(first_speed, target_dist);
                    if (cycles > run) break;
                }
            }

            // The ball must take at least one cycle per metre of the run, so that the receiver can
            // get there first.
            if (first_speed <= SP.ballSpeedMax() && cycles >= run
                && verify_through_pass(wm, receiver, rpos, point, target_dist, target_angle,
                                       first_speed, cycles)) {
                S_cached_pass_route.emplace_back(
                    THROUGH, receiver, point, first_speed,
                    can_kick_by_one_step(wm, first_speed, target_angle));
            }
        }
    }
}

bool
Body_Pass::verify_through_pass(const WorldModel& wm, const PlayerObject* /*receiver*/,
                               const Vector2D& receiver_pos, const Vector2D& receive_point,
                               const double& target_dist, const AngleDeg& target_angle,
                               const double& first_speed, const double& /*ball_cycles*/)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D& ball_pos = wm.ball().pos();
    const Vector2D first_vel = Vector2D::polar2vector(first_speed, target_angle);
    const double next_speed = first_speed * SP.ballDecay();
    const double receiver_move = receiver_pos.dist(receive_point);
    const double offside_x = wm.offsideLineX();

    // A point counts as forward if it is far up the pitch and well ahead of the ball. A point
    // beyond both x 38 and the offside line counts as forward only within 14 m of the centre line.
    bool forward_pass = false;
    if ((receive_point.x > 28.0 && receive_point.x > ball_pos.x + 20.0)
        || (receive_point.x > offside_x + 15.0 && receive_point.x > ball_pos.x + 15.0)) {
        forward_pass = true;
    } else if (receive_point.x <= 38.0 || receive_point.x <= offside_x) {
        forward_pass = false;
    } else {
        forward_pass = std::fabs(receive_point.y) < 14.0;
    }

    // The goalie is checked only when the point lies 3 m inside the penalty area's sides and 2 m
    // past its line.
    const bool goalie_zone = std::fabs(receive_point.y) <= SP.penaltyAreaWidth() - 3.0
                             && receive_point.x >= SP.theirPenaltyAreaLineX() + 2.0;

    for (const PlayerObject* opp : wm.opponentsFromSelf()) {
        if (opp->posCount() > 10) continue;
        if (opp->goalie() && !goalie_zone) continue;
        // The count is capped at 2 and subtracted as metres the opponent may have moved.
        const double count = std::min(opp->posCount(), 2);

        const double d = opp->pos().dist(receive_point);
        if (forward_pass) {
            // For a forward pass the opponent needs only to be farther than 0.8 of the receiver's
            // run plus 0.5. Otherwise he must be farther than the full run plus 2.
            if (d - count < 0.8 * receiver_move + 0.5) return false;
        } else {
            if (d - count < receiver_move + 2.0) return false;
        }

        const Vector2D rel = (opp->pos() - ball_pos - first_vel).rotatedVector(-target_angle);
        if (rel.x <= 0.0 || rel.x >= target_dist) continue;

        const double margin = std::fabs(rel.y) - count - SP.defaultKickableArea() - 0.1;
        if (margin < 0.0) return false;
        // Tiny distances along the line are not used for the cycles check.
        if (rel.x > 1.0e-10) {
            const double cycles = ball_cycles(next_speed, rel.x);
            if (cycles < 0.0 || margin < cycles) return false;
        }
    }
    return true;
}

bool
Body_Pass::can_kick_by_one_step(const WorldModel& wm, const double& first_speed,
                                const AngleDeg& target_angle)
{
    const Vector2D required_accel =
        Vector2D::polar2vector(first_speed, target_angle) - wm.ball().vel();
    // The comparison is strict, so a kick needing exactly full power counts as not one-step.
    return wm.self().kickRate() * ServerParam::i().maxPower() > required_accel.r();
}

}  // namespace vorn
