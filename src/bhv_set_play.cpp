/*
 * Routes every set play to its behaviour. The goalie is handled first, then our own kick-offs,
 * kick-ins, corners, goal kicks and indirect kicks. Every other mode goes to the generic free kick
 * when it is ours, and to a basic positioning move when it is theirs. The same file holds the
 * helpers those behaviours share. is_kicker picks the one player who takes the kick.
 * get_set_play_dash_power and get_avoid_circle_point steer the others into place while keeping
 * them out of the circle round the ball. The timing helpers read the set-play cycle count and the
 * score to decide whether to delay.
 */
#include <src/bhv_set_play.h>

#include <src/bhv_goalie_free_kick.h>
#include <src/bhv_set_play_free_kick.h>
#include <src/bhv_set_play_goal_kick.h>
#include <src/bhv_set_play_indirect_free_kick.h>
#include <src/bhv_set_play_kick_in.h>
#include <src/bhv_set_play_kick_off.h>
#include <src/bhv_their_goal_kick_move.h>
#include <src/intention_wait_after_set_play_kick.h>
#include <src/strategy.h>

#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_turn_to_angle.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/common/audio_memory.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/player_command.h>
#include <vorn/player/world_model.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <limits>

using vorn::AngleDeg;
using vorn::GameMode;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

namespace {

/// Radius of the circle round the ball that the side not taking the set play keeps out of.
double ball_circle_radius(const vorn::WorldModel& wm)
{
    // The player's size is added so that its body, not just its centre, stays outside the
    // centre-circle radius.
    return ServerParam::i().centerCircleR() + wm.self().playerType().playerSize();
}

/// True when the straight way from the agent to point does not cross the circle, or touches
/// it only well away from the ball's direction.
bool can_go_to(const int index, const vorn::WorldModel& wm, const vorn::Circle2D& circle,
               const Vector2D& point)
{
    const vorn::Segment2D way(wm.self().pos(), point);
    Vector2D sol1, sol2;
    // A segment that meets the circle at two points passes through it and is refused. A single
    // meeting point is accepted only when the heading is more than 80 degrees off the ball's
    // direction, that is, when the player is leaving the circle rather than entering it.
    const int n = circle.intersection(way, &sol1, &sol2);
    dlog.addLine(Logger::TEAM, wm.self().pos(), point, "#0000ff");
    dlog.addText(Logger::TEAM, "bhv_set_play: can_go_to %d (%.2f %.2f) intersections=%d", index,
                 point.x, point.y, n);
    if (n == 0) {
        return true;
    }
    if (n == 1) {
        const AngleDeg dir = (point - wm.self().pos()).th();
        return (dir - wm.ball().angleFromSelf()).abs() > 80.0;
    }
    return false;
}

/// True when point lies off the field margin less one metre.
bool out_of_field(const Vector2D& point)
{
    const ServerParam& SP = ServerParam::i();
    return std::fabs(point.x) > SP.pitchHalfLength() + SP.pitchMargin() - 1.0
           || std::fabs(point.y) > SP.pitchHalfWidth() + SP.pitchMargin() - 1.0;
}

/// True when the foul's ball lies next to either penalty area.
bool near_penalty_area(const Vector2D& ball)
{
    const ServerParam& SP = ServerParam::i();
    // The ball must be within 1 m of the penalty area's width and within 1 m beyond either penalty
    // line, on the goal side.
    return std::fabs(ball.y) < SP.penaltyAreaHalfWidth() + 1.0
           && (ball.x < SP.ourPenaltyAreaLineX() + 1.0
               || ball.x > SP.theirPenaltyAreaLineX() - 1.0);
}

}  // namespace

