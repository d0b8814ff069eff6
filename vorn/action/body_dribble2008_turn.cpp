// The dribble's turning plans: turn with the ball, kick it to wait for the player while he
// turns, kick it onto the player, or stop it.

#include <vorn/action/body_dribble2008.h>

#include <vorn/action/body_kick_to_relative.h>
#include <vorn/action/intention_dribble2008.h>
#include <vorn/action/internal/dribble_common.h>
#include <vorn/action/internal/player_reach.h>
#include <vorn/action/view_normal.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>

namespace vorn {

// Returns false when the body already points close enough to the target to dash, or the back does
// for a backward dash. Otherwise it tries, in order, a plain turn, a kick followed by turns and
// dashes, and finally a kick that cancels the ball's velocity. Past the margin check it always
// returns true.
bool Body_Dribble2008::doTurn(PlayerAgent* agent, const Vector2D& target_point,
                              const double& dash_power)
{
    const WorldModel& wm = agent->world();
    const SelfObject& self = wm.self();

    const Vector2D my_final_pos = self.inertiaFinalPoint();
    const Vector2D target_rel = target_point - my_final_pos;
    AngleDeg dir_diff = target_rel.th() - self.body();
    // For a backward dash the back must face the target, so 180° is taken off.
    if (dash_power <= 0.0) {
        dir_diff -= 180.0;
    }

    // The tolerance widens for near targets. With M_dist_thr 1 and the target 2 away it is
    // atan(1/2) ≈ 26.6°; at 10 away it would be 5.7°, so the 15° floor applies.
    const double dir_margin_abs
        = std::max(15.0, std::fabs(AngleDeg::atan2_deg(M_dist_thr, target_rel.r())));

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doTurn() dir_diff=%.1f dir_margin=%.1f",
                 dir_diff.degree(), dir_margin_abs);
    if (dir_margin_abs > dir_diff.abs()) {
        return false;
    }

    if (doTurnOnly(agent, dir_diff.degree())) {
        return true;
    }

    if (doKickTurnsDash(agent, target_point, dash_power, dir_diff.degree())) {
        return true;
    }

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doTurn() just stop the ball.");
    const Vector2D& ball_vel = wm.ball().vel();
    // Kicks against the ball's velocity with just enough power to cancel it.
    agent->doKick(ball_vel.r() / self.kickRate(), (-ball_vel).th() - self.body());
    return true;
}

// Turns without touching the ball. This is accepted only when no opponent reaches the ball within
// one cycle and the ball stays kickable next cycle. The ball must also stay kickable two cycles on
// if one turn cannot cover dir_diff, and the first fresh opponent near the ball must not be
// heading through it. Returns false without a command otherwise.
bool Body_Dribble2008::doTurnOnly(PlayerAgent* agent, const double& dir_diff)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();
    const BallObject& ball = wm.ball();

    if (wm.interceptTable().opponentReachCycle() <= 1) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: doTurnOnly()  exist near opponent");
        return false;
    }

    const double my_speed = self.vel().r();
    const double ball_speed = ball.vel().r();
    const Vector2D my_next = self.pos() + self.vel();
    const Vector2D ball_next = ball.pos() + ball.vel();
    const double ball_next_dist = my_next.dist(ball_next);
    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doTurnOnly() next_ball_dist=%.2f",
                 ball_next_dist);

    // The kickable radius, shrunk by the noise each speed may add and by a further 0.15.
    const double kickable_thr
        = type.kickableArea() - ball_speed * SP.ballRand() - my_speed * SP.playerRand() - 0.15;
    if (ball_next_dist > kickable_thr) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doTurnOnly  not kickable at next. next_ball_dist=%f",
                     ball_next_dist);
        return false;
    }

    // effective_turn gives the angle one maximum-moment turn achieves at the current speed. If
    // that falls short a second turn is needed, so the ball must still be in reach two cycles on.
    if (std::fabs(dir_diff) > effective_turn(SP.maxMoment(), my_speed, type.inertiaMoment())) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doTurnOnly() cannot turn by 1 step. angle_diff = %.1f",
                     dir_diff);
        const double next2_ball_dist = self.inertiaPoint(2).dist(ball.inertiaPoint(2));
        if (next2_ball_dist > kickable_thr) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: doTurnOnly  not kickable at 2 cycles later. "
                         "next2_ball_dsit=%f",
                         next2_ball_dist);
            return false;
        }
    }

    // Only the first opponent that is not a ghost and has posCount at most 5 is checked; the break
    // after him ends the loop.
    for (const PlayerObject* opp : wm.opponentsFromBall()) {
        if (opp->isGhost() || opp->posCount() > 5) {
            continue;
        }
        const Vector2D opp_next = opp->pos() + opp->vel();
        // His movement line follows his body when it was seen this cycle, otherwise his velocity
        // direction. He counts as a threat when that line passes within 1.1 of the ball's next
        // position and he is already within 2.0 of it.
        const Line2D opp_line(opp_next, opp->bodyCount() == 0 ? opp->body() : opp->vel().th());
        if (opp_line.dist(ball_next) < 1.1 && opp->pos().dist(ball_next) < 2.0) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: doTurnOnly  opponent maybe reach the ball");
            return false;
        }
        break;
    }

    agent->debugClient().addMessage("TurnOnly");
    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doTurnOnly  done. required_moment = %.1f",
                 dir_diff);
    return agent->doTurn(AngleDeg(dir_diff));
}

