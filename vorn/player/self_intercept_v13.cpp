/*
 * Predicts in how many cycles, and where, the agent can first get the ball under control, and
 * appends InterceptInfo candidates to self_cache, which is then sorted by InterceptInfo::Cmp.
 * predict runs three stages in order. The one-cycle stage tries staying still or a single dash in
 * each legal direction. The short-step stage covers up to MAX_SHORT_STEP cycles with
 * turn-then-dash, forward and backward, plus side dashes at cycle 2. The long-step stage tries
 * turn-then-dash at full power, with a far estimate when nothing else fits. Every stage simulates
 * movement and stamina on local copies of the constructor's self and ball. The one-dash and
 * short-step stages share one static scratch list, so these calls must not overlap.
 */
#include <vorn/player/self_intercept_v13.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/self_object.h>
#include <vorn/util/clamp_to_int.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace vorn {

namespace {

// Largest cycle count a lower bound is allowed to reach before it is turned into an int.
constexpr int MAX_LOWER_CYCLE = 1000000;

// Most dashes whose stamina the final candidate simulates; beyond it the model has long
// settled, and an agent that cannot move at all would otherwise simulate a million cycles.
constexpr int MAX_SIMULATED_DASHES = 1000;

// ceil(value) as a cycle count, kept within [-MAX_LOWER_CYCLE, MAX_LOWER_CYCLE]; NaN gives
// MAX_LOWER_CYCLE.
int
ceil_cycle(const double value)
{
    // Example: ceil(2.3) gives 3; huge or infinite values are held at the bounds, so later int
    // arithmetic stays in range.
    return clamp_to_int(std::ceil(value), -MAX_LOWER_CYCLE, MAX_LOWER_CYCLE, MAX_LOWER_CYCLE);
}

// The lower bound of cycles from the distance to the ball's line of travel less margin.
int
lower_cycle(const SelfObject& self, const BallObject& ball, const double& margin)
{
    const double real_speed = self.playerType().realSpeedMax();
    // A type that cannot move has no finite bound; returning the maximum makes both callers skip
    // their stage.
    if (real_speed <= 0.0) {
        return MAX_LOWER_CYCLE;
    }
    // Rotates the frame so that the ball travels along +x; absY is then the agent's distance from
    // the ball's line. Example: a distance of 3.0, a margin of 1.0 and a speed of 1.0 give
    // ceil(2.0) = 2 cycles.
    const Vector2D rel = (self.pos() - ball.pos()).rotatedVector(-ball.vel().th());
    return ceil_cycle((rel.absY() - margin) / real_speed);
}

// The dash directions relative to the body tried with the given step: the server's range
// when it limits both ends, else the full circle.
void
dash_directions(const double& step, double* first, double* end)
{
    const ServerParam& SP = ServerParam::i();
    // For a limited range, the half-step slack on the end lets the last direction be reached
    // despite float accumulation. For the full circle with a step of 45, the sweep runs -180 to
    // 135, so 180 is not tried twice.
    if (SP.minDashAngle() > -180.0 && SP.maxDashAngle() < 180.0) {
        *first = SP.minDashAngle();
        *end = SP.maxDashAngle() + step * 0.5;
    } else {
        *first = step * std::trunc(-180.0 / step);
        *end = step * std::trunc(180.0 / step) - 1.0;
    }
}

// A direction relative to the body clamped to the server's range and rounded to its step.
double
legal_dash_dir(const double& dir)
{
    const ServerParam& SP = ServerParam::i();
    return SP.discretizeDashAngle(SP.normalizeDashAngle(dir));
}

// The stamina a dash may use now.
double
available_stamina(const StaminaModel& stamina, const PlayerType& ptype,
                  const bool save_recovery, const double& recovery_thr)
{
    if (save_recovery) {
        return std::max(0.0, stamina.stamina() - recovery_thr);
    }
    return stamina.stamina() + ptype.extraStamina();
}

// Forward or backward dash power for the wanted power p and the available stamina.
double
clamp_dash_power(const double& p, const double& available, const bool back_dash)
{
    const ServerParam& SP = ServerParam::i();
    if (back_dash) {
        // A backward power lies between minDashPower and 0, and never below minus half the
        // available stamina. Example: p = -80, available 60 and a minimum of -100 give -30.
        return std::max(-available * 0.5, std::min(0.0, std::max(p, SP.minDashPower())));
    }
    // A forward power is first held within [0, maxDashPower], then cut to the stamina available.
    return std::min(available, std::clamp(p, 0.0, SP.maxDashPower()));
}

// Turns needed until angle is within margin, each turn removing max_turn / (1 + inertia x
// speed) while the speed decays; *angle is left as what remains. A turn moment of 0 or
// less (or one that does not turn at all) stops at MAX_TURN_COUNT.
int
count_turns(const PlayerType& ptype, const double& max_turn, double speed, const double& margin,
            double* angle)
{
    int n_turn = 0;
    while (*angle > margin) {
        // Writing !(max_turn > 0.0) also stops on NaN. Example with the formula above: a max_turn
        // of 180, an inertia of 5 and a speed of 0.2 turn 90 degrees, so 100 degrees with a
        // 20-degree margin needs one turn.
        if (n_turn >= SelfInterceptV13::MAX_TURN_COUNT || !(max_turn > 0.0)) {
            return SelfInterceptV13::MAX_TURN_COUNT;
        }
        *angle -= effective_turn(max_turn, speed, ptype.inertiaMoment());
        speed *= ptype.playerDecay();
        ++n_turn;
    }
    return n_turn;
}

// One dash along dash_angle of the power that would bring the player level with ball_pos
// along that line in remaining cycles (the power clamped to the stamina it may use); moves
// *my_pos, *my_vel and *stamina on by the cycle and returns the power.
double
dash_toward(const PlayerType& ptype, const Vector2D& ball_pos, const AngleDeg& dash_angle,
            const int remaining, const bool save_recovery, const double& recovery_thr,
            const bool back_dash, Vector2D* my_pos, Vector2D* my_vel, StaminaModel* stamina)
{
    const double decay = ptype.playerDecay();
    const Vector2D ball_rel = (ball_pos - *my_pos).rotatedVector(-dash_angle);
    // ball_rel.x is the distance still to cover along the dash line, and first_speed is the speed
    // needed this cycle so that the decaying drift covers it in remaining cycles.
    const double first_speed = calc_first_term_geom_series(ball_rel.x, decay, remaining);
    const double wanted_accel = first_speed - my_vel->rotatedVector(-dash_angle).x;

    const double rate = ptype.dashPowerRate() * stamina->effort();
    double dash_power = 0.0;
    // With a rate of 0 no power moves the agent, so the power stays 0 and the agent only drifts.
    if (rate > 0.0) {
        dash_power = wanted_accel / rate;
        // A backward dash runs along dash_angle with negative power, and the velocity update below
        // uses fabs(power); the sign flip turns a wanted positive acceleration into a negative
        // power.
        if (back_dash) {
            dash_power = -dash_power;
        }
        dash_power = clamp_dash_power(
            dash_power, available_stamina(*stamina, ptype, save_recovery, recovery_thr),
            back_dash);
    }

    *my_vel += Vector2D::polar2vector(std::fabs(dash_power) * rate, dash_angle);
    *my_pos += *my_vel;
    stamina->simulateDash(ptype, dash_power);
    *my_vel *= decay;
    return dash_power;
}

// The scratch lists of the one-dash and short-step choices; single thread, emptied by each
// use, so their storage is kept from cycle to cycle.
std::vector<InterceptInfo>&
scratch_list()
{
    // One list for the whole process. predictShortStep passes it to the turn-dash and side-dash
    // helpers, which append to it; each stage clears it before use.
    static std::vector<InterceptInfo> s_list;
    return s_list;
}

}  // namespace