bool Bhv_SetPlay::execute(vorn::PlayerAgent* agent)
{
    dlog.addText(Logger::TEAM, "bhv_set_play: Bhv_SetPlay");
    const vorn::WorldModel& wm = agent->world();
    const GameMode::Type mode = wm.gameMode().type();
    const bool ours = (wm.gameMode().side() == wm.ourSide());

    // The goalie never reaches the switch and always reports that it acted.
    if (wm.self().goalie()) {
        if (mode == GameMode::BackPass_ || mode == GameMode::IndFreeKick_) {
            Bhv_SetPlayIndirectFreeKick().execute(agent);
        } else {
            Bhv_GoalieFreeKick().execute(agent);
        }
        return true;
    }

    switch (mode) {
    case GameMode::KickOff_:
        if (ours) {
            return Bhv_SetPlayKickOff().execute(agent);
        }
        doBasicTheirSetPlayMove(agent);
        return true;
    case GameMode::KickIn_:
    case GameMode::CornerKick_:
        if (ours) {
            return Bhv_SetPlayKickIn().execute(agent);
        }
        doBasicTheirSetPlayMove(agent);
        return true;
    case GameMode::GoalKick_:
        if (ours) {
            return Bhv_SetPlayGoalKick().execute(agent);
        }
        return Bhv_TheirGoalKickMove().execute(agent);
    case GameMode::BackPass_:
    case GameMode::IndFreeKick_:
        return Bhv_SetPlayIndirectFreeKick().execute(agent);
    // A charge or push foul near a penalty area is played as an indirect free kick; elsewhere it
    // falls through to the generic handling below.
    case GameMode::FoulCharge_:
    case GameMode::FoulPush_:
        if (near_penalty_area(wm.ball().pos())) {
            return Bhv_SetPlayIndirectFreeKick().execute(agent);
        }
        break;
    default:
        break;
    }

    if (wm.gameMode().isOurSetPlay(wm.ourSide())) {
        dlog.addText(Logger::TEAM, "bhv_set_play: our set play");
        return Bhv_SetPlayFreeKick().execute(agent);
    }
    doBasicTheirSetPlayMove(agent);
    return true;
}

Vector2D Bhv_SetPlay::home_position(const vorn::WorldModel& wm)
{
    const Vector2D home = Strategy::i().getPosition(wm.self().unum());
    // An invalid home position falls back to the player's current position, so callers always get
    // a usable point.
    return home.isValid() ? home : wm.self().pos();
}

Vector2D Bhv_SetPlay::their_set_play_target(const vorn::WorldModel& wm, const Vector2D& home)
{
    const Vector2D ball = wm.ball().pos();
    Vector2D target = home;
    const Vector2D d = target - ball;
    // A home within 11 m of the ball is moved onto the 11 m circle on our goal's side, at the same
    // y. For example, ball (0,0) and home (-5,3) give x = -sqrt(121 - 9) ≈ -10.58. |d.y| is below
    // 11 here, so the root is real.
    if (d.r() < 11.0) {
        target.x = ball.x - std::sqrt(11.0 * 11.0 - d.y * d.y);
        // When that point would lie behind x = -45, the home is pushed straight out from the ball
        // to 11 m instead.
        if (target.x < -45.0) {
            target = ball + d.setLengthVector(11.0);
        }
    }
    if (wm.gameMode().type() == GameMode::KickOff_ && ServerParam::i().kickoffOffside()) {
        // At their kick-off with kick-off offside on, the target is kept just inside our half.
        target.x = std::min(target.x, -0.00001);
    }
    return target;
}