// Counts the turns needed, and when at most two are needed and ball x is positive, tries
// doKickTurnsDashes. Then it tries colliding with the ball, and finally kicks the ball to a keep
// point beside the player so it waits while he turns, registering n_turn turns and one dash. It
// returns false when the kick is too strong and the fallback point would lie near the boundary.
// Other paths return the result of the command issued.
bool Body_Dribble2008::doKickTurnsDash(PlayerAgent* agent, const Vector2D& target_point,
                                       const double& dash_power, const double& dir_diff)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();
    const BallObject& ball = wm.ball();

    const Vector2D my_final_pos = self.inertiaFinalPoint();
    const AngleDeg target_angle = (target_point - my_final_pos).th();

    double dir_diff_abs = std::fabs(dir_diff);
    // Speed starts one decay lower because the kick cycle comes first. Each pass subtracts one
    // turn's worth at the decaying speed, up to MAX_TURNS: if a turn covers 60°, a 100° difference
    // takes two turns.
    double my_speed = self.vel().r() * type.playerDecay();
    int n_turn = 0;
    while (dir_diff_abs > 0.0 && n_turn < dribble_internal::MAX_TURNS) {
        dir_diff_abs -= std::min(effective_turn(SP.maxMoment(), my_speed, type.inertiaMoment()),
                                 dir_diff_abs);
        ++n_turn;
        my_speed *= type.playerDecay();
    }

    if (n_turn <= 2 && ball.pos().x > 0.0
        && doKickTurnsDashes(agent, target_point, dash_power, n_turn)) {
        return true;
    }

    AngleDeg keep_global_angle(0.0);
    const bool exist_opp = existCloseOpponent(agent, &keep_global_angle);

    if (!exist_opp && doCollideForTurn(agent, std::fabs(dir_diff), true)) {
        dlog.addText(Logger::DRIBBLE, "body_dribble2008: doKickTurnsDash() no opp. collide with ball");
        return true;
    }

    const double decay = type.playerDecay();
    // The player's drift over the kick and turn cycles, with no dash, as a multiple of his current
    // velocity.
    const Vector2D my_pos = self.vel() * dribble_internal::series_term(decay, n_turn + 1);
    const double control_dist = type.kickableArea() * 0.7;

    const PlayerObject* near_opp = WorldModel::getFirstPlayer(wm.opponentsFromBall(), 5, true);

    AngleDeg keep_angle;
    if (near_opp && near_opp->pos().dist(ball.pos()) < 5.0) {
        // The keep point farthest from where the opponent will be; the direction nearest the
        // target among equals.
        const Vector2D opp_next = near_opp->pos() + near_opp->vel();
        double best_dist = -1.0;
        int best_offset = 0;
        // 19 candidate offsets from -90° to +90° around the target direction, 10° apart.
        for (int offset = -90; offset <= 90; offset += 10) {
            const Vector2D keep_point
                = self.pos() + my_pos
                  + Vector2D::polar2vector(control_dist, target_angle + double(offset));
            const double d = keep_point.dist(opp_next);
            if (d > best_dist + 1.0e-9
                || (std::fabs(d - best_dist) <= 1.0e-9 && std::abs(offset) < std::abs(best_offset))) {
                best_dist = d;
                best_offset = offset;
            }
        }
        keep_angle = target_angle + double(best_offset);
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doKickTurnsDash. target_angle = %.0f best_keep_angle = "
                     "%.0f  rel = %.0f",
                     target_angle.degree(), keep_angle.degree(), double(best_offset));
    } else if (exist_opp) {
        // The opponent is 5 or more from the ball but existCloseOpponent reported one, so his
        // escape angle is used.
        keep_angle = keep_global_angle;
    } else {
        // With no opponent near, the ball is kept 35° off the target direction, on the side it is
        // on now.
        const double ball_rel = (ball.angleFromSelf() - target_angle).degree();
        keep_angle = (0.0 < ball_rel && ball_rel < 180.0) ? target_angle + 35.0
                                                           : target_angle - 35.0;
    }

    // The ball must reach the keep point beside the drifted player, with n_turn + 2 passed to
    // series_term.
    const double term = dribble_internal::series_term(SP.ballDecay(), n_turn + 2);
    const Vector2D required_first_vel = dribble_internal::first_velocity(
        my_pos + Vector2D::polar2vector(control_dist, keep_angle) - ball.rpos(), term);
    const Vector2D required_accel = required_first_vel - ball.vel();
    const double required_kick_power = required_accel.r() / self.kickRate();

    // When the kick cannot be made, Body_KickToRelative places the ball at the keep point instead.
    // This is skipped if that point, taken from the player's next position, lies within 0.5 of the
    // pitch edge.
    if (required_kick_power > SP.maxPower() || required_first_vel.r() > SP.ballSpeedMax()) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doKickTurnsDash. kick power over= %.2f or required "
                     "speed over= %.2f",
                     required_kick_power, required_first_vel.r());
        const Vector2D ball_next
            = self.pos() + self.vel() + Vector2D::polar2vector(control_dist, keep_angle);
        if (ball_next.absX() > SP.pitchHalfLength() - 0.5
            || ball_next.absY() > SP.pitchHalfWidth() - 0.5) {
            dlog.addText(Logger::DRIBBLE,
                         "body_dribble2008: doKickTurnsDash. maybe out of pitch. "
                         "keep_pos=(%.1f %.1f)",
                         ball_next.x, ball_next.y);
            return false;
        }
        agent->debugClient().addMessage("DribRotPowerOver");
        return Body_KickToRelative(control_dist, keep_angle - self.body(), false).execute(agent);
    }

    dlog.addText(Logger::DRIBBLE, "body_dribble2008: doKickTurnsDash() kick -> turn[%d]", n_turn);
    agent->debugClient().addMessage("DribKT%dD", n_turn);
    agent->setIntention(new IntentionDribble2008(target_point, M_dist_thr, n_turn, 1,
                                                 std::fabs(dash_power), dash_power < 0.0,
                                                 wm.time()));
    if (wm.gameMode().type() == GameMode::PlayOn && n_turn >= 2) {
        agent->setViewAction(new View_Normal());
    }
    return agent->doKick(required_kick_power, required_accel.th() - self.body());
}