SelfInterceptV13::SelfInterceptV13(const SelfObject& self, const BallObject& ball,
                                   const SideID our_side, const SideID last_kicker_side,
                                   const GameTime& current,
                                   const std::vector<Vector2D>& ball_pos_cache)
    : M_self(self),
      M_ball(ball),
      M_our_side(our_side),
      M_last_kicker_side(last_kicker_side),
      M_time(current),
      M_ball_pos_cache(ball_pos_cache)
{
}

bool
SelfInterceptV13::isGoalieMode(const Vector2D& ball_pos, const double& x_thr,
                               const double& y_thr) const
{
    // Goalie control applies only to our goalie, while the other side kicked last and the ball
    // lies inside the given x and |y| bounds.
    return M_self.goalie() && M_last_kicker_side != M_our_side && ball_pos.x < x_thr
           && std::fabs(ball_pos.y) < y_thr;
}

void
SelfInterceptV13::predict(const int max_cycle, std::vector<InterceptInfo>& self_cache) const
{
    if (M_ball_pos_cache.size() < 2) {
        dlog.addText(Logger::INTERCEPT, "self_intercept_v13: no ball position cache.");
        std::cerr << M_self.unum() << " [" << M_time.cycle() << ", " << M_time.stopped() << "]"
                  << " no ball position cache." << std::endl;
        return;
    }

    // A staminaCapacity of 0 means that nothing is left to protect, so dashes may use all stamina
    // instead of keeping above the recovery threshold.
    const bool save_recovery = (M_self.staminaCapacity() != 0.0);

    // The order matters: predictLongStep checks whether self_cache is empty, so results from the
    // earlier stages decide whether predictFinal runs.
    predictOneStep(self_cache);
    predictShortStep(max_cycle, save_recovery, self_cache);
    predictLongStep(max_cycle, save_recovery, self_cache);

    std::sort(self_cache.begin(), self_cache.end(), InterceptInfo::Cmp());
}

// ---------------------------------------------------------------------------------------------
// One step

double
SelfInterceptV13::nextControlArea(const Vector2D& ball_next, bool* goalie_mode) const
{
    const ServerParam& SP = ServerParam::i();
    *goalie_mode = isGoalieMode(ball_next, -(SP.pitchHalfLength() - SP.penaltyAreaLength()),
                                SP.penaltyAreaHalfWidth());
    // The x bound is the front line of our own penalty area.
    return *goalie_mode ? SP.catchableArea() : M_self.playerType().kickableArea();
}

void
SelfInterceptV13::predictOneStep(std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();
    const Vector2D ball_next = M_ball.pos() + M_ball.vel();
    bool goalie_mode = false;
    const double control_area = nextControlArea(ball_next, &goalie_mode);

    // Quick rejection: the ball cannot be reached next cycle if it is farther away than its top
    // speed, the agent's top speed and the control area combined.
    if (M_ball.distFromSelf() > SP.ballSpeedMax() + ptype.realSpeedMax() + control_area) {
        return;
    }

    // A dash is tried only when staying still does not bring the ball under control.
    if (!predictNoDash(self_cache)) {
        predictOneDash(self_cache);
    }
}

bool
SelfInterceptV13::predictNoDash(std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    const Vector2D ball_next = M_ball.pos() + M_ball.vel();
    bool goalie_mode = false;
    const double control_area = nextControlArea(ball_next, &goalie_mode);

    const Vector2D self_next = M_self.pos() + M_self.vel();
    const Vector2D ball_rel = (ball_next - self_next).rotatedVector(-M_self.body());
    const double ball_next_dist = ball_rel.r();
    const double ball_noise = M_ball.vel().r() * SP.ballRand();

    // The margin is 0.15 plus a noise term that grows with the ball's speed.
    if (ball_next_dist > control_area - 0.15 - ball_noise) {
        return false;
    }

    // A ball touching the body needs no check. Beyond that distance the full-power kick, with a
    // 10% margin, must exceed the speed the ball would still have, and the negated test treats NaN
    // as failure.
    if (!goalie_mode && ball_next_dist > ptype.playerSize() + SP.ballSize()) {
        // The kick must be able to stop the ball.
        const double kick_rate = ptype.kickRate(ball_next_dist, ball_rel.th().degree());
        const Vector2D next_ball_vel = M_ball.vel() * SP.ballDecay();
        if (!(kick_rate * SP.maxPower() > 1.1 * SP.ballDecay() * next_ball_vel.r())) {
            return false;
        }
    }

    StaminaModel stamina = M_self.staminaModel();
    stamina.simulateWait(ptype);

    // The entry is recorded with 1 turn or wait cycle and no dash, at the agent's own next
    // position.
    self_cache.emplace_back(InterceptInfo::NORMAL, 1, 0, 0.0, AngleDeg(0.0), self_next,
                            ball_next_dist, stamina.stamina());
    return true;
}