void Bhv_SetPlay::doBasicTheirSetPlayMove(vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const Vector2D home = home_position(wm);
    const Vector2D target = their_set_play_target(wm, home);
    const double dash_power = get_set_play_dash_power(wm, home);

    Vector2D sub_target = get_avoid_circle_point(wm, target);
    const double dist_thr = std::max(0.7, wm.ball().distFromSelf() * 0.1);
    // Once the player's inertia point already lies on a detour point, and the real target is more
    // than 10 m from the ball, it heads for the real target so it does not stall beside the
    // circle. dist_thr is max(0.7, 10 % of the ball distance), for example 2.0 m with the ball 20
    // m away.
    if (sub_target.dist2(target) > 1.0e-10 && target.dist(wm.ball().pos()) > 10.0
        && wm.self().inertiaFinalPoint().dist(sub_target) < dist_thr) {
        dlog.addText(Logger::TEAM, "bhv_set_play: reverted to the first target point");
        sub_target = target;
    }

    agent->debugClient().setTarget(target);
    agent->debugClient().addCircle(target, dist_thr);

    if (!vorn::Body_GoToPoint2010(sub_target, dist_thr, dash_power, -1.0, 100, true, 15.0)
             .execute(agent)) {
        const AngleDeg ball_dir = wm.ball().angleFromSelf();
        // With nothing left to walk, the body turns square to the ball. A ball at -30 degrees
        // gives a body of -120, and one at 40 gives 130.
        const AngleDeg body = (ball_dir.degree() < 0.0) ? ball_dir - 90.0 : ball_dir + 90.0;
        vorn::Body_TurnToAngle(body).execute(agent);
    }
    agent->setNeckAction(new vorn::Neck_TurnToBall());
}

double Bhv_SetPlay::get_set_play_dash_power(const vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    return get_set_play_dash_power(wm, home_position(wm));
}

double Bhv_SetPlay::get_set_play_dash_power(const vorn::WorldModel& wm, const Vector2D& home)
{
    const ServerParam& SP = ServerParam::i();
    const vorn::SelfObject& self = wm.self();
    // Full safety power is used in our set plays or when home is level with or behind the player.
    if (wm.gameMode().isOurSetPlay(wm.ourSide()) || home.x <= self.pos().x) {
        return self.getSafetyDashPower(SP.maxDashPower());
    }
    const Vector2D ball = wm.ball().pos();
    // The player also hurries when the ball is deep in our half (x < -30) and ahead of its home.
    if (ball.x < -30.0 && ball.x > home.x) {
        return self.getSafetyDashPower(SP.maxDashPower());
    }
    const double stamina_max = SP.staminaMax();
    double rate = 0.0;
    // Above 80 % stamina the rate is 1.5 · stamina / max, so at full stamina the power is 1.5 ·
    // staminaIncMax · recovery. Below that, the rate scales with the stamina left above the
    // recovery-decrease threshold, and never drops below 0.
    if (self.stamina() > stamina_max * 0.8) {
        rate = 1.5 * self.stamina() / stamina_max;
    } else {
        rate = std::max(0.0, 0.9 * (self.stamina() - SP.recoverDecThrValue()) / stamina_max);
    }
    return self.playerType().staminaIncMax() * self.recovery() * rate;
}

Vector2D Bhv_SetPlay::get_avoid_circle_point(const vorn::WorldModel& wm, const Vector2D& target)
{
    const double r = ball_circle_radius(wm);
    const Vector2D ball = wm.ball().pos();
    const vorn::Circle2D circle(ball, r);
    if (can_go_to(-1, wm, circle, target)) {
        return target;
    }

    const AngleDeg target_dir = (target - wm.self().pos()).th();
    // The first way round is toward the ball's side of the line to the target; base is the
    // direction from the ball to the target.
    const double sign = wm.ball().angleFromSelf().isLeftOf(target_dir) ? 1.0 : -1.0;
    const AngleDeg base = (target - ball).th();

    // Points just outside the circle in 30 degree steps from the target's side: up to 5 one
    // way round, then up to 11 the other, each way until one falls off the field.
    int index = 0;
    Vector2D result = target;
    const auto search = [&](const double step, const int count) {
        for (int i = 1; i <= count; ++i, ++index) {
            // Candidates lie 1 m outside the circle, so the way to them can clear it.
            const Vector2D p = ball + Vector2D::polar2vector(r + 1.0, base + step * i);
            if (out_of_field(p)) {
                dlog.addText(Logger::TEAM, "bhv_set_play: avoid point %d out of field", index);
                return false;
            }
            if (can_go_to(index, wm, circle, p)) {
                result = p;
                return true;
            }
        }
        return false;
    };
    if (search(30.0 * sign, 5) || search(-30.0 * sign, 11)) {
        return result;
    }
    // When neither way yields a passable point, the target is returned unchanged and the player
    // walks straight.
    return target;
}

