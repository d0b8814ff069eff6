// The dribble's dodge: leave towards a sub-target away from the opponents in the way, or kick
// the ball away from one already at it.

#include <vorn/action/body_dribble2008.h>

#include <vorn/action/body_hold_ball2008.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn {

namespace {

/// The rate that shortens a sub-target whose coordinate reaches beyond limit, from the
/// unshortened relative component; 1 (no shortening) when that component is near zero.
double shorten_rate(const double& coordinate_abs, const double& limit, const double& rel_component)
{
    // Shortening the 6 m leg by rate moves the coordinate back by |rel_component| × (1 − rate),
    // which equals diff and puts it on the limit: coordinate 53, limit 51 and component 4 give
    // rate 0.5, a 3 m leg. An overshoot larger than the component clamps the rate to 0, leaving
    // the sub-target on the player.
    if (std::fabs(rel_component) < 1.0e-6) {
        return 1.0;
    }
    const double diff = coordinate_abs - limit;
    return std::clamp(1.0 - diff / std::fabs(rel_component), 0.0, 1.0);
}

}  // namespace

// Picks an avoid direction, kicks the ball away at once from an opponent already at it on that
// side, and otherwise re-plans the dribble towards a sub-target 6 m along the avoid direction,
// with a power and dash count chosen here.
bool Body_Dribble2008::doDodge(PlayerAgent* agent, const Vector2D& target_point)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();

    const AngleDeg target_angle = (target_point - self.pos()).th();
    const AngleDeg avoid_angle = getAvoidAngle(agent, target_angle);

    const Vector2D new_target_rel = Vector2D::polar2vector(6.0, avoid_angle);
    Vector2D new_target = self.pos() + new_target_rel;
    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doDodge. avoid_angle=%.1f",
                 avoid_angle.degree());
    agent->debugClient().addCircle(new_target, 0.7);

    for (const PlayerObject* opp : wm.opponentsFromSelf()) {
        // The first opponent seen more than 4 cycles ago, a ghost, or one over 3 m away ends this
        // check for all that follow.
        if (opp->posCount() > 4 || opp->isGhost() || opp->distFromSelf() > 3.0) {
            break;
        }
        // Opponents more than 90 degrees off the avoid direction do not block it.
        if ((opp->angleFromSelf() - avoid_angle).abs() > 90.0) {
            continue;
        }
        // An opponent on that side within the default kickable area plus 0.3 m is too close to
        // dribble past, so the ball is kicked away directly.
        if (opp->distFromSelf() < SP.defaultKickableArea() + 0.3) {
            dlog.addText(Logger::DRIBBLE, "body_dribble2008: doDodge. emergency avoidance");
            return doAvoidKick(agent, avoid_angle);
        }
    }

    // The player dashes at full safe power when no opponent is listed, the first listed is over 3
    // m away, the avoid direction is within 120 degrees of the body, or stamina is below half;
    // otherwise it dashes with the minimum dash power, also made stamina-safe.
    const bool dash_forward = wm.opponentsFromSelf().empty()
                              || wm.opponentsFromSelf().front()->distFromSelf() > 3.0
                              || (avoid_angle - self.body()).abs() < 120.0
                              || self.stamina() < SP.staminaMax() * 0.5;
    const double avoid_dash_power = dash_forward ? self.getSafetyDashPower(SP.maxDashPower())
                                                 : self.getSafetyDashPower(SP.minDashPower());

    // Keep the sub-target inside the pitch less 1.0. A component near zero cannot take the
    // target out, so it never shortens it (and is never divided by).
    const double pitch_buffer = 1.0;
    if (new_target.absX() > SP.pitchHalfLength() - pitch_buffer) {
        const double rate = shorten_rate(new_target.absX(), SP.pitchHalfLength() - pitch_buffer,
                                         new_target_rel.x);
        new_target = self.pos() + Vector2D::polar2vector(6.0 * rate, avoid_angle);
    }
    if (new_target.absY() > SP.pitchHalfWidth() - pitch_buffer) {
        const double rate = shorten_rate(new_target.absY(), SP.pitchHalfWidth() - pitch_buffer,
                                         new_target_rel.y);
        new_target = self.pos() + Vector2D::polar2vector(6.0 * rate, avoid_angle);
    }

    int n_dash = 2;
    // Only a forward dodge from beyond x = -20 towards a sub-target more than 15 m off y = 0 may
    // plan up to three dashes, as many as needed to cover the distance.
    if (dash_forward && self.pos().x > -20.0 && new_target.absY() > 15.0) {
        n_dash = std::min(3, self.playerType().cyclesToReachDistance(self.pos().dist(new_target)));
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: doDodge. dash step = %d", n_dash);
    }

    {
        const Ray2D drib_ray(self.pos(), avoid_angle);
        // The rectangle is the pitch less 0.5 m on each side; a single crossing of the avoid ray
        // within 7 m of the player limits the plan to one dash.
        const Rect2D pitch_rect(-SP.pitchHalfLength() + 0.5, -SP.pitchHalfWidth() + 0.5,
                                SP.pitchLength() - 1.0, SP.pitchWidth() - 1.0);
        Vector2D sol1, sol2;
        const int n_sol = pitch_rect.intersection(drib_ray, &sol1, &sol2);
        if (n_sol == 1 && self.pos().dist(sol1) < 7.0) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: doDodge. pitch intersection near. enforce 1 dash "
                         "step");
            n_dash = 1;
        }
    }

    // dodge false keeps doAction() from dodging again; dodge_mode true makes a one-dash plan skip
    // the kick-dash plan with the ball.
    return doAction(agent, new_target, avoid_dash_power, n_dash, false, true);
}