void
SelfInterceptV13::predictOneDash(std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    const Vector2D ball_next = M_ball.pos() + M_ball.vel();
    bool goalie_mode = false;
    const double control_area = nextControlArea(ball_next, &goalie_mode);

    std::vector<InterceptInfo>& candidates = scratch_list();
    candidates.clear();

    const double dash_angle_step = std::max(SP.dashAngleStep(), 5.0);
    double first_dir = 0.0;
    double end_dir = 0.0;
    dash_directions(dash_angle_step, &first_dir, &end_dir);

    // Stamina above the recovery threshold less 1. A forward dash may use all of it up to the
    // maximum power, and a backward dash half of it, down to minDashPower.
    const double available
        = M_self.stamina() - SP.recoverDecThr() * SP.staminaMax() - 1.0;
    const double forward_power = std::clamp(available, 0.0, SP.maxDashPower());
    const double back_power = std::min(0.0, std::max(SP.minDashPower(), -0.5 * available));

    // The step is at least 5 degrees, so at most 73 directions.
    for (double dir = first_dir; dir < end_dir; dir += dash_angle_step) {
        const AngleDeg dash_angle = M_self.body() + legal_dash_dir(dir);
        // The direction rate scales how much of the power turns into acceleration in that
        // direction.
        const double dash_rate = M_self.dashRate() * SP.dashDirRate(dir);

        const auto try_powers = [&](const double& fwd, const double& back, InterceptInfo* info) {
            Vector2D max_forward_accel = Vector2D::polar2vector(fwd * dash_rate, dash_angle);
            Vector2D max_back_accel = Vector2D::polar2vector(back * dash_rate, dash_angle);
            ptype.normalizeAccel(M_self.vel(), &max_forward_accel);
            ptype.normalizeAccel(M_self.vel(), &max_back_accel);
            return predictOneDashAdjust(dash_angle, max_forward_accel, max_back_accel,
                                        control_area, info);
        };

        InterceptInfo info;
        // Powers limited by stamina are tried first. Only when they fail and differ from the
        // server maximums by more than 1 is the full range tried, which may exhaust the agent.
        if (try_powers(forward_power, back_power, &info)) {
            candidates.push_back(info);
        } else if (std::fabs(forward_power - SP.maxDashPower()) > 1.0
                   || std::fabs(back_power - SP.minDashPower()) > 1.0) {
            if (try_powers(SP.maxDashPower(), SP.minDashPower(), &info)) {
                candidates.push_back(info);
            }
        }
    }

    if (candidates.empty()) {
        return;
    }

    // A safe distance: not less than the body plus ball plus part of the kick margin, and
    // otherwise the control area less a noise margin.
    const double safety_ball_dist
        = std::max(ptype.playerSize() + SP.ballSize() + 0.4 * ptype.kickableMargin(),
                   control_area - 0.2 - M_ball.vel().r() * SP.ballRand());

    // While both the best and the candidate are within the safe distance, more remaining stamina
    // wins. Otherwise the nearer ball wins, with ties within 0.001 broken by stamina.
    const InterceptInfo* best = &candidates.front();
    for (const InterceptInfo& it : candidates) {
        if (best->ballDist() < safety_ball_dist && it.ballDist() < safety_ball_dist) {
            if (best->stamina() < it.stamina()) {
                best = &it;
            }
        } else if (it.ballDist() < best->ballDist()
                   || (std::fabs(it.ballDist() - best->ballDist()) < 0.001
                       && best->stamina() < it.stamina())) {
            best = &it;
        }
    }

    // Copied out, because the scratch list is cleared by the next stage.
    self_cache.push_back(*best);
}

bool
SelfInterceptV13::predictOneDashAdjust(const AngleDeg& dash_angle,
                                       const Vector2D& max_forward_accel,
                                       const Vector2D& max_back_accel,
                                       const double& control_area, InterceptInfo* info) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    const double control_buf = control_area - 0.075;
    const AngleDeg dash_dir = dash_angle - M_self.body();

    const Vector2D ball_next = M_ball.pos() + M_ball.vel();
    const Vector2D self_next = M_self.pos() + M_self.vel();
    // In this frame x runs along the dash direction. The segment between the backward and forward
    // maximum accelerations holds the next positions reachable by one dash, relative to self_next.
    const Vector2D ball_rel = (ball_next - self_next).rotatedVector(-dash_angle);
    const Vector2D forward_accel_rel = max_forward_accel.rotatedVector(-dash_angle);
    const Vector2D back_accel_rel = max_back_accel.rotatedVector(-dash_angle);

    const double dash_rate = M_self.dashRate() * SP.dashDirRate(dash_dir.degree());
    if (!(dash_rate > 0.0)) {
        // No dash moves the agent (effort or dash power rate 0).
        return false;
    }

    // Rejected when the ball passes too far to the side, or too far from every reachable point.
    if (ball_rel.absY() > control_buf
        || Segment2D(forward_accel_rel, back_accel_rel).dist(ball_rel) > control_buf) {
        return false;
    }

    const double fwd_x = forward_accel_rel.x;
    const double back_x = back_accel_rel.x;
    const bool between = (back_x < ball_rel.x && ball_rel.x < fwd_x);

    // -1000 marks that no power has been chosen yet; each test below uses < -999 so that the first
    // match wins.
    double dash_power = -1000.0;
    if (between) {
        // Preference order: a trap power that keeps the ball at a comfortable distance, then full
        // forward or full backward when the ball lies beyond that end but within reach, then a
        // dash that ends level with the ball.
        dash_power = getOneStepDashPower(ball_rel, dash_angle, fwd_x, back_x);
    }
    if (dash_power < -999.0 && ball_rel.x > fwd_x
        && ball_rel.dist(forward_accel_rel) < control_buf) {
        dash_power = fwd_x / dash_rate;
    }
    if (dash_power < -999.0 && ball_rel.x < back_x && ball_rel.dist(back_accel_rel) < control_buf) {
        dash_power = back_x / dash_rate;
    }
    if (dash_power < -999.0 && between) {
        dash_power = ball_rel.x / dash_rate;
    }
    if (dash_power < -999.0) {
        return false;
    }

    const Vector2D result_pos
        = self_next + Vector2D::polar2vector(dash_power * dash_rate, dash_angle);

    StaminaModel stamina = M_self.staminaModel();
    stamina.simulateDash(ptype, dash_power);

    // EXHAUST when the dash leaves stamina below the recovery threshold, unless the capacity is
    // already empty.
    const InterceptInfo::Mode mode
        = (stamina.stamina() < SP.recoverDecThrValue() && !stamina.capacityIsEmpty())
              ? InterceptInfo::EXHAUST
              : InterceptInfo::NORMAL;

    *info = InterceptInfo(mode, 0, 1, dash_power, dash_dir, result_pos,
                          result_pos.dist(ball_next), stamina.stamina());
    return true;
}