bool Bhv_SetPlay::is_kicker(const vorn::PlayerAgent* agent)
{
    const Strategy& strategy = Strategy::i();
    HomePositions homes;
    for (int unum = 1; unum <= 11; ++unum) {
        homes[unum - 1] = strategy.getPosition(unum);
    }
    return is_kicker(agent->world(), homes);
}

bool Bhv_SetPlay::is_kicker(const vorn::WorldModel& wm, const HomePositions& homes)
{
    // In our goalie-catch mode only the goalie takes the kick.
    if (wm.gameMode().type() == GameMode::GoalieCatch_
        && wm.gameMode().side() == wm.ourSide() && !wm.self().goalie()) {
        dlog.addText(Logger::TEAM, "bhv_set_play: is_kicker: our goalie catch");
        return false;
    }
    const Vector2D ball = wm.ball().pos();
    const int goalie_unum = wm.ourGoalieUnum();
    int first = -1;
    int second = -1;
    double first_d2 = std::numeric_limits<double>::max();
    double second_d2 = std::numeric_limits<double>::max();
    // The two nearest home positions are kept by squared distance. Because the test is strict, a
    // tie goes to the lower uniform number.
    for (int unum = 1; unum <= 11; ++unum) {
        if (unum == goalie_unum || !homes[unum - 1].isValid()) {
            continue;
        }
        const double d2 = homes[unum - 1].dist2(ball);
        if (d2 < first_d2) {
            second = first;
            second_d2 = first_d2;
            first = unum;
            first_d2 = d2;
        } else if (d2 < second_d2) {
            second = unum;
            second_d2 = d2;
        }
    }

    const int self_unum = wm.self().unum();
    const double self_dist = wm.ball().distFromSelf();
    // A number counts as known when it is this player or has an entry among our players in the
    // world model; ball_dist reads only known numbers.
    const bool first_known = first == self_unum || (first > 0 && wm.ourPlayer(first));
    const bool second_known = second == self_unum || (second > 0 && wm.ourPlayer(second));
    const auto ball_dist = [&](const int unum) {
        return unum == self_unum ? self_dist : wm.ourPlayer(unum)->distFromBall();
    };
    const auto nearest_teammate_dist = [&]() {
        return wm.teammatesFromBall().empty() ? std::numeric_limits<double>::max()
                                              : wm.teammatesFromBall().front()->distFromBall();
    };

    if (!first_known) {
        // With the nearest home unknown, the player kicks unless a teammate is within 90 % of its
        // ball distance. For example, self at 10 m and a teammate at 8.9 m: the teammate kicks.
        const bool result = !(nearest_teammate_dist() < self_dist * 0.9);
        dlog.addText(Logger::TEAM, "bhv_set_play: is_kicker: first unknown, %d", result);
        return result;
    }

    if (second_known && (first == self_unum || second == self_unum)) {
        int kicker = -1;
        // The homes are compared first and the real distances second, each needing a 5 % lead.
        // With no clear lead, the test against the nearest teammate decides.
        if (first_d2 < second_d2 * 0.95) {
            kicker = first;
        } else if (ball_dist(first) < ball_dist(second) * 0.95) {
            kicker = first;
        } else if (ball_dist(second) < ball_dist(first) * 0.95) {
            kicker = second;
        }
        if (kicker != -1) {
            dlog.addText(Logger::TEAM, "bhv_set_play: is_kicker: kicker %d", kicker);
            return kicker == self_unum;
        }
        return !(nearest_teammate_dist() < self_dist * 0.95);
    }

    // Otherwise, for example when this player is not among the two nearest homes, only the owner
    // of the nearest home kicks.
    return first == self_unum;
}

