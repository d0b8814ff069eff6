/*
 * Picks the tackle direction that sends the ball to the best place this cycle. generate() runs at
 * most once per world-model update and skips cycles where a tackle cannot or should not happen.
 * calculate() then builds one candidate ball velocity per slice of the tackle moment range and
 * scores each with evaluate(). evaluate() rewards shots into their goal and penalises balls
 * crossing our goal line. Otherwise it favours balls moving away from our goal, toward a touchline
 * and far from the first opponent able to reach them, found by predictOpponentsReachStep() walking
 * the ball's path cycle by cycle. The winner stays in M_best_result until the next update.
 */
#include <src/chain_action/tackle_generator.h>

#include <src/chain_action/field_analyzer.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/player/world_model.h>
#include <vorn/time/msec_timer.h>
#include <vorn/util/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <limits>

using vorn::AngleDeg;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

namespace {

// The moment range is split into this many equal steps, one candidate each.
constexpr int ANGLE_DIVS = 40;
// Returned when no opponent gets the ball; large enough that the opponent rate in evaluate() is
// about 1.
constexpr int NOT_REACHED = 1000;

// Points exactly on a touchline or goal line count as inside.
bool out_of_pitch(const Vector2D& p)
{
    const ServerParam& SP = ServerParam::i();
    return std::fabs(p.x) > SP.pitchHalfLength() || std::fabs(p.y) > SP.pitchHalfWidth();
}

vorn::Rect2D pitch_rect()
{
    const ServerParam& SP = ServerParam::i();
    return vorn::Rect2D::from_center(Vector2D(0.0, 0.0), SP.pitchLength(), SP.pitchWidth());
}

}  // namespace

TackleGenerator::TackleResult::TackleResult()
{
    clear();
}

TackleGenerator::TackleResult::TackleResult(const AngleDeg& angle, const Vector2D& vel)
    : tackle_angle_(angle),
      ball_vel_(vel),
      ball_speed_(vel.r()),
      ball_move_angle_(vel.th()),
      score_(0.0)
{
}

void TackleGenerator::TackleResult::clear()
{
    tackle_angle_ = AngleDeg(0.0);
    ball_vel_.assign(0.0, 0.0);
    ball_speed_ = 0.0;
    ball_move_angle_ = AngleDeg(0.0);
    // lowest() rather than zero, so a candidate with a negative score, such as one crossing our
    // goal line, can still become the best.
    score_ = std::numeric_limits<double>::lowest();
}

TackleGenerator::TackleGenerator()
    : M_update_stamp()
{
    M_candidates.reserve(ANGLE_DIVS);
}

TackleGenerator& TackleGenerator::instance()
{
    static TackleGenerator s_instance;
    return s_instance;
}

void TackleGenerator::clear()
{
    M_candidates.clear();
    M_best_result.clear();
}

void TackleGenerator::generate(const vorn::WorldModel& wm)
{
    // An unchanged stamp means the model has not moved on since the last run, so the previous
    // candidates stay.
    if (M_update_stamp == vorn::UpdateStamp(wm)) {
        return;
    }
    M_update_stamp = vorn::UpdateStamp(wm);
    // Cleared before the early returns, so a skipped cycle leaves no best result from an earlier
    // one.
    clear();

    if (wm.self().isKickable()) {
        return;
    }
    // Nothing to gain when neither a tackle nor a foul can succeed.
    if (wm.self().tackleProbability() < 0.001 && wm.self().foulProbability() < 0.001) {
        return;
    }
    if (wm.time().stopped() > 0) {
        return;
    }
    if (wm.gameMode().type() != vorn::GameMode::PlayOn && !wm.gameMode().isPenaltyKickMode()) {
        return;
    }

    const vorn::MSecTimer timer;
    calculate(wm);
    dlog.addText(Logger::CLEAR, "TackleGenerator: PROFILE elapsed %.3f [ms]",
                 timer.elapsedReal());
}

void TackleGenerator::calculate(const vorn::WorldModel& wm)
{
    const ServerParam& SP = ServerParam::i();

    // With a moment range of -180 to 180, the step is 9 degrees and the directions run -180, -171,
    // ..., 171; the upper end itself is not tried.
    const double angle_step = std::fabs(SP.maxMoment() - SP.minMoment()) / ANGLE_DIVS;
    const AngleDeg body = wm.self().body();
    const double ball_rel = (wm.ball().angleFromSelf() - body).abs();
    // Full rate when the ball is straight ahead of the body, half when directly behind: ball_rel
    // 180 gives 1 - 0.5 = 0.5.
    const double tackle_rate = SP.tacklePowerRate() * (1.0 - 0.5 * ball_rel / 180.0);

    for (int i = 0; i < ANGLE_DIVS; ++i) {
        const AngleDeg dir = SP.minMoment() + angle_step * i;
        // Power slides linearly from maxTacklePower at dir 0 to maxBackTacklePower at |dir| 180;
        // at 90 it is the mean of the two.
        const double power = SP.maxBackTacklePower()
            + (SP.maxTacklePower() - SP.maxBackTacklePower()) * (1.0 - dir.abs() / 180.0);
        const AngleDeg target_angle = body + dir;
        // The tackle adds to the ball's current velocity, and setLength caps the sum at
        // ballSpeedMax while keeping its direction.
        Vector2D vel = wm.ball().vel()
            + Vector2D::polar2vector(power * tackle_rate, target_angle);
        if (vel.r2() > SP.ballSpeedMax() * SP.ballSpeedMax()) {
            vel.setLength(SP.ballSpeedMax());
        }
        M_candidates.emplace_back(target_angle, vel);
    }

    M_best_result.clear();
    for (TackleResult& candidate : M_candidates) {
        candidate.score_ = evaluate(wm, candidate);
        dlog.addText(Logger::CLEAR,
                     "TackleGenerator: angle=%.1f vel=(%.2f %.2f) speed=%.3f move=%.1f score=%f",
                     candidate.tackle_angle_.degree(), candidate.ball_vel_.x,
                     candidate.ball_vel_.y, candidate.ball_speed_,
                     candidate.ball_move_angle_.degree(), candidate.score_);
        // Strict comparison keeps the earliest candidate on ties.
        if (candidate.score_ > M_best_result.score_) {
            M_best_result = candidate;
        }
    }
}

