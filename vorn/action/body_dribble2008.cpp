/*
 * Runs the dribble's decision chain for one cycle. execute() sends a ball out of reach to
 * Body_Intercept2009 and a ball of unknown velocity to Body_StopBall; otherwise it lowers the dash
 * power for stamina and passes the member settings to doAction(). doAction() tries its plans in a
 * fixed order and stops at the first that registers a command: dodge, hold on arrival, turn, a
 * kickless dash, kick-dashes with the ball, then kick-dashes. isDodgeSituation() and
 * canKickAfterDash() decide whether the dodge and the kickless dash apply.
 */
#include <vorn/action/body_dribble2008.h>

#include <vorn/action/body_hold_ball2008.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_stop_ball.h>
#include <vorn/action/internal/dribble_common.h>
#include <vorn/action/internal/player_reach.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/sector_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace vorn {

bool Body_Dribble2008::execute(PlayerAgent* agent)
{
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: Body_Dribble. to(%.1f, %.1f) dash_power=%.1f dash_count=%d",
                 M_target_point.x, M_target_point.y, M_dash_power, M_dash_count);

    const WorldModel& wm = agent->world();

    if (!wm.self().isKickable()) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: Body_Dribble. not kickable");
        return Body_Intercept2009(true, Vector2D::INVALIDATED).execute(agent);
    }

    if (!wm.ball().velValid()) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: Body_Dribble. invalid ball vel");
        return Body_StopBall().execute(agent);
    }

    // The stamina-safe power overwrites M_dash_power, so a second execute() on the same object
    // starts from the already lowered value.
    M_dash_power = wm.self().getSafetyDashPower(M_dash_power);
    // M_dodge_mode goes in as the dodge switch and false as dodge_mode; execute() returns true
    // whatever doAction() returned.
    doAction(agent, M_target_point, M_dash_power, M_dash_count, M_dodge_mode, false);
    return true;
}

void Body_Dribble2008::say(PlayerAgent*, const Vector2D&, const int)
{
}

bool Body_Dribble2008::doAction(PlayerAgent* agent, const Vector2D& target_point,
                                const double& dash_power, const int dash_count,
                                const bool dodge, const bool dodge_mode)
{
    const WorldModel& wm = agent->world();

    // doDodge() calls doAction() back with dodge false, so a dodge never nests another dodge.
    if (dodge && isDodgeSituation(agent, target_point)) {
        agent->debugClient().addMessage("DribDodge");
        return doDodge(agent, target_point);
    }

    // The point where the player's current drift would stop it is compared with M_dist_thr, so a
    // player already coasting into the target holds the ball rather than kicking it on.
    const Vector2D my_final = wm.self().inertiaFinalPoint();
    if (my_final.dist(target_point) < M_dist_thr) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: doAction() already there. hold");
        return Body_HoldBall2008(false, Vector2D(0.0, 0.0), Vector2D::INVALIDATED)
            .execute(agent);
    }

    agent->debugClient().setTarget(M_target_point);

    if (doTurn(agent, target_point, dash_power)) {
        return true;
    }

    double used_power = dash_power;
    // canKickAfterDash() may lower used_power to stay within the speed limit; the dash then uses
    // that lowered power, straight along the body.
    if (canKickAfterDash(agent, &used_power)) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doAction() next kickable. after dash. dash_power=%.1f",
                     used_power);
        return agent->doDash(used_power, AngleDeg(0.0));
    }

    // In dodge mode the kick-dash plan with the ball needs at least two dashes; a one-dash dodge
    // goes straight to doKickDashes().
    if ((!dodge_mode || dash_count >= 2)
        && doKickDashesWithBall(agent, target_point, dash_power, dash_count, dodge_mode)) {
        return true;
    }

    return doKickDashes(agent, target_point, dash_power, dash_count);
}