void Bhv_SetPlay::wait_after_chain_kick(vorn::PlayerAgent* agent)
{
    const vorn::PlayerBodyCommand* body = agent->effector().bodyCommand();
    // The wait is set only when this cycle's body command is a kick.
    if (body && body->type() == vorn::PlayerCommand::KICK) {
        agent->setIntention(new IntentionWaitAfterSetPlayKick());
    } else {
        dlog.addText(Logger::TEAM, "bhv_set_play: the chain did not kick, no wait");
    }
}

long Bhv_SetPlay::real_set_play_count(const vorn::WorldModel& wm)
{
    return wm.time().cycle() - wm.lastSetPlayStartTime().cycle();
}

bool Bhv_SetPlay::is_delaying_tactics_situation(const vorn::PlayerAgent* agent)
{
    const vorn::WorldModel& wm = agent->world();
    const ServerParam& SP = ServerParam::i();
    // Delaying stops 15 cycles before the drop ball in a goal kick and 2 in other modes. With a
    // drop-ball time of 200, a goal kick stops delaying at 185.
    const long buffer = (wm.gameMode().type() == GameMode::GoalKick_) ? 15 : 2;
    if (real_set_play_count(wm) >= SP.dropBallTime() - buffer) {
        return false;
    }

    const bool left = (wm.ourSide() == vorn::LEFT);
    const int our_score = left ? wm.gameMode().scoreLeft() : wm.gameMode().scoreRight();
    const int their_score = left ? wm.gameMode().scoreRight() : wm.gameMode().scoreLeft();

    // A recovery heard in the last 10 cycles while we lead allows delaying at any point of the
    // game.
    if (wm.audioMemory().recoveryTime().cycle() >= wm.time().cycle() - 10
        && our_score > their_score) {
        dlog.addText(Logger::TEAM, "bhv_set_play: delaying, recovery heard");
        return true;
    }

    const long threshold
        = std::max(0L, static_cast<long>(SP.halfTime()) * 10 * SP.nrNormalHalfs() - 500);
    if (wm.time().cycle() < threshold) {
        return false;
    }
    return our_score - their_score == 1;
}

double Bhv_SetPlay::forced_pass_speed(const double dist, const double max_speed)
{
    const double decay = ServerParam::i().ballDecay();
    // -1 (as for a distance the ball never covers) when the length is not a number.
    const int n = vorn::clamp_to_int(
        std::ceil(vorn::calc_length_geom_series(max_speed, dist, decay)), -1, 1000000, -1);
    double speed = 0.0;
    // Passes of three cycles or fewer, and unreachable ones (n = -1), get the speed that arrives
    // at 1.4. Longer passes get the first speed that covers dist in exactly n cycles. The result
    // is capped at max_speed.
    if (n <= 3) {
        speed = vorn::calc_first_term_geom_series_last(1.4, dist, decay);
    } else {
        speed = vorn::calc_first_term_geom_series(dist, decay, n);
    }
    return std::min(speed, max_speed);
}

Vector2D Bhv_SetPlay::sidestep_target(const Vector2D& target, const Vector2D& ball,
                                      const long cycle)
{
    const ServerParam& SP = ServerParam::i();
    const Vector2D v = (ball - target).setLengthVector(3.0);
    // m is the cycle modulo 60, kept non-negative for negative cycles. Cycles 0-19 give no shift.
    // Cycle 85 gives m = 25 and a turn of +90 degrees; cycle 110 gives 50 and -90 degrees.
    const long m = ((cycle % 60) + 60) % 60;
    Vector2D result = target;
    if (20 <= m && m < 40) {
        result += v.rotatedVector(90.0);
    } else if (40 <= m) {
        result += v.rotatedVector(-90.0);
    }
    result.x = std::clamp(result.x, -SP.pitchHalfLength(), SP.pitchHalfLength());
    result.y = std::clamp(result.y, -SP.pitchHalfWidth(), SP.pitchHalfWidth());
    return result;
}
