/*
 * Scores one predicted state for the action-chain planner through a fixed order of tests. If
 * nobody holds the ball, the result is WORTHLESS. A ball past either goal line inside the goal
 * mouth gives plus or minus GOAL_VALUE, and a ball off the pitch gives WORTHLESS. Otherwise the
 * result is the ball's x plus a bonus for nearness to their goal. A shot check against opponent
 * and unknown players then adds SHOOT_CHANCE_BONUS, and OWN_SHOT_BONUS more when the holder is the
 * deciding player. The functor passes its own mutable player list as the scratch container; the
 * one-argument form passes a local one.
 */
#include <src/sample_field_evaluator.h>

#include <src/chain_action/field_analyzer.h>
#include <src/chain_action/predict_state.h>

#include <vorn/common/server_param.h>
#include <vorn/player/opponent_or_unknown_player_predicate.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double GOAL_LINE_TOLERANCE = 0.1;
constexpr double SCORING_MARGIN = 2.0;
constexpr double GOAL_VALUE = 10000000.0;
constexpr double WORTHLESS = -DBL_MAX / 2.0;
constexpr double WIDE_BALL_BAND = 14.0;
constexpr double WIDE_BONUS_BASE = 40.0;
constexpr double CENTRAL_BONUS_BASE = 60.0;
constexpr double CENTRAL_Y_DIVISOR = 15.0;
constexpr int SHOOT_CHANCE_COUNT_THR = 8;
constexpr double SHOOT_CHANCE_BONUS = 1000000.0;
constexpr double OWN_SHOT_BONUS = 500000.0;

}  // namespace

double SampleFieldEvaluator::operator()(const PredictState& state,
                                        const std::vector<ActionStatePair>&) const
{
    return evaluate_state(state, M_blockers);
}

double evaluate_state(const PredictState& state)
{
    vorn::AbstractPlayerCont blockers;
    return evaluate_state(state, blockers);
}

double evaluate_state(const PredictState& state, vorn::AbstractPlayerCont& blockers)
{
    const vorn::ServerParam& SP = vorn::ServerParam::i();
    const double L = SP.pitchHalfLength();
    const double W = SP.pitchHalfWidth();
    const double G = SP.goalHalfWidth();

    const PredictPlayerObject* holder = state.ballHolder();
    if (!holder) {
        return WORTHLESS;
    }

    const vorn::Vector2D& ball = state.ball().pos();
    const double abs_y = std::fabs(ball.y);

    // Their goal mouth is widened by SCORING_MARGIN on each side, while our own is tested with the
    // bare goal half-width.
    if (ball.x > L - GOAL_LINE_TOLERANCE && abs_y < G + SCORING_MARGIN) {
        return GOAL_VALUE;
    }
    if (ball.x < -(L - GOAL_LINE_TOLERANCE) && abs_y < G) {
        return -GOAL_VALUE;
    }
    if (std::fabs(ball.x) > L || abs_y > W) {
        return WORTHLESS;
    }

    double value = ball.x;
    const double goal_dist = ball.dist(SP.theirTeamGoalPos());
    if (abs_y > WIDE_BALL_BAND) {
        value += std::max(0.0, WIDE_BONUS_BASE - goal_dist);
    } else {
        // Example: a ball 20 from their goal with |y| 6 adds max(0, 60 − 20 − 0.4) = 39.6; a wide
        // ball 30 away adds 40 − 30 = 10.
        value += std::max(0.0, CENTRAL_BONUS_BASE - goal_dist - abs_y / CENTRAL_Y_DIVISOR);
    }

    const bool is_self = holder->unum() == state.selfUnum();
    state.getPlayerCont(blockers, vorn::OpponentOrUnknownPlayerPredicate(state.ourSide()));
    if (!FieldAnalyzer::can_shoot_from(is_self, holder->pos(), blockers,
                                       SHOOT_CHANCE_COUNT_THR)) {
        return value;
    }

    value += SHOOT_CHANCE_BONUS;
    if (is_self) {
        value += OWN_SHOT_BONUS;
    }
    return value;
}