double TackleGenerator::evaluate(const vorn::WorldModel& wm, const TackleResult& result) const
{
    const ServerParam& SP = ServerParam::i();

    const Vector2D ball_pos = wm.ball().pos();
    const Vector2D ball_end = vorn::inertia_final_point(ball_pos, result.ball_vel_, SP.ballDecay());
    const vorn::Segment2D ball_line(ball_pos, ball_end);
    const double half_speed = 0.5 * SP.ballSpeedMax();
    // Squared speed relative to half the maximum speed; a ball at half the maximum gives 0.5.
    const double speed_rate2 = result.ball_speed_ * result.ball_speed_
        / (2.0 * half_speed * half_speed);

    // Treated as a shot only when the ball starts within 20 m of their goal and would roll past
    // their goal line.
    if (ball_end.x > SP.pitchHalfLength()
        && ball_pos.dist2(SP.theirTeamGoalPos()) < 20.0 * 20.0) {
        const vorn::Line2D goal_line(Vector2D(SP.pitchHalfLength(), -10.0),
                                     Vector2D(SP.pitchHalfLength(), 10.0));
        const Vector2D cross = ball_line.intersection(goal_line);
        if (cross.isValid() && std::fabs(cross.y) < SP.goalHalfWidth()) {
            const double shot_rate = 1.0 - std::exp(-speed_rate2);
            const double y_rate = std::exp(-cross.y * cross.y
                                           / (2.0 * SP.goalWidth() * SP.goalWidth()));
            // Faster and more central shots score higher; speed_rate2 0.5 gives shot_rate 1 -
            // exp(-0.5), about 0.39. Up to a million, far above any other branch.
            return 1000000.0 * shot_rate * y_rate;
        }
    }

    if (ball_end.x < -SP.pitchHalfLength()) {
        const vorn::Line2D goal_line(Vector2D(-SP.pitchHalfLength(), -10.0),
                                     Vector2D(-SP.pitchHalfLength(), 10.0));
        const Vector2D cross = ball_line.intersection(goal_line);
        // Also catches balls up to a metre outside the posts. At the post, half the maximum speed
        // gives -10000 + 10000 * 0.61, about -3900.
        if (cross.isValid() && std::fabs(cross.y) < SP.goalHalfWidth() + 1.0) {
            const double post = std::fabs(cross.y) - SP.goalHalfWidth();
            const double G = SP.goalHalfWidth();
            return -10000.0 * std::exp(-post * post / (2.0 * G * G))
                + 10000.0 * std::exp(-speed_rate2);
        }
    }

    const int opponent_step = predictOpponentsReachStep(wm, ball_pos, result.ball_vel_,
                                                        result.ball_move_angle_);

    // Where the ball is when the first opponent gets it; with NOT_REACHED this is effectively its
    // resting point.
    Vector2D final_point = vorn::inertia_n_step_point(ball_pos, result.ball_vel_,
                                                      opponent_step, SP.ballDecay());
    {
        Vector2D sol1, sol2;
        // Clipped to the pitch edge: one crossing is used as is, and with two the one nearer the
        // ball is taken.
        const int n = pitch_rect().intersection(vorn::Segment2D(ball_pos, final_point), &sol1,
                                                &sol2);
        if (n == 1) {
            final_point = sol1;
        } else if (n == 2) {
            final_point = ball_pos.dist2(sol1) <= ball_pos.dist2(sol2) ? sol1 : sol2;
        }
    }

    const double goal_angle_diff
        = ((SP.ourTeamGoalPos() - ball_pos).th() - result.ball_move_angle_).abs();
    // 0 when moving straight at our goal, about 0.92 at 90 degrees off (1 - exp(-8100/3200)).
    const double goal_angle_rate
        = 1.0 - std::exp(-goal_angle_diff * goal_angle_diff / (2.0 * 40.0 * 40.0));

    const double side_sigma = 0.7 * SP.pitchHalfWidth();
    const double y_out = std::fabs(final_point.y) - SP.pitchHalfWidth();
    // y_out is negative inside the pitch. At y = 0 the rate is exp(-1/0.98), about 0.36, rising
    // toward the touchline, and fixed at 1 within 0.1 of it or beyond.
    const double side_rate = std::fabs(final_point.y) > SP.pitchHalfWidth() - 0.1
        ? 1.0
        : std::exp(-y_out * y_out / (2.0 * side_sigma * side_sigma));

    // 30 cycles give about 0.39; NOT_REACHED gives about 1.
    const double opponent_rate = 1.0
        - std::exp(-double(opponent_step) * opponent_step / (2.0 * 30.0 * 30.0));

    return 10000.0 * goal_angle_rate * side_rate * opponent_rate;
}