double
SelfInterceptV13::getOneStepDashPower(const Vector2D& next_ball_rel, const AngleDeg& dash_angle,
                                      const double& max_forward_accel_x,
                                      const double& max_back_accel_x) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    const double dash_rate
        = M_self.dashRate() * SP.dashDirRate((dash_angle - M_self.body()).degree());
    if (!(dash_rate > 0.0)) {
        return -1000.0;
    }

    // The ball may sit farther in front of the body (half the kick margin) than behind it (0.3 of
    // the margin).
    const double forward_dist = ptype.playerSize() + 0.5 * ptype.kickableMargin() + SP.ballSize();
    const double back_dist = ptype.playerSize() + 0.3 * ptype.kickableMargin() + SP.ballSize();

    const double abs_y = next_ball_rel.absY();
    // A ball that passes farther to the side than forward_dist has no trap circle to hit, so the
    // dash simply ends level with it.
    if (abs_y > forward_dist) {
        return next_ball_rel.x / dash_rate;
    }
    if (abs_y > back_dist) {
        // No trap point behind the ball.
        return -1000.0;
    }

    // The acceleration at which the ball sits exactly forward_dist ahead, and below it the one at
    // which it sits back_dist behind. Example: x = 1.0, |y| = 0, forward_dist 0.7 and back_dist
    // 0.6 give 0.3 and 1.6.
    const double forward_trap_x
        = next_ball_rel.x - std::sqrt(forward_dist * forward_dist - abs_y * abs_y);
    const double back_trap_x = next_ball_rel.x + std::sqrt(back_dist * back_dist - abs_y * abs_y);
    if (!(back_trap_x + 0.01 > forward_trap_x)) {
        return -1000.0;
    }

    // The sweep ends 0.01 beyond the backward trap point; a span of 0 or near it would make
    // the step 0 (or negative) and the sweep endless, so the step never falls below 0.001.
    const double step = std::max((back_trap_x - forward_trap_x) / 5.0, 0.001);

    // A sweep runs at most 17 steps (5 over the span, 10 over the 0.01 beyond it); far from
    // the origin the step may no longer move accel, so the count ends it.
    constexpr int MAX_SWEEP_STEPS = 32;
    double best_power = 10000.0;
    int n_step = 0;
    for (double accel = forward_trap_x; accel < back_trap_x + 0.01 && n_step < MAX_SWEEP_STEPS;
         accel += step, ++n_step) {
        // Only accelerations inside the reachable range count, and the sweep keeps the one with
        // the smallest power. In the example, with a forward maximum of 1.0, the steps 0.3, 0.56
        // and 0.82 qualify, and 0.3 wins.
        if ((0.0 <= accel && accel < max_forward_accel_x)
            || (max_back_accel_x < accel && accel < 0.0)) {
            const double power = accel / dash_rate;
            if (std::fabs(power) < std::fabs(best_power)) {
                best_power = power;
            }
        }
    }

    // A best_power still at 10000 means that no step fitted, which is reported with the shared
    // -1000 sentinel.
    return best_power < 1000.0 ? best_power : -1000.0;
}

// ---------------------------------------------------------------------------------------------
// Short steps

void
SelfInterceptV13::predictShortStep(const int max_cycle, const bool save_recovery,
                                   std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    const int max_loop = std::min(max_cycle, MAX_SHORT_STEP);
    const int min_loop = lower_cycle(M_self, M_ball, ptype.kickableArea());

    // Cycle 1 belongs to predictOneStep, so the short steps start at cycle 2 or at the lower
    // bound, whichever is later.
    int start = 2;
    if (min_loop <= 1) {
        if (max_loop < 2) {
            return;
        }
    } else {
        if (min_loop > max_loop) {
            return;
        }
        start = min_loop;
    }

    // The ball state after start - 1 cycles. Each loop pass adds one step first, so ball_pos is
    // the ball's position at the cycle being tested.
    Vector2D ball_pos = M_ball.inertiaPoint(start - 1);
    Vector2D ball_vel = M_ball.vel() * std::pow(SP.ballDecay(), start - 1);

    std::vector<InterceptInfo>& candidates = scratch_list();

    for (int cycle = start; cycle <= max_loop; ++cycle) {
        ball_pos += ball_vel;
        ball_vel *= SP.ballDecay();
        candidates.clear();

        const double control_area = isGoalieMode(ball_pos, -36.5, 19.66) ? SP.catchableArea()
                                                                          : ptype.kickableArea();

        // Example: a control area of 1.0, a speed of 1.0 and cycle 3 give a reach of 4.0; a ball
        // farther away is skipped for this cycle.
        const double reach = control_area + cycle * ptype.realSpeedMax();
        if (M_self.pos().dist2(ball_pos) > reach * reach) {
            continue;
        }

        // Four tries: forward and backward, each with a loose (area - 0.4) and a tight (area -
        // 0.15) turn tolerance, never below 0.1.
        predictTurnDashShort(cycle, ball_pos, control_area, save_recovery, false,
                             std::max(0.1, control_area - 0.4), candidates);
        predictTurnDashShort(cycle, ball_pos, control_area, save_recovery, false,
                             std::max(0.1, control_area - 0.15), candidates);
        predictTurnDashShort(cycle, ball_pos, control_area, save_recovery, true,
                             std::max(0.1, control_area - 0.4), candidates);
        predictTurnDashShort(cycle, ball_pos, control_area, save_recovery, true,
                             std::max(0.1, control_area - 0.15), candidates);

        // Side dashes are tried only at cycle 2.
        if (cycle == 2) {
            predictOmniDashShort(cycle, ball_pos, control_area, save_recovery, false,
                                 candidates);
        }

        if (candidates.empty()) {
            continue;
        }

        // The noise margin grows with how far the ball travels before this cycle.
        const double safety_ball_dist
            = std::max(ptype.playerSize() + SP.ballSize() + 0.4 * ptype.kickableMargin(),
                       control_area - 0.2 - M_ball.pos().dist(ball_pos) * SP.ballRand());

        // Fewer turns win first; among safe candidates more stamina then wins, otherwise the
        // nearer ball wins, with stamina breaking near ties.
        const InterceptInfo* best = &candidates.front();
        for (const InterceptInfo& it : candidates) {
            if (best->ballDist() < safety_ball_dist && it.ballDist() < safety_ball_dist) {
                if (it.turnCycle() < best->turnCycle()
                    || (it.turnCycle() == best->turnCycle() && best->stamina() < it.stamina())) {
                    best = &it;
                }
            } else if (it.turnCycle() <= best->turnCycle()
                       && (it.ballDist() < best->ballDist()
                           || (std::fabs(it.ballDist() - best->ballDist()) < 0.001
                               && best->stamina() < it.stamina()))) {
                best = &it;
            }
        }

        self_cache.push_back(*best);
    }
}