// Plans a kick, n_turn turns, then 2 to 5 dashes, with the ball rolling to a trap point just ahead
// of the player's position after the last dash. The longest dash count that passes the pitch,
// kick, collision and opponent tests is kicked at once, with its intention registered. Returns
// false if none passes.
bool Body_Dribble2008::doKickTurnsDashes(PlayerAgent* agent, const Vector2D& target_point,
                                         const double& dash_power, const int n_turn)
{
    static std::vector<Vector2D> S_self_cache;
    constexpr int MAX_DASH = 5;

    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();
    const BallObject& ball = wm.ball();

    createSelfCache(agent, target_point, dash_power, n_turn, MAX_DASH, S_self_cache);
    dlog.addText(Logger::DRIBBLE,
                 "body_dribble2008: doKickTurnsDashes() target=(%.1f %.1f) dash_power=%.1f "
                 "n_turn=%d",
                 target_point.x, target_point.y, dash_power, n_turn);

    // Dashes point from the position after turning to the target. The trap point lies ahead along
    // this direction by body plus ball radius plus a fifth of the kickable margin.
    const AngleDeg accel_angle = (target_point - S_self_cache[n_turn]).th();
    const Vector2D trap_rel = Vector2D::polar2vector(
        type.playerSize() + type.kickableMargin() * 0.2 + SP.ballSize(), accel_angle);

    // Counts are tried from longest to shortest, so the first to pass is the longest.
    for (int n_dash = MAX_DASH; n_dash >= 2; --n_dash) {
        // Cycles until the trap: the kick cycle, the turns and the dashes. Cache entry n_turn +
        // n_dash is the player's position at that time.
        const int dribble_step = n_turn + n_dash + 1;
        const Vector2D ball_trap_pos = S_self_cache[n_turn + n_dash] + trap_rel;
        dlog.addText(Logger::DRIBBLE, "_ n_turn=%d n_dash=%d ball_trap=(%.1f %.1f)", n_turn,
                     n_dash, ball_trap_pos.x, ball_trap_pos.y);
        if (ball_trap_pos.absX() > SP.pitchHalfLength() - 0.5
            || ball_trap_pos.absY() > SP.pitchHalfWidth() - 0.5) {
            dlog.addText(Logger::DRIBBLE, "__xx out of pitch");
            continue;
        }

        const double term = dribble_internal::series_term(SP.ballDecay(), dribble_step);
        // The ball rolls from its current position to the trap point, so its first velocity is
        // derived for dribble_step cycles.
        const Vector2D first_vel
            = dribble_internal::first_velocity(ball_trap_pos - ball.pos(), term);
        const Vector2D kick_accel = first_vel - ball.vel();
        const double kick_power = kick_accel.r() / self.kickRate();
        if (kick_power > SP.maxPower() || kick_accel.r() > SP.ballAccelMax()
            || first_vel.r() > SP.ballSpeedMax()) {
            dlog.addText(Logger::DRIBBLE,
                         "__xx cannot kick. first_vel=(%.1f %.1f)r%.2f accel=(%.1f %.1f)r%.2f "
                         "power=%.1f",
                         first_vel.x, first_vel.y, first_vel.r(), kick_accel.x, kick_accel.y,
                         kick_accel.r(), kick_power);
            continue;
        }

        // Rejects kicks that put the ball, next cycle, within collision distance plus 0.1 of the
        // player's own next position.
        if ((ball.pos() + first_vel).dist(S_self_cache[0])
            < type.playerSize() + SP.ballSize() + 0.1) {
            dlog.addText(Logger::DRIBBLE,
                         "__xx maybe collision. first_vel=(%.1f %.1f)r%.2f accel=(%.1f "
                         "%.1f)r%.2f power=%.1f",
                         first_vel.x, first_vel.y, first_vel.r(), kick_accel.x, kick_accel.y,
                         kick_accel.r(), kick_power);
            continue;
        }

        bool success = true;
        // Every opponent within 30 of the player, up to the first farther one in the list, must
        // need more than dribble_step cycles to reach the trap point.
        for (const PlayerObject* opp : wm.opponentsFromSelf()) {
            if (opp->distFromSelf() > 30.0) {
                break;
            }
            const PlayerType& opp_type = action_internal::type_of(*opp);

            // A goalkeeper inside their penalty area controls the ball within the catchable area;
            // any other opponent within his kickable area.
            const double control_area
                = (opp->goalie() && ball_trap_pos.x > SP.theirPenaltyAreaLineX()
                   && ball_trap_pos.absY() < SP.penaltyAreaHalfWidth())
                      ? SP.catchableArea()
                      : opp_type.kickableArea();

            // The estimate is used only when its count is lower than the count since last seen;
            // otherwise the last seen value is used.
            const Vector2D opos = opp->posCount() < opp->seenPosCount() ? opp->pos()
                                                                         : opp->seenPos();
            const bool use_estimated_vel = opp->velCount() < opp->seenVelCount();
            const Vector2D ovel = use_estimated_vel ? opp->vel() : opp->seenVel();
            const int vel_count = use_estimated_vel ? opp->velCount() : opp->seenVelCount();

            // A fresh velocity is extrapolated over all dribble_step cycles of decaying drift; a
            // stale one for a single cycle only.
            const Vector2D opp_pos
                = opp->velCount() < 2
                      ? opos + ovel * dribble_internal::series_term(opp_type.playerDecay(),
                                                                    dribble_step)
                      : opos + ovel;
            const Vector2D opp_to_pos = ball_trap_pos - opp_pos;
            const double opp_dist = opp_to_pos.r();

            int opp_turn_step = 0;
            bool count_turn = true;
            double angle = 0.0;
            // The angle to turn uses his body if its count is under 2, else his velocity direction
            // if either count is recent. With neither, no turns are charged.
            if (opp->bodyCount() < 2) {
                angle = (opp_to_pos.th() - opp->body()).abs();
            } else if (opp->bodyCount() <= 5 || vel_count < 6) {
                angle = (opp_to_pos.th() - ovel.th()).abs();
            } else {
                count_turn = false;
            }
            if (count_turn) {
                // Within the control area no turn is needed (margin 180°). Farther out he must
                // face within asin(control_area / opp_dist), at least 15°. Each turn removes
                // maxMoment / (speed * inertia + 1) as his speed decays.
                const double turn_margin
                    = opp_dist > control_area
                          ? std::max(15.0, AngleDeg::asin_deg(control_area / opp_dist))
                          : 180.0;
                double opp_speed = ovel.r();
                while (angle > turn_margin && opp_turn_step < dribble_internal::MAX_TURNS) {
                    ++opp_turn_step;
                    angle -= SP.maxMoment() / (opp_speed * opp_type.inertiaMoment() + 1.0);
                    opp_speed *= opp_type.playerDecay();
                }
            }

            // The distance he must cover; if he is already within reach (with 0.2 spare), the plan
            // fails.
            const double remaining = opp_dist - control_area - 0.2;
            if (remaining < 0.0) {
                dlog.addText(Logger::DRIBBLE,
                             "__xx step=%d opponent %d(%.1f %.1f) is already at receive point",
                             dribble_step, opp->unum(), opp->pos().x, opp->pos().y);
                success = false;
                break;
            }

            // Up to 10 cycles of posCount are taken off his time. Example: 1 turn, posCount 3 and
            // 6 cycles to run give 4, which fails any dribble_step of 4 or more.
            const int opp_reach_step = opp_turn_step - std::min(std::max(opp->posCount(), 0), 10)
                                       + opp_type.cyclesToReachDistance(remaining);
            if (opp_reach_step <= dribble_step) {
                dlog.addText(Logger::DRIBBLE,
                             "__xx step=%d opponent %d (%.1f %.1f) can reach faster then self. "
                             "opp_step=%d(turn=%d)",
                             dribble_step, opp->unum(), opp->pos().x, opp->pos().y,
                             opp_reach_step, opp_turn_step);
                success = false;
                break;
            }
            dlog.addText(Logger::DRIBBLE,
                         "__ok step=%d opponent %d (%.1f %.1f) opp_step=%d(turn=%d)",
                         dribble_step, opp->unum(), opp->pos().x, opp->pos().y, opp_reach_step,
                         opp_turn_step);
        }
        if (!success) {
            continue;
        }

        agent->debugClient().addMessage("DribKT%dD%d:%.0f", n_turn, n_dash, dash_power);
        agent->debugClient().addLine(self.pos(), S_self_cache[n_turn + n_dash]);
        agent->debugClient().addCircle(ball_trap_pos, 0.15);
        dlog.addText(Logger::DRIBBLE,
                     "<<<<< turn=%d dash=%d. first_vel=(%.1f %.1f) accel=(%.1f %.1f) "
                     "power=%.1f",
                     n_turn, n_dash, first_vel.x, first_vel.y, kick_accel.x, kick_accel.y,
                     kick_power);
        agent->doKick(kick_power, kick_accel.th() - self.body());
        agent->setIntention(new IntentionDribble2008(target_point, M_dist_thr, n_turn, n_dash,
                                                     std::fabs(dash_power), dash_power < 0.0,
                                                     wm.time()));
        // The normal view is set when turns and dashes together exceed two cycles.
        if (n_turn + n_dash > 2) {
            agent->setViewAction(new View_Normal());
        }
        return true;
    }

    return false;
}