int TackleGenerator::predictOpponentsReachStep(const vorn::WorldModel& wm,
                                               const Vector2D& first_ball_pos,
                                               const Vector2D& first_ball_vel,
                                               const AngleDeg& ball_move_angle) const
{
    const ServerParam& SP = ServerParam::i();

    // Horizon used while the ball stays in play.
    int max_step = 50;
    const Vector2D ball_end = vorn::inertia_final_point(first_ball_pos, first_ball_vel,
                                                        SP.ballDecay());
    if (out_of_pitch(ball_end)) {
        Vector2D sol1, sol2;
        // A single crossing means the ray leaves the rectangle from inside, so the horizon becomes
        // the cycles the ball needs to reach that edge.
        const int n = pitch_rect().intersection(vorn::Ray2D(first_ball_pos, ball_move_angle),
                                                &sol1, &sol2);
        if (n == 1) {
            max_step = SP.ballMoveStep(first_ball_vel.r(), first_ball_pos.dist(sol1));
        }
    }

    // Each opponent is searched only below the best cycle found so far, so later ones stop early.
    int min_step = max_step;
    for (const vorn::AbstractPlayerObject* opponent : wm.theirPlayers()) {
        if (!opponent) {
            continue;
        }
        const int step = predictOpponentReachStep(*opponent, first_ball_pos, first_ball_vel,
                                                  ball_move_angle, min_step);
        if (step < min_step) {
            min_step = step;
        }
    }

    // No opponent beat the horizon.
    return min_step == max_step ? NOT_REACHED : min_step;
}

int TackleGenerator::predictOpponentReachStep(const vorn::AbstractPlayerObject& opponent,
                                              const Vector2D& first_ball_pos,
                                              const Vector2D& first_ball_vel,
                                              const AngleDeg& ball_move_angle,
                                              const int max_step) const
{
    const ServerParam& SP = ServerParam::i();
    const vorn::PlayerType* type = opponent.playerTypePtr();
    if (!type) {
        return NOT_REACHED;
    }

    // Lower bound from the opponent's top speed; a negative estimate falls back to cycle 10.
    int min_cycle = FieldAnalyzer::estimate_min_reach_cycle(opponent.pos(), type->realSpeedMax(),
                                                            first_ball_pos, ball_move_angle);
    if (min_cycle < 0) {
        min_cycle = 10;
    }

    const double kickable_area = type->kickableArea();
    for (int cycle = min_cycle; cycle < max_step; ++cycle) {
        const Vector2D ball_pos = vorn::inertia_n_step_point(first_ball_pos, first_ball_vel,
                                                             cycle, SP.ballDecay());
        // The ball leaves the pitch before this opponent can reach it.
        if (out_of_pitch(ball_pos)) {
            return NOT_REACHED;
        }

        const Vector2D inertia_pos = opponent.inertiaPoint(cycle);
        const double target_dist = inertia_pos.dist(ball_pos);
        // Already within kickable area, with a 0.001 tolerance.
        if (target_dist - kickable_area < 0.001) {
            return cycle;
        }

        // After the first cycle it need only come within kickable area, with a further 0.5 m
        // margin.
        const double dash_dist = cycle <= 1 ? target_dist : target_dist - kickable_area - 0.5;
        // Quick reject before the dash-count computation.
        if (dash_dist > type->realSpeedMax() * cycle) {
            continue;
        }

        const int n_dash = type->cyclesToReachDistance(dash_dist);
        if (n_dash > cycle) {
            continue;
        }

        int n_turn = 0;
        // Turn cycles are added only when the body direction was seen within the last cycle.
        if (opponent.bodyCount() <= 1) {
            n_turn = FieldAnalyzer::predict_player_turn_cycle(
                *type, opponent.body(), opponent.vel().r(), target_dist,
                (ball_pos - inertia_pos).th(), kickable_area, true);
        }

        // A turn costs one extra cycle and tackling adds 5; then up to three cycles are taken off
        // by posCount(). One turn and four dashes give 6, and posCount 2 brings it to 4, so the
        // opponent reaches at cycle 4 or later.
        int n_step = n_turn == 0 ? n_dash : n_turn + n_dash + 1;
        if (opponent.isTackling()) {
            n_step += 5;
        }
        n_step -= std::min(3, opponent.posCount());

        if (n_step <= cycle) {
            return cycle;
        }
    }

    return NOT_REACHED;
}