void
SelfInterceptV13::predictTurnDashShort(const int cycle, const Vector2D& ball_pos,
                                       const double& control_area, const bool save_recovery,
                                       const bool back_dash,
                                       const double& turn_margin_control_area,
                                       std::vector<InterceptInfo>& self_cache) const
{
    AngleDeg dash_angle = M_self.body();
    const int n_turn = predictTurnCycleShort(cycle, ball_pos, control_area, back_dash,
                                             turn_margin_control_area, &dash_angle);
    // A turn count above cycle (such as MAX_TURN_COUNT) means that the turns alone take too long.
    if (cycle >= n_turn) {
        predictDashCycleShort(cycle, n_turn, ball_pos, dash_angle, control_area, save_recovery,
                              back_dash, self_cache);
    }
}

int
SelfInterceptV13::predictTurnCycleShort(const int cycle, const Vector2D& ball_pos,
                                        const double& /*control_area*/, const bool back_dash,
                                        const double& turn_margin_control_area,
                                        AngleDeg* result_dash_angle) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    // inertia_pos is where the agent would come to by drifting for cycle cycles without commands;
    // the angle to the ball is measured from there.
    const Vector2D inertia_pos = M_self.inertiaPoint(cycle);
    const Vector2D target_rel = ball_pos - inertia_pos;
    const double target_dist = target_rel.r();
    const AngleDeg target_angle = target_rel.th();

    const AngleDeg dash_dir = back_dash ? M_self.body() + 180.0 : M_self.body();
    const double angle_diff = (target_angle - dash_dir).degree();
    double angle = std::fabs(angle_diff);

    double turn_margin = 180.0;
    // The tolerated angle error still lets the dash line pass within the area of the ball.
    // Example: an area of 0.6 at a distance of 1.2 gives asin(0.5) = 30 degrees. A target already
    // within the area needs no turn.
    if (turn_margin_control_area < target_dist) {
        turn_margin = std::max(AngleDeg::asin_deg(turn_margin_control_area / target_dist),
                               MIN_TURN_THR);
    }

    if (angle <= turn_margin) {
        *result_dash_angle = dash_dir;
        return 0;
    }

    // Uses the full maxMoment without the noise reduction applied in predictTurnCycle.
    const int n_turn
        = count_turns(ptype, SP.maxMoment(), M_self.vel().r(), turn_margin, &angle);
    const double remaining = std::max(0.0, angle);
    *result_dash_angle = angle_diff > 0.0 ? target_angle - remaining : target_angle + remaining;
    return n_turn;
}

void
SelfInterceptV13::predictDashCycleShort(const int cycle, const int n_turn,
                                        const Vector2D& ball_pos, const AngleDeg& dash_angle,
                                        const double& control_area, const bool save_recovery,
                                        const bool back_dash,
                                        std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();
    const double recovery_thr = SP.recoverDecThrValue() + 1.0;
    const double decay = ptype.playerDecay();

    // Never negative, since predictTurnDashShort calls this only when cycle >= n_turn.
    const int n_dash = cycle - n_turn;
    const Vector2D inertia_pos = M_self.inertiaPoint(cycle);
    Vector2D my_pos = M_self.inertiaPoint(n_turn);
    Vector2D my_vel = M_self.vel() * std::pow(decay, n_turn);

    StaminaModel stamina = M_self.staminaModel();
    stamina.simulateWaits(ptype, n_turn);

    // Drift alone would bring the ball under control, so an entry with no dash is recorded.
    if (inertia_pos.dist(ball_pos) < control_area - 0.15) {
        StaminaModel drift_stamina = stamina;
        drift_stamina.simulateWaits(ptype, n_dash);
        self_cache.emplace_back(InterceptInfo::NORMAL, n_turn, n_dash, 0.0, AngleDeg(0.0),
                                inertia_pos, inertia_pos.dist(ball_pos),
                                drift_stamina.stamina());
    }

    // A ball more than 90 degrees off the dash direction cannot be approached by dashing along it.
    if (((ball_pos - inertia_pos).th() - dash_angle).abs() > 90.0) {
        return;
    }

    double first_dash_power = 0.0;
    for (int n = 1; n <= n_dash; ++n) {
        // Each dash is planned for the cycles left, counting this one, so the last dash aims to
        // finish level with the ball.
        const double dash_power
            = dash_toward(ptype, ball_pos, dash_angle, n_dash - n + 1, save_recovery,
                          recovery_thr, back_dash, &my_pos, &my_vel, &stamina);
        if (n == 1) {
            first_dash_power = dash_power;
        }
    }

    // Accepted when the agent ends within the control margin, or has run farther from its start
    // than the ball lies.
    if (my_pos.dist(ball_pos) < control_area - 0.15
        || M_self.pos().dist(my_pos) > M_self.pos().dist(ball_pos)) {
        const InterceptInfo::Mode mode
            = (stamina.stamina() < SP.recoverDecThrValue() && !stamina.capacityIsEmpty())
                  ? InterceptInfo::EXHAUST
                  : InterceptInfo::NORMAL;
        self_cache.emplace_back(mode, n_turn, n_dash, first_dash_power, AngleDeg(0.0), my_pos,
                                my_pos.dist(ball_pos), stamina.stamina());
    }
}