// Returns the first free direction from three searches in order: along the body line, round the
// target direction, then towards the least crowded grid point; with no opponents at all, the
// target direction itself.
AngleDeg Body_Dribble2008::getAvoidAngle(const PlayerAgent* agent, const AngleDeg& target_angle)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const Vector2D& my_pos = self.pos();
    const PlayerPtrCont& opps = wm.opponentsFromSelf();

    constexpr double AVOID_RADIUS = 4.4;
    constexpr double IGNORE_DIST = 20.0;
    constexpr int POS_COUNT_MAX = 9;

    if (opps.empty()) {
        return target_angle;
    }

    const double pitch_x = SP.pitchHalfLength();
    const double pitch_y = SP.pitchHalfWidth();

    // Body line: the body direction, then its reverse.
    if (opps.front()->distFromSelf() < 3.0) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: getAvoidAngle. check body line. base_target_angle=%.0f",
                     target_angle.degree());
        // Tried only when the first listed opponent is under 3 m. A sub-target 4.4 m along the
        // body within 1.8 m of a pitch edge ends the loop, so the reverse direction is then not
        // tried either; a direction blocked by an opponent does go on to the reverse.
        AngleDeg angle = self.body();
        for (int i = 0; i < 2; ++i, angle -= 180.0) {
            const Vector2D sub_target = my_pos + Vector2D::polar2vector(AVOID_RADIUS, angle);
            if (sub_target.absX() > pitch_x - 1.8 || sub_target.absY() > pitch_y - 1.8) {
                break;
            }

            bool success = true;
            for (const PlayerObject* opp : opps) {
                // Opponents seen over 9 cycles ago are ignored; the first beyond 20 m ends the
                // check.
                if (opp->posCount() > POS_COUNT_MAX) {
                    continue;
                }
                if (opp->distFromSelf() > IGNORE_DIST) {
                    break;
                }
                // A direction is blocked by an opponent under 5 m within 30 degrees of it, or by
                // one within 3 m of the sub-target.
                if (opp->distFromSelf() < 5.0 && (opp->angleFromSelf() - angle).abs() < 30.0) {
                    dlog.addText(Logger::DRIBBLE, "____ body line dir=%.1f exist near opp(%.1f, %.1f)",
                                 angle.degree(), opp->pos().x, opp->pos().y);
                    success = false;
                    break;
                }
                if (opp->pos().dist2(sub_target) < 3.0 * 3.0) {
                    dlog.addText(Logger::DRIBBLE,
                                 "____ body line dir=%.1f exist opp(%.1f, %.1f) close to "
                                 "subtarget(%.1f, %.1f)",
                                 angle.degree(), opp->pos().x, opp->pos().y, sub_target.x,
                                 sub_target.y);
                    success = false;
                    break;
                }
            }
            if (success) {
                dlog.addText(Logger::DRIBBLE, "---> avoid to body line. angle=%.1f",
                             angle.degree());
                return angle;
            }
        }
    }

    // Angle search round the target direction, the side away from the near touch line first.
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: getAvoidAngle. search angles. base_target_angle=%.0f",
                 target_angle.degree());
    // Candidates alternate sides in 36-degree steps up to 144, then the reverse: for a player at y
    // < 0 with target angle 0 the order is -36, 36, -72, 72, -108, 108, -144, 144, 180.
    const double angle_sign = my_pos.y < 0.0 ? -1.0 : 1.0;
    const double kickable_area = self.playerType().kickableArea();
    std::vector<AngleDeg> candidates;
    for (int i = 1; i <= 4; ++i) {
        candidates.push_back(target_angle + 36.0 * i * angle_sign);
        candidates.push_back(target_angle - 36.0 * i * angle_sign);
    }
    candidates.push_back(target_angle + 180.0);

    for (const AngleDeg& angle : candidates) {
        const Vector2D sub_target = my_pos + Vector2D::polar2vector(AVOID_RADIUS, angle);
        // Sub-targets within the kickable area plus 0.2 m of an edge are skipped, as are those
        // more than 2 m behind the player unless they lie at x 30 or beyond.
        if (sub_target.absX() > pitch_x - kickable_area - 0.2
            || sub_target.absY() > pitch_y - kickable_area - 0.2) {
            dlog.addText(Logger::DRIBBLE, "avoid angle. out of pitch. angle=%.0f pos=(%.1f %.1f)",
                         angle.degree(), sub_target.x, sub_target.y);
            continue;
        }
        if (sub_target.x < 30.0 && sub_target.x < my_pos.x - 2.0) {
            dlog.addText(Logger::DRIBBLE, "avoid angle. backword.. angle=%.0f pos=(%.1f %.1f)",
                         angle.degree(), sub_target.x, sub_target.y);
            continue;
        }

        dlog.addText(Logger::DRIBBLE, "avoid angle=%.0f pos=(%.1f %.1f)", angle.degree(),
                     sub_target.x, sub_target.y);
        bool success = true;
        for (const PlayerObject* opp : opps) {
            if (opp->posCount() > POS_COUNT_MAX) {
                continue;
            }
            const double d = opp->distFromSelf();
            if (d > IGNORE_DIST) {
                break;
            }
            // The blocking cone widens as the opponent nears: at 2 m it is 60 + 5.8 / 2 = 62.9
            // degrees; the added part is capped at 120, so a very close opponent blocks nearly
            // every direction.
            if (d < 5.0
                && (opp->angleFromSelf() - angle).abs() < 60.0 + std::min(120.0, 5.8 / d)) {
                dlog.addText(Logger::DRIBBLE, "____ opp angle close. cannot avoid to %.1f",
                             angle.degree());
                success = false;
                break;
            }
            // Here the sub-target must be clear of opponents by the full 4.4 m radius, wider than
            // the 3 m of the body-line check.
            if (opp->pos().dist2(sub_target) < AVOID_RADIUS * AVOID_RADIUS) {
                dlog.addText(Logger::DRIBBLE, "____ opp dist close. cannot avoid to %.1f",
                             angle.degree());
                success = false;
                break;
            }
        }
        if (success) {
            dlog.addText(Logger::DRIBBLE, "---> avoid to angle= %.1f", angle.degree());
            return angle;
        }
    }

    // Least congestion point.
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: getAvoidAngle. search least congestion point.");
    Vector2D best_target = my_pos;
    double best_score = 10000.0;
    // The grid never reaches back while the player is at x 30 or less; beyond that it reaches back
    // by x − 30 metres, at most 8: x = 35 gives dx from -5 up to 8.
    const double x_min = std::max(-8.0, std::min(0.0, 30.0 - my_pos.x));
    for (double dx = x_min; dx <= 8.0 + 1.0e-9; dx += 1.0) {
        for (int dy = -8; dy <= 8; ++dy) {
            const Vector2D candidate = my_pos + Vector2D(dx, double(dy));
            if (candidate.absX() > pitch_x - 2.0 || candidate.absY() > pitch_y - 2.0) {
                continue;
            }
            // Each opponent within 15 m adds 1 / d², so one opponent at 2 m (0.25) weighs as much
            // as four at 4 m; grid points within 2 m of an edge are skipped before scoring.
            double score = 0.0;
            for (const PlayerObject* opp : opps) {
                const double d2 = opp->pos().dist2(candidate);
                if (d2 <= 15.0 * 15.0) {
                    score += 1.0 / d2;
                }
            }
            // The strict comparison keeps the first grid point found among equal scores, scanning
            // dx then dy in increasing order.
            if (score < best_score) {
                best_target = candidate;
                best_score = score;
                dlog.addText(Logger::DRIBBLE,
                             "    update least congestion point to (%.2f, %.2f) score=%.4f",
                             best_target.x, best_target.y, best_score);
            }
        }
    }

    dlog.addText(Logger::DRIBBLE, "  avoid to point (%.2f, %.2f)", best_target.x, best_target.y);
    // If no grid point scored below the starting 10000, or the player's own point won, the +x
    // direction is returned.
    if (best_target == my_pos) {
        return AngleDeg(0.0);
    }
    return (best_target - my_pos).th();
}

