/*
 * Carries out a queued dribble over consecutive cycles. The queue is two counters, turns first and
 * then dashes, and one step is consumed per execute(). finished() ends the intention on an empty
 * queue, a skipped cycle, reaching the target, or a pass request heard that cycle. execute() gives
 * up when the ball would leave the pitch or an opponent interferes; otherwise it runs one turn or
 * dash and sets neck and view actions. M_last_execute_time ties the two together: finished()
 * expects execute() to have run in the previous cycle.
 */
#include <vorn/action/intention_dribble2008.h>

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/view_normal.h>
#include <vorn/action/view_synch.h>
#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/line_2d.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/world_model.h>
#include <vorn/util/game_mode.h>

#include <algorithm>
#include <cmath>

namespace vorn {

bool IntentionDribble2008::finished(const PlayerAgent* agent)
{
    const WorldModel& wm = agent->world();

    if (M_turn_step + M_dash_step == 0) {
        dlog.addText(Logger::DRIBBLE, "intention_dribble2008: finished() check finished. empty queue");
        return true;
    }

    // Any gap since the last execute() ends the intention, e.g. last run at cycle 100 and now 102.
    if (M_last_execute_time.cycle() + 1 != wm.time().cycle()) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: finished(). last execute time is not match");
        return true;
    }

    // Both ball and player within 2.0 of the target; squared distances avoid a square root.
    if (wm.ball().pos().dist2(M_target_point) < 2.0 * 2.0
        && wm.self().pos().dist2(M_target_point) < 2.0 * 2.0) {
        dlog.addText(Logger::DRIBBLE, "intention_dribble2008: finished(). reached target point");
        return true;
    }

    // The cycle after the last execute, with the current stopped count, so only a pass request
    // heard at exactly that time ends the dribble.
    const GameTime this_cycle(M_last_execute_time.cycle() + 1, wm.time().stopped());
    if (wm.audioMemory().passRequestTime() == this_cycle) {
        dlog.addText(Logger::DRIBBLE, "intention_dribble2008: finished(). heard pass request.");
        return true;
    }

    dlog.addText(Logger::DRIBBLE, "intention_dribble2008: finished(). not finished yet.");
    return false;
}

bool IntentionDribble2008::execute(PlayerAgent* agent)
{
    if (M_turn_step + M_dash_step == 0) {
        dlog.addText(Logger::DRIBBLE, "intention_dribble2008: execute. empty queue.");
        return false;
    }

    const WorldModel& wm = agent->world();

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // Uses a 0.5 margin inside the default pitch half-length and half-width.
    if (ball_next.absX() > ServerParam::DEFAULT_PITCH_LENGTH * 0.5 - 0.5
        || ball_next.absY() > ServerParam::DEFAULT_PITCH_WIDTH * 0.5 - 0.5) {
        // The queue stays; the time test ends the intention next cycle.
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: execute(). ball will be out of pitch. stop "
                     "intention.");
        return false;
    }

    // checkOpponent() calls clear() itself whenever it reports interference.
    if (checkOpponent(wm)) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: execute(). but exist interfere opponent. cancel "
                     "intention.");
        return false;
    }

    // Every turn runs before any dash; a failed step calls clear() and gives up.
    if (M_turn_step > 0) {
        if (!doTurn(agent)) {
            dlog.addText(Logger::DRIBBLE,
                         "intention_dribble2008: exuecute() failed to. turn. clear intention");
            clear();
            return false;
        }
    } else if (M_dash_step > 0) {
        if (!doDash(agent)) {
            dlog.addText(Logger::DRIBBLE,
                         "intention_dribble2008: execute() failed to. dash.  clear intention");
            clear();
            return false;
        }
    } else {
        return false;
    }

    const bool penalty_taken = (wm.gameMode().type() == GameMode::PenaltyTaken_);
    const PlayerObject* goalie = wm.getOpponentGoalie();
    // Looks at the goalie during a penalty, checks for the goalie or scans near the opponent goal
    // (x > 36, |y| < 20) otherwise, and scans the field in all other cases.
    if (penalty_taken && goalie) {
        agent->setNeckAction(new Neck_TurnToPoint(goalie->pos()));
    } else if (!penalty_taken && wm.self().pos().x > 36.0 && wm.self().pos().absY() < 20.0) {
        agent->setNeckAction(new Neck_TurnToGoalieOrScan(2));
    } else {
        agent->setNeckAction(new Neck_ScanField());
    }

    // More than one step left after this one: keep the normal width.
    if (wm.gameMode().type() == GameMode::PlayOn && M_turn_step + M_dash_step > 1) {
        agent->setViewAction(new View_Normal());
    } else {
        agent->setViewAction(new View_Synch());
    }

    // Recorded only on success, so finished() next cycle sees an unbroken run.
    M_last_execute_time = wm.time();
    dlog.addText(Logger::DRIBBLE, "intention_dribble2008: execute(). done");
    agent->debugClient().addMessage("DribbleQ");
    agent->debugClient().setTarget(M_target_point);
    return true;
}