void
SelfInterceptV13::predictOmniDashShort(const int cycle, const Vector2D& ball_pos,
                                       const double& control_area, const bool save_recovery,
                                       const bool back_dash,
                                       std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();
    const double recovery_thr = SP.recoverDecThrValue() + 1.0;

    const AngleDeg body_angle = back_dash ? M_self.body() + 180.0 : M_self.body();
    const Vector2D inertia_pos = M_self.inertiaPoint(cycle);
    // A ball that already lies near the body line needs no side dash; plain turn-dash covers it.
    if (Line2D(inertia_pos, body_angle).dist(ball_pos) < control_area - 0.4) {
        return;
    }

    const double dash_angle_step = std::max(SP.dashAngleStep(), 15.0);
    double first_dir = 0.0;
    double end_dir = 0.0;
    dash_directions(dash_angle_step, &first_dir, &end_dir);

    const AngleDeg target_angle = (ball_pos - inertia_pos).th();

    for (double dir = first_dir; dir < end_dir; dir += dash_angle_step) {
        // Straight directions are skipped, since predictTurnDashShort already covers them.
        if (std::fabs(dir) < 1.0) {
            continue;
        }
        const AngleDeg dash_angle = body_angle + legal_dash_dir(dir);
        if ((dash_angle - target_angle).abs() > 91.0) {
            continue;
        }

        Vector2D my_pos = M_self.pos();
        Vector2D my_vel = M_self.vel();
        StaminaModel stamina = M_self.staminaModel();
        double first_dash_power = 0.0;

        const int n_omni = predictAdjustOmniDash(cycle, ball_pos, control_area, save_recovery,
                                                 back_dash, dir, &my_pos, &my_vel, &stamina,
                                                 &first_dash_power);
        // 0 means that no side dash was needed and -1 that none reached the line within the
        // allowed dashes; either way this direction adds nothing.
        if (n_omni <= 0) {
            continue;
        }

        // The ball must still lie ahead of the body once the side dashes have drifted out.
        const Vector2D drift_pos = ptype.inertiaPoint(my_pos, my_vel, cycle - n_omni);
        // Rejected when the ball ends up behind the body once the side dashes have drifted out.
        if ((ball_pos - drift_pos).rotatedVector(-body_angle).x < 0.0) {
            continue;
        }

        // After the side dashes, the remaining cycles dash along the body line toward the ball.
        for (int n = n_omni + 1; n <= cycle; ++n) {
            dash_toward(ptype, ball_pos, body_angle, cycle - n + 1, save_recovery, recovery_thr,
                        back_dash, &my_pos, &my_vel, &stamina);
        }

        const Vector2D move = my_pos - M_self.pos();
        const double move_dist = move.r();
        // Accepted when the agent ends within the control margin, or when its move reaches past
        // the ball's projection on that move.
        bool accept = my_pos.dist(ball_pos) < control_area - 0.15;
        if (!accept && move_dist > 0.0) {
            const double ball_proj
                = std::fabs((ball_pos - M_self.pos()).innerProduct(move) / move_dist);
            accept = move_dist > ball_proj;
        }
        if (!accept) {
            continue;
        }

        // EXHAUST here is judged by a drop in recovery, not by stamina against the threshold.
        const InterceptInfo::Mode mode
            = (stamina.recovery() < M_self.recovery() && !stamina.capacityIsEmpty())
                  ? InterceptInfo::EXHAUST
                  : InterceptInfo::NORMAL;
        self_cache.emplace_back(mode, 0, cycle, first_dash_power, AngleDeg(dir), my_pos,
                                my_pos.dist(ball_pos), stamina.stamina());
    }
}

int
SelfInterceptV13::predictAdjustOmniDash(const int cycle, const Vector2D& ball_pos,
                                        const double& control_area, const bool save_recovery,
                                        const bool back_dash, const double& dash_rel_dir,
                                        Vector2D* my_pos, Vector2D* my_vel,
                                        StaminaModel* stamina, double* first_dash_power) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();
    const double recovery_thr = SP.recoverDecThrValue() + 1.0;
    const double decay = ptype.playerDecay();

    // At most two side dashes, fewer when cycle is 1.
    const int max_omni_dash = std::min(cycle, 2);
    const AngleDeg body_angle = back_dash ? M_self.body() + 180.0 : M_self.body();
    const Line2D target_line(ball_pos, body_angle);

    // The agent already drifts close enough to the line through the ball along the body, so 0 side
    // dashes are needed.
    if (target_line.dist(M_self.inertiaPoint(cycle)) < control_area - 0.4) {
        *first_dash_power = 0.0;
        return 0;
    }

    const AngleDeg dash_angle = body_angle + legal_dash_dir(dash_rel_dir);
    const double dash_dir_rate = SP.dashDirRate(dash_rel_dir);

    for (int n = 1; n <= max_omni_dash; ++n) {
        const int remaining = cycle - n + 1;
        // The distance to the line is treated as the distance to cover along the side direction.
        const double first_speed
            = calc_first_term_geom_series(target_line.dist(*my_pos), decay, remaining);
        const double wanted_accel = first_speed - my_vel->rotatedVector(-dash_angle).x;
        // When almost no acceleration is wanted, the dashes made so far are enough.
        if (std::fabs(wanted_accel) < 0.01) {
            return n - 1;
        }

        const double rate = ptype.dashPowerRate() * stamina->effort() * dash_dir_rate;
        double dash_power = 0.0;
        if (rate > 0.0) {
            dash_power = clamp_dash_power(
                wanted_accel / rate,
                available_stamina(*stamina, ptype, save_recovery, recovery_thr), back_dash);
        }
        if (n == 1) {
            *first_dash_power = dash_power;
        }

        *my_vel += Vector2D::polar2vector(std::fabs(dash_power) * rate, dash_angle);
        *my_pos += *my_vel;
        *my_vel *= decay;
        stamina->simulateDash(ptype, dash_power);

        // Succeeds when drifting for the remaining cycles would end near the line; the caller then
        // dashes along the body.
        if (target_line.dist(ptype.inertiaPoint(*my_pos, *my_vel, cycle - n))
            < control_area - 0.15) {
            return n;
        }
    }

    return -1;
}

// ---------------------------------------------------------------------------------------------
// Long steps