bool Body_Dribble2008::isDodgeSituation(const PlayerAgent* agent, const Vector2D& target_point)
{
    const WorldModel& wm = agent->world();
    const Vector2D& my_pos = wm.self().pos();
    const AngleDeg target_angle = (target_point - my_pos).th();

    // The sector runs from 0.6 m out to min(M_dash_count, 4) steps of real top speed, 20 degrees
    // either side of the target direction; it uses the member dash count, not the doAction()
    // argument.
    const Sector2D sector(my_pos, 0.6,
                          std::min(M_dash_count, 4) * wm.self().playerType().realSpeedMax(),
                          target_angle - 20.0, target_angle + 20.0);

    const double dodge_consider_dist
        = std::min(10.0, M_dash_count * ServerParam::i().defaultPlayerSpeedMax() * 1.5);

    for (const PlayerObject* p : wm.opponentsFromSelf()) {
        // Opponents unseen for over 9 cycles, and ghosts, never cause a dodge.
        if (p->posCount() > 9 || p->isGhost()) {
            continue;
        }
        if (sector.contains(p->pos())) {
            dlog.addText(Logger::DRIBBLE, "body_dribble2008: exist opp on dir");
            return true;
        }

        const double dist = p->pos().dist(my_pos);
        const double dir_diff = ((p->pos() - my_pos).th() - target_angle).abs();
        // The buffer widens the cone for nearer opponents inside the consider distance: at 5 m it
        // is 30 / 5 = 6, giving 66 degrees; at 3 m or less it is 0.
        const double add_buf = (3.0 < dist && dist < dodge_consider_dist) ? 30.0 / dist : 0.0;

        if (dist < 1.0 || (dist < 1.5 && dir_diff < 120.0)
            || (dist < dodge_consider_dist && dir_diff < 60.0 + add_buf)) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: exist obstacle (%.1f, %.1f) dist=%.2f dir_diff=%.1f "
                         "dir_buf=%.1f",
                         p->pos().x, p->pos().y, dist, dir_diff, 60.0 + add_buf);
            return true;
        }
    }
    return false;
}