bool IntentionDribble2008::doTurn(PlayerAgent* agent)
{
    if (M_turn_step < 1) {
        return false;
    }
    // Decremented before any check, so the step is used up even when the turn is abandoned.
    --M_turn_step;

    const WorldModel& wm = agent->world();
    const Vector2D my_final = wm.self().inertiaFinalPoint();
    const AngleDeg target_angle = (M_target_point - my_final).th();
    AngleDeg angle_diff = target_angle - wm.self().body();
    // In back-dash mode the back must face the target, hence the 180 degree offset.
    if (M_back_dash_mode) {
        angle_diff -= 180.0;
    }

    // The tolerance is the angle M_dist_thr subtends at the target distance, at least 15 degrees;
    // e.g. dist_thr 1 at 2 gives about 26.6, at 10 about 5.7, so 15 is used.
    const double angle_margin
        = std::max(15.0, std::fabs(AngleDeg::atan2_deg(M_dist_thr, my_final.dist(M_target_point))));

    if (angle_diff.abs() < angle_margin) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: doTurn.  but already facing. diff = %.1f  "
                     "margin=%.1f",
                     angle_diff.degree(), angle_margin);
        clear();
        return false;
    }

    dlog.addText(Logger::DRIBBLE, "intention_dribble2008: doTurn. turn to (%.2f, %.2f)",
                 M_target_point.x, M_target_point.y);
    return agent->doTurn(angle_diff);
}

bool IntentionDribble2008::doDash(PlayerAgent* agent)
{
    if (M_dash_step < 1) {
        return false;
    }
    --M_dash_step;

    const WorldModel& wm = agent->world();
    const SelfObject& self = wm.self();
    const PlayerType& type = self.playerType();

    // A back dash accelerates opposite the body with negative power.
    const AngleDeg accel_angle = M_back_dash_mode ? self.body() - 180.0 : self.body();
    double used_power
        = self.getSafetyDashPower(M_back_dash_mode ? -M_dash_power_abs : M_dash_power_abs);

    // When normalizeAccel reports a change, the power is scaled by the new-to-old acceleration
    // ratio (0.6 cut to 0.3 halves it). The > 0 test avoids dividing by zero.
    const double max_accel_mag = std::fabs(used_power) * type.dashPowerRate() * self.effort();
    double accel_mag = max_accel_mag;
    if (type.normalizeAccel(self.vel(), accel_angle, &accel_mag) && max_accel_mag > 0.0) {
        used_power *= accel_mag / max_accel_mag;
    }

    const Vector2D my_next
        = self.pos() + self.vel() + Vector2D::polar2vector(accel_mag, accel_angle);
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // The ball's next position relative to the player's next one, rotated so x runs along the dash
    // and y is the sideways offset.
    const Vector2D ball_next_rel = (ball_next - my_next).rotatedVector(-accel_angle);
    const double ball_next_dist = ball_next_rel.r();

    // Player and ball bodies would overlap next cycle.
    if (ball_next_dist < type.playerSize() + ServerParam::i().ballSize()) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: doDash() collision may occur. ball_dist = %f",
                     ball_next_dist);
        clear();
        return false;
    }

    // A sideways offset beyond the kickable area minus 0.1 would leave the ball out of reach.
    if (ball_next_rel.absY() > type.kickableArea() - 0.1) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: doDash() next Y difference is over. y_diff = %f",
                     ball_next_rel.absY());
        clear();
        return false;
    }

    // After the last dash the ball must stay kickable with a 0.15 margin. Earlier dashes fail only
    // when the ball falls behind (over 90 degrees off the dash) and beyond the kickable area minus
    // 0.2.
    if (M_dash_step == 0) {
        if (ball_next_dist > type.kickableArea() - 0.15) {
            dlog.addText(Logger::DRIBBLE,
                         "intention_dribble2008: doDash() last dash. but not kickable at next. "
                         "ball_dist=%f",
                         ball_next_dist);
            clear();
            return false;
        }
    } else if ((accel_angle - (ball_next - my_next).th()).abs() > 90.0
               && ball_next_dist > type.kickableArea() - 0.2) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: doDash() dash. but run over. ball_dist=%f",
                     ball_next_dist);
        clear();
        return false;
    }

    dlog.addText(Logger::DRIBBLE, "intention_dribble2008: doDash() power=%.1f  accel_mag=%.2f",
                 used_power, accel_mag);
    // Dash direction 0 is relative to the body; a negative power gives the back dash.
    return agent->doDash(used_power, AngleDeg(0.0));
}