void
SelfInterceptV13::predictLongStep(const int max_cycle, const bool save_recovery,
                                  std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    // The lower bound here uses a margin 0.2 wider than in the short-step stage.
    const int min_cycle = lower_cycle(M_self, M_ball, ptype.kickableArea() + 0.2);
    // Starts right after the short steps, or later if the lower bound says so.
    const int first = (min_cycle > MAX_SHORT_STEP) ? min_cycle : MAX_SHORT_STEP + 1;

    bool found = false;
    if (first < max_cycle) {
        Vector2D ball_pos = M_ball.inertiaPoint(first - 1);
        Vector2D ball_vel = M_ball.vel() * std::pow(SP.ballDecay(), first - 1);

        int end = max_cycle;
        // Once the first reach is found, the scan stops 10 cycles later. Example: found at cycle
        // 12 with max_cycle 50, the last cycle tried is 21.
        for (int cycle = first; cycle < end; ++cycle) {
            ball_pos += ball_vel;
            // A ball far outside the pitch ends the scan.
            if (ball_pos.absX() > SP.pitchHalfLength() + 10.0
                || ball_pos.absY() > SP.pitchHalfWidth() + 10.0) {
                break;
            }

            const double control_area = isGoalieMode(ball_pos, -36.0, 20.16)
                                            ? SP.catchableArea()
                                            : ptype.kickableArea();

            const double reach = control_area + cycle * ptype.realSpeedMax();
            if (M_self.pos().dist2(ball_pos) <= reach * reach) {
                int n_turn = 0;
                bool back_dash = false;
                double result_recovery = 0.0;
                // Every reachable cycle appends its candidate; only the first success shortens the
                // scan.
                if (canReachAfterTurnDash(cycle, ball_pos, control_area, save_recovery, &n_turn,
                                          &back_dash, &result_recovery, self_cache)
                    && !found) {
                    found = true;
                    end = std::min(cycle + 10, max_cycle);
                }
            }

            // The decay comes after the position update, as in the short steps, so ball_pos stays
            // the ball's position at cycle.
            ball_vel *= SP.ballDecay();
        }
    }

    // The far estimate is added when nothing was found while stamina was being saved, or when no
    // stage produced any candidate.
    if ((!found && save_recovery) || self_cache.empty()) {
        predictFinal(max_cycle, self_cache);
    }
}

bool
SelfInterceptV13::canReachAfterTurnDash(const int cycle, const Vector2D& ball_pos,
                                        const double& control_area, const bool save_recovery,
                                        int* n_turn, bool* back_dash, double* result_recovery,
                                        std::vector<InterceptInfo>& self_cache) const
{
    AngleDeg dash_angle = M_self.body();
    *back_dash = false;
    *n_turn = predictTurnCycle(cycle, ball_pos, control_area, &dash_angle, back_dash);
    if (cycle < *n_turn) {
        return false;
    }
    return canReachAfterDash(*n_turn, cycle - *n_turn, ball_pos, control_area, save_recovery,
                             dash_angle, *back_dash, result_recovery, self_cache);
}

int
SelfInterceptV13::predictTurnCycle(const int cycle, const Vector2D& ball_pos,
                                   const double& control_area, AngleDeg* dash_angle,
                                   bool* back_dash) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    const Vector2D inertia_pos = M_self.inertiaPoint(cycle);
    const Vector2D target_rel = ball_pos - inertia_pos;
    const double target_dist = target_rel.r();
    const AngleDeg target_angle = target_rel.th();

    double angle_diff = (target_angle - *dash_angle).abs();

    // The area used for the turn tolerance is never below 0.5.
    const double turn_margin_area = std::max(0.5, control_area - 0.25);
    double turn_margin = 180.0;
    if (turn_margin_area < target_dist) {
        turn_margin = std::max(AngleDeg::asin_deg(turn_margin_area / target_dist), MIN_TURN_THR);
    }

    // For a ball far behind, the agent may face away and dash backwards; the angle to turn is then
    // measured from the reversed direction.
    if (canBackDashChase(cycle, target_dist, angle_diff)) {
        *dash_angle += 180.0;
        *back_dash = true;
        angle_diff = 180.0 - angle_diff;
    }

    if (angle_diff <= turn_margin) {
        return 0;
    }

    // Turning is estimated as if the noise reduced it by playerRand, so the turn count is
    // pessimistic.
    const double max_turn = SP.maxMoment() * (1.0 - SP.playerRand());
    const int n_turn = count_turns(ptype, max_turn, M_self.vel().r(), turn_margin, &angle_diff);
    const double remaining = std::max(0.0, angle_diff);
    if ((target_angle - *dash_angle).degree() > 0.0) {
        *dash_angle = target_angle - remaining;
    } else {
        *dash_angle = target_angle + remaining;
    }
    return n_turn;
}

bool
SelfInterceptV13::canBackDashChase(const int cycle, const double& /*target_dist*/,
                                   const double& angle_diff) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    // A ball within BACK_DASH_THR_ANGLE of the body is always chased forwards.
    if (angle_diff < BACK_DASH_THR_ANGLE) {
        return false;
    }
    // No chase backwards on a server that gives no backward dash power.
    if (SP.minDashPower() >= 0.0) {
        return false;
    }

    // While defending, our goalie may back-dash for up to 14 cycles, but past 4 only when the ball
    // stops within 21 of our goal; every other case allows at most 4 cycles.
    if (M_self.goalie() && M_last_kicker_side != M_our_side) {
        if (cycle > 14) {
            return false;
        }
        if (cycle >= 5 && M_ball.inertiaPoint(cycle).dist(SP.ourTeamGoalPos()) > 21.0) {
            return false;
        }
    } else if (cycle > 4) {
        return false;
    }

    // Enough stamina for cycle backward dashes at the smallest power.
    return M_self.stamina() + 2.0 * SP.minDashPower() * cycle
               + ptype.staminaIncMax() * M_self.recovery() * (cycle - 1)
           >= SP.recoverDecThrValue() + 205.0;
}