bool Body_Dribble2008::canKickAfterDash(const PlayerAgent* agent, double* dash_power)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();

    // The opponent penalty area, edges included.
    static const double S_penalty_x_min = SP.theirPenaltyAreaLineX();
    // These statics are read from ServerParam on the first call only and kept for every later
    // call.
    static const double S_penalty_x_max = SP.pitchHalfLength();
    static const double S_penalty_half_width = SP.penaltyAreaHalfWidth();

    if (wm.interceptTable().opponentReachCycle() <= 1) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: canKickAfterDash..exist reachable opponent");
        return false;
    }

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    if (ball_next.absX() > SP.pitchHalfLength() - 0.2
        || ball_next.absY() > SP.pitchHalfWidth() - 0.2) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: canKickAfterDash..next ball pos is out of pitch");
        return false;
    }

    const AngleDeg accel_angle = (*dash_power >= 0.0) ? self.body() : self.body() - 180.0;

    const double max_accel_mag = std::fabs(*dash_power) * type.dashPowerRate() * self.effort();
    double accel_mag = max_accel_mag;
    // normalizeAccel() may shorten accel_mag to keep the new speed within the type's limit; the
    // power is then scaled by the same ratio, e.g. an acceleration cut from 1.0 to 0.6 turns power
    // 100 into 60. A zero power skips the division.
    if (type.normalizeAccel(self.vel(), accel_angle, &accel_mag) && max_accel_mag > 0.0) {
        *dash_power *= accel_mag / max_accel_mag;
    }

    const Vector2D my_vel = self.vel() + Vector2D::polar2vector(accel_mag, accel_angle);
    const Vector2D my_pos = self.pos() + my_vel;
    const double ball_dist = my_pos.dist(ball_next);

    const double noise_buf
        = my_vel.r() * SP.playerRand() * 0.5 + wm.ball().vel().r() * SP.ballRand() * 0.5;
    dlog.addText(Logger::DRIBBLE, "body_dribble2008: canKickAfterDash. ball_dist= %.2f, noise= %.2f",
                 ball_dist, noise_buf);

    // Rejected when the ball would lie 150 degrees or more off the dash direction, at or beyond
    // the kickable area less noise and 0.2 m, or within player plus ball size so that the two
    // collide.
    if (((ball_next - my_pos).th() - accel_angle).abs() >= 150.0
        || type.kickableArea() - noise_buf - 0.2 <= ball_dist
        || ball_dist - noise_buf <= type.playerSize() + SP.ballSize()) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: canKickAfterDash. no kickable after one dash.");
        return false;
    }

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: canKickAfterDash. kickable after one dash");

    for (const PlayerObject* opp : wm.opponentsFromBall()) {
        // The first opponent more than 8 m from the player ends the check; those seen over 5
        // cycles ago, ghosts and tacklers are skipped.
        if (opp->pos().dist(self.pos()) > 8.0) {
            break;
        }
        if (opp->posCount() > 5 || opp->isGhost() || opp->isTackling()) {
            continue;
        }

        const PlayerType& opp_type = action_internal::type_of(*opp);

        const auto in_penalty_area = [&](const Vector2D& p) {
            return S_penalty_x_min <= p.x && p.x <= S_penalty_x_max
                   && p.absY() <= S_penalty_half_width;
        };
        // A goalie whose own position and the ball's next position both lie in the opponent
        // penalty area can catch, so its catchable area replaces its kickable area.
        const double control_area
            = (opp->goalie() && in_penalty_area(opp->pos()) && in_penalty_area(ball_next))
                  ? SP.catchableArea()
                  : opp_type.kickableArea();

        const Vector2D opp_next = opp->pos() + opp->vel();
        // Without a body direction from the last cycle, the opponent is taken to face the ball.
        const AngleDeg opp_body
            = opp->bodyCount() <= 1 ? opp->body() : (ball_next - opp_next).th();
        // The ball's next position as seen from the opponent's next position, with x along the
        // opponent's body.
        const Vector2D opp_2_ball = (ball_next - opp_next).rotatedVector(-opp_body);

        const double fail_prob = action_internal::tackle_fail_probability(opp_2_ball);
        // A tackle success chance above 0.6 rejects the dash.
        if (fail_prob < 1.0 && 1.0 - fail_prob > 0.6) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: canKickAfterDash. exist tackle opp %d(%.1f %.1f)",
                         opp->unum(), opp->pos().x, opp->pos().y);
            return false;
        }

        const double max_accel
            = SP.maxDashPower() * opp_type.dashPowerRate() * opp_type.effortMax();

        // max_accel is one full dash of the opponent. The ball counts as reachable if it is within
        // control area plus 0.1 sideways and, along x, within one dash or inside that area after a
        // dash forward or back.
        if (opp_2_ball.absY() < control_area + 0.1
            && (opp_2_ball.absX() < max_accel
                || (opp_2_ball + Vector2D(max_accel, 0.0)).r() < control_area + 0.1
                || (opp_2_ball - Vector2D(max_accel, 0.0)).r() < control_area + 0.1)) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: canKickAfterDash. exist kickable opp after dash "
                         "%d(%.1f %.1f)",
                         opp->unum(), opp->pos().x, opp->pos().y);
            return false;
        }

        // A tackle after a forward dash: ball ahead, within tackle width sideways and within
        // tackle distance plus 0.1 once one dash is taken off.
        if (opp_2_ball.absY() < SP.tackleWidth() && opp_2_ball.x > 0.0
            && opp_2_ball.x - max_accel < SP.tackleDist() + 0.1) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: canKickAfterDash. exist tackle opp after dash "
                         "%d(%.1f %.1f)",
                         opp->unum(), opp->pos().x, opp->pos().y);
            return false;
        }
    }

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: canKickAfterDash. ok. no interfere.");
    return true;
}

}  // namespace vorn