// Kicks the ball towards a point 2 m from the player along avoid_angle, faster the less the player
// must turn to follow it, or holds the ball when that kick is impossible or would hit the player.
bool Body_Dribble2008::doAvoidKick(PlayerAgent* agent, const AngleDeg& avoid_angle)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();
    const BallObject& ball = wm.ball();

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doAvoidKick");

    const double ball_move_radius = 2.0;
    const Vector2D target_rel_point = Vector2D::polar2vector(ball_move_radius, avoid_angle);

    // The largest turn the player could make next cycle, once its speed has decayed one step.
    const double next_turnable
        = SP.maxMoment()
          / (1.0 + self.vel().r() * type.playerDecay() * type.inertiaMoment());

    // vel / (1 − decay) is where the player's current drift would carry it, the sum of its
    // decaying moves; with a decay of 1 this would divide by zero, so one cycle's move is used
    // instead.
    const double decay_rest = 1.0 - type.playerDecay();
    const Vector2D my_final_rel_pos
        = std::fabs(decay_rest) <= 1.0e-6 ? self.vel() : self.vel() / decay_rest;
    const AngleDeg target_angle = (target_rel_point - my_final_rel_pos).th();
    const double dir_diff_abs = (target_angle - self.body()).abs();

    // The margin for moving along the body line is at least 12 degrees, or the angle at which a
    // point 80% of the kickable area to the side is seen 2 m away.
    const double dir_margin_abs = std::max(
        12.0, std::fabs(AngleDeg::atan2_deg(type.kickableArea() * 0.8, ball_move_radius)));

    // Speed 0.7 when the target lies within the margin ahead of or behind the body, 0.5 when one
    // turn next cycle can face it, otherwise 0.3.
    double ball_first_speed = 0.3;
    if (dir_diff_abs < dir_margin_abs || dir_diff_abs > 180.0 - dir_margin_abs) {
        ball_first_speed = 0.7;
    } else if (dir_diff_abs < next_turnable || dir_diff_abs > 180.0 - next_turnable) {
        ball_first_speed = 0.5;
    }

    // The ball is aimed from its current relative position at the 2 m point; the kick must supply
    // the difference from its present velocity, divided by the current kick rate to give the
    // power.
    const Vector2D required_first_vel = Vector2D::polar2vector(
        ball_first_speed, (target_rel_point - ball.rpos()).th());
    const Vector2D required_accel = required_first_vel - ball.vel();
    const double required_kick_power = required_accel.r() / self.kickRate();

    bool hold = false;
    // The kick is replaced by holding when the power exceeds the maximum, or when the ball's next
    // relative position, its rpos plus the new velocity less the player's move, would lie within
    // player plus ball size.
    if (required_kick_power > SP.maxPower()) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: doAvoidKick. power over. hold");
        hold = true;
    } else if ((ball.rpos() + required_first_vel - self.vel()).r()
               < type.playerSize() + SP.ballSize()) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: doAvoidKick. detect collision. hold");
        hold = true;
    }
    if (hold) {
        // Holding aims at a point 20 m along the drift-corrected target direction.
        return Body_HoldBall2008(true, self.pos() + Vector2D::polar2vector(20.0, target_angle),
                                 Vector2D::INVALIDATED)
            .execute(agent);
    }

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doAvoidKick. done");
    agent->debugClient().addMessage("AvoidKick");
    // The kick direction is given relative to the body.
    return agent->doKick(required_kick_power, required_accel.th() - self.body());
}

}  // namespace vorn