bool
SelfInterceptV13::canReachAfterDash(const int n_turn, const int n_dash, const Vector2D& ball_pos,
                                    const double& control_area, const bool save_recovery,
                                    const AngleDeg& dash_angle, const bool back_dash,
                                    double* result_recovery,
                                    std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();
    const double decay = ptype.playerDecay();
    // The agent's travel is discounted by playerRand percent before it is compared with the ball.
    const double player_noise_rate = 1.0 - 0.01 * SP.playerRand();
    // A back dash has only the server's negative power range (none when min_dash_power >= 0).
    const double max_power = back_dash ? std::clamp(-SP.minDashPower(), 0.0, SP.maxDashPower())
                                       : SP.maxDashPower();
    const double recovery_thr = SP.recoverDecThrValue();
    const double speed_max2 = ptype.playerSpeedMax() * ptype.playerSpeedMax();

    const Vector2D inertia_pos = M_self.inertiaPoint(n_turn + n_dash);

    // Everything below works in a frame with x along dash_angle and the origin at the agent's
    // current position.
    const Vector2D ball_rel = (ball_pos - M_self.pos()).rotatedVector(-dash_angle);
    // The ball is given half its travel times ballRand of noise, so it is assumed to lie a little
    // farther along.
    const double ball_noise = M_ball.pos().dist(ball_pos) * SP.ballRand() * 0.5;
    const double noised_ball_x = ball_rel.x + ball_noise;

    // The agent's start, moved by the drift during the turns and expressed in the dash frame.
    Vector2D my_pos = ptype.inertiaTravel(M_self.vel(), n_turn).rotatedVector(-dash_angle);
    Vector2D my_vel = (M_self.vel() * std::pow(decay, n_turn)).rotatedVector(-dash_angle);

    StaminaModel stamina = M_self.staminaModel();
    stamina.simulateWaits(ptype, n_turn);
    const double start_effort = stamina.effort();

    double dash_power = max_power;
    double accel = dash_power * ptype.dashPowerRate() * start_effort;
    bool can_over_speed = ptype.canOverSpeedMax(start_effort, dash_power);
    double first_dash_power = back_dash ? -dash_power : dash_power;

    const auto make_candidate = [&](const Vector2D& final_pos) {
        const InterceptInfo::Mode mode
            = (M_self.recovery() > stamina.recovery() && !stamina.capacityIsEmpty())
                  ? InterceptInfo::EXHAUST
                  : InterceptInfo::NORMAL;
        self_cache.emplace_back(mode, n_turn, n_dash, first_dash_power, AngleDeg(0.0),
                                final_pos, final_pos.dist(ball_pos), stamina.stamina());
        *result_recovery = stamina.recovery();
    };

    for (int i = 1; i <= n_dash; ++i) {
        double available = available_stamina(stamina, ptype, save_recovery, recovery_thr);
        if (back_dash) {
            available *= 0.5;
        }
        available = std::clamp(available, 0.0, max_power);

        // The power is re-planned when stamina no longer covers it, when effort has dropped, or
        // when more power is available and the current power cannot exceed the speed limit anyway.
        if (dash_power > available || stamina.effort() < start_effort
            || (!can_over_speed && available > dash_power)) {
            dash_power = available;
            accel = dash_power * ptype.dashPowerRate() * stamina.effort();
            can_over_speed = ptype.canOverSpeedMax(stamina.effort(), dash_power);
            if (i == 1) {
                first_dash_power = back_dash ? -dash_power : dash_power;
            }
        }

        const double vel_x_before = my_vel.x;
        my_vel.x += accel;
        // When the speed limit would be exceeded, the acceleration is cut so that the speed equals
        // it exactly, and the power is recomputed from that acceleration.
        if (can_over_speed && my_vel.r2() > speed_max2) {
            // Cut the acceleration to the speed limit; a sideways speed already above the
            // limit leaves no forward acceleration at all.
            accel = std::sqrt(std::max(0.0, speed_max2 - my_vel.y * my_vel.y)) - vel_x_before;
            my_vel.x = vel_x_before + accel;
            const double rate = ptype.dashPowerRate() * stamina.effort();
            dash_power = rate > 0.0 ? std::fabs(accel / rate) : 0.0;
            can_over_speed = ptype.canOverSpeedMax(stamina.effort(), dash_power);
        }

        my_pos += my_vel;
        stamina.simulateDash(ptype, back_dash ? -dash_power : dash_power);

        // Ran past the ball: the noised travel plus 0.1 goes beyond the noised ball position.
        if (my_pos.x * player_noise_rate + 0.1 > noised_ball_x) {
            // Ran past the ball: it is met on the way.
            Vector2D final_pos = M_self.pos() + my_pos.rotatedVector(dash_angle);
            // The meeting point is placed on the line from the drift point through the dash end,
            // at the ball's projection; points within 0.1 of the drift point are kept as they are.
            if (inertia_pos.dist2(final_pos) > 0.01) {
                final_pos = Line2D(inertia_pos, final_pos).projection(ball_pos);
            }
            // The cycles left after this dash are spent waiting, so the candidate's stamina is the
            // one at the arrival cycle.
            stamina.simulateWaits(ptype, n_dash - i);
            make_candidate(final_pos);
            return true;
        }

        my_vel *= decay;
    }

    const double player_noise = my_pos.r() * SP.playerRand() * 0.5;
    const double last_ball_dist = ball_rel.dist(my_pos);
    // The noise margin taken from the control area is capped, so the buffer is never below the
    // area less 0.225.
    const double buffer = std::max(control_area - (player_noise + 0.2 + ball_noise),
                                   control_area - 0.225);
    if (last_ball_dist < buffer) {
        make_candidate(M_self.pos() + my_pos.rotatedVector(dash_angle));
        return true;
    }

    return false;
}

void
SelfInterceptV13::predictFinal(const int max_cycle, std::vector<InterceptInfo>& self_cache) const
{
    const ServerParam& SP = ServerParam::i();
    const PlayerType& ptype = M_self.playerType();

    // The positions after 100 cycles serve as resting points for the agent and the ball.
    const Vector2D self_inertia = M_self.inertiaPoint(100);
    const Vector2D ball_final = M_ball.inertiaPoint(100);

    const double control_area = isGoalieMode(ball_final, -36.0, 20.16)
                                    ? SP.catchableArea() - 0.15
                                    : ptype.kickableArea();

    AngleDeg dash_angle = M_self.body();
    bool back_dash = false;
    const int n_turn = predictTurnCycle(100, ball_final, control_area, &dash_angle, &back_dash);

    int n_dash = ptype.cyclesToReachDistance(self_inertia.dist(ball_final) - control_area);
    // The estimate never claims fewer than max_cycle cycles in total.
    if (n_turn + n_dash < max_cycle) {
        n_dash = max_cycle - n_turn;
    }

    StaminaModel stamina = M_self.staminaModel();
    stamina.simulateWaits(ptype, n_turn);
    // Stamina is simulated for at most MAX_SIMULATED_DASHES dashes at maximum power.
    stamina.simulateDashes(ptype, std::min(n_dash, MAX_SIMULATED_DASHES), SP.maxDashPower());

    // The candidate is placed at the ball's resting point, with a ball distance of 0.
    self_cache.emplace_back(InterceptInfo::NORMAL, n_turn, n_dash, SP.maxDashPower(),
                            AngleDeg(0.0), ball_final, 0.0, stamina.stamina());
}

}  // namespace vorn