// Sends the ball into the player via doCollideWithBall when one turn, made after a kick if
// kick_first, cannot cover 90% of dir_diff_abs. Returns false when a single turn is enough or the
// collision kick cannot be made.
bool Body_Dribble2008::doCollideForTurn(PlayerAgent* agent, const double& dir_diff_abs,
                                        const bool kick_first)
{
    const WorldModel& wm = agent->world();
    const PlayerType& type = wm.self().playerType();

    double my_speed = wm.self().vel().r();
    // The kick cycle decays the speed before the turn.
    if (kick_first) {
        my_speed *= type.playerDecay();
    }

    if (effective_turn(ServerParam::i().maxMoment(), my_speed, type.inertiaMoment())
        > 0.9 * dir_diff_abs) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doCollideForTurn.  can face to target by next turn");
        return false;
    }

    if (doCollideWithBall(agent)) {
        agent->debugClient().addMessage("CollideForTurn");
        return true;
    }
    return false;
}

bool Body_Dribble2008::doCollideWithBall(PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    const SelfObject& self = wm.self();

    // The ball's position relative to the player next cycle is rpos + ball vel + accel - self vel.
    // Setting that to zero gives this acceleration, so the kick sends the ball to where the player
    // will be.
    const Vector2D required_accel = self.vel() - wm.ball().rpos() - wm.ball().vel();
    const double required_power = required_accel.r() / self.kickRate();
    // Up to 10% over maximum power is accepted, with the kick clipped to maxPower, so the ball
    // then falls slightly short.
    if (required_power > SP.maxPower() * 1.1) {
        dlog.addText(Logger::DRIBBLE,
                     "body_dribble2008: doCollideWithBall.  over max power(%.1f). never collide",
                     required_power);
        return false;
    }

    return agent->doKick(std::min(required_power, SP.maxPower()),
                         required_accel.th() - self.body());
}

}  // namespace vorn