bool IntentionDribble2008::checkOpponent(const WorldModel& world)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D ball_next = world.ball().pos() + world.ball().vel();

    const PlayerObject* goalie = world.getOpponentGoalie();
    // Inside the default penalty area, a goalie within catch range plus one max-speed step of the
    // ball ends the dribble.
    if (ball_next.x > ServerParam::DEFAULT_PITCH_LENGTH * 0.5
                          - ServerParam::DEFAULT_PENALTY_AREA_LENGTH
        && ball_next.absY() < ServerParam::DEFAULT_PENALTY_AREA_WIDTH * 0.5 && goalie
        && goalie->distFromBall() < SP.catchableArea() + SP.defaultPlayerSpeedMax()) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: existOpponent(). but exist near opponent goalie");
        clear();
        return true;
    }

    const PlayerObject* nearest_opp
        = WorldModel::getFirstPlayer(world.opponentsFromSelf(), 5, true);

    if (!nearest_opp) {
        dlog.addText(Logger::DRIBBLE, "intention_dribble2008: existOppnent(). No opponent");
        return false;
    }

    // An opponent within the default kickable area plus 0.2 of the ball ends the dribble.
    if (nearest_opp->distFromBall() < SP.defaultKickableArea() + 0.2) {
        dlog.addText(Logger::DRIBBLE, "intention_dribble2008: existOpponent(). but exist kickable opp");
        clear();
        return true;
    }

    // Opponents farther from the ball's next position than one max-speed step plus kickable reach
    // plus 0.3 are ignored.
    if (nearest_opp->pos().dist(ball_next)
        >= SP.defaultPlayerSpeedMax() + SP.defaultKickableArea() + 0.3) {
        return false;
    }

    const Vector2D opp_next = nearest_opp->pos() + nearest_opp->vel();

    // With a freshly seen body (count 0) or a speed over 0.2, the opponent's path is a line
    // through its next position. A ball more than 1.2 off that line is left alone; otherwise it
    // ends the dribble only within 1.8 of the opponent's next position.
    if (nearest_opp->bodyCount() == 0 || nearest_opp->vel().r() > 0.2) {
        const Line2D opp_line(opp_next, nearest_opp->bodyCount() == 0 ? nearest_opp->body()
                                                                       : nearest_opp->vel().th());
        if (opp_line.dist(ball_next) > 1.2) {
            dlog.addText(Logger::DRIBBLE, "intention_dribble2008: existOpponent(). opp never reach.");
        } else if (opp_next.dist(ball_next) < 0.6 * 3.0) {
            dlog.addText(Logger::DRIBBLE,
                         "intention_dribble2008: existOpponent(). but opp may reachable(1).");
            clear();
            return true;
        }
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: existOpponent(). opp angle is known. opp may not be "
                     "reached.");
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: existOpponent(). exist near opp. but avoidable?");
        return false;
    }

    // With no known heading, any opponent whose next position is within 2.4 of the ball's ends the
    // dribble.
    if (opp_next.dist(ball_next) < 2.4) {
        dlog.addText(Logger::DRIBBLE,
                     "intention_dribble2008: existOpponent(). but opp may reachable(2).");
        clear();
        return true;
    }

    dlog.addText(Logger::DRIBBLE,
                 "intention_dribble2008: existOpponent(). exist near opp. but avoidable?");
    return false;
}

}  // namespace vorn
