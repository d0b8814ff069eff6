/*
 * Checks the value the field evaluator gives a predicted state, using scenes laid out by hand.
 * Each case builds a PlannerScene, derives a PredictState from its world model with the ball or
 * holder moved, and compares evaluate_state against hand-worked numbers. The value is the ball's x
 * plus a position bonus, a shot bonus for a holder who can shoot, or the worthless value when the
 * ball is off the pitch or has no holder.
 */
#include <src/sample_field_evaluator.h>

#include <src/chain_action/predict_state.h>

#include "src/chain_action/planner_scene.h"

#include <gtest/gtest.h>

using vorn::Vector2D;
using vorn_test::PlannerScene;

namespace {

// Expected value for a ball outside the pitch or a state without a holder.
constexpr double WORTHLESS = -8.988465674311579e307;

struct BallCase {
    const char* name;
    Vector2D ball;
    double value;
};

TEST(SampleFieldEvaluator, ValueOfTheBallPositionWorkedByHand)
{
    // The holder (the agent) stays at the centre spot, too far for a shot; only the ball
    // moves. Pitch 105 x 68, goal 14.02 wide.
    const std::vector<BallCase> cases = {
        { "goal for us, inside the 2 m margin", Vector2D(52.45, 8.91), 10000000.0 },
        { "own goal", Vector2D(-52.45, 3.0), -10000000.0 },
        { "beside our goal: no margin there", Vector2D(-52.45, 8.01), -52.45 },
        { "on their goal line beside the goal", Vector2D(52.5, 9.01),
          52.5 + 60.0 - 9.01 - 9.01 / 15.0 },
        { "past their goal line", Vector2D(52.6, 20.0), WORTHLESS },
        { "past the touch line", Vector2D(0.0, 34.1), WORTHLESS },
        { "wide ball", Vector2D(40.0, 20.0), 40.0 + 40.0 - 23.584952830141509 },
        { "wide ball, other side", Vector2D(35.0, -15.0), 35.0 + 40.0 - 23.048861143232218 },
        { "central ball", Vector2D(45.0, 10.0), 45.0 + 60.0 - 12.5 - 10.0 / 15.0 },
        { "central ball on the axis", Vector2D(30.0, 0.0), 67.5 },
        { "14 m out is still central; bonus not below 0", Vector2D(-10.0, -14.0), -10.0 },
    };
    PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    scene.build();
    const PredictState root(scene.wm);
    const SampleFieldEvaluator evaluator;
    for (const BallCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PredictState state(root, 1, c.ball);
        EXPECT_NEAR(evaluate_state(state), c.value, 1e-9);
        // Called with an empty action chain, the evaluator gives exactly what evaluate_state gives
        // for the state alone.
        EXPECT_DOUBLE_EQ(evaluator(state, {}), evaluate_state(state));
    }
}

struct ShotCase {
    const char* name;
    int holder;
    int blocker_count;  // position count of the opponent in front of the holder; -1: none
    double bonus;
};

TEST(SampleFieldEvaluator, ShotChanceOfTheHolder)
{
    const Vector2D ball(45.0, 10.0);
    // The central formula at (45, 10): (52.5, 0) is 12.5 away, so the value is 45 + 60 - 12.5 -
    // 10/15.
    const double position_value = 45.0 + 60.0 - 12.5 - 10.0 / 15.0;
    // Agent 7 can shoot: +1.5e6; teammate 9 can shoot: +1e6. A blocker seen up to 8 cycles ago
    // cancels the bonus; one unseen for 9 cycles does not.
    const std::vector<ShotCase> cases = {
        { "agent can shoot", 7, -1, 1500000.0 },
        { "teammate can shoot", 9, -1, 1000000.0 },
        { "opponent right in front of the agent", 7, 0, 0.0 },
        { "opponent right in front of a teammate", 9, 0, 0.0 },
        { "opponent in front, seen 8 cycles ago", 9, 8, 0.0 },
        { "opponent in front, not seen for 9 cycles", 9, 9, 1000000.0 },
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
        scene.add(vorn::LEFT, 9, Vector2D(-10.0, 0.0));
        if (c.blocker_count >= 0) {
            // 1 m from the ball towards the middle of the goal mouth.
            scene.add(vorn::RIGHT, 1, Vector2D(45.707, 9.293), c.blocker_count);
        }
        scene.build();
        const PredictState root(scene.wm);
        const PredictState state(root, 3, c.holder, ball);
        EXPECT_NEAR(evaluate_state(state), position_value + c.bonus, 1e-6);
    }
}

TEST(SampleFieldEvaluator, NobodyOnTheBallIsWorthless)
{
    // The teammate nearest the ball has no known number, so the state has no holder.
    PlannerScene scene(7, Vector2D(0.0, 0.0), Vector2D(10.0, 0.0));
    // Number -1 leaves this teammate without a uniform number.
    scene.add(vorn::LEFT, -1, Vector2D(10.0, 0.5));
    scene.build();
    const PredictState state(scene.wm);
    ASSERT_EQ(state.ballHolder(), nullptr);
    EXPECT_DOUBLE_EQ(evaluate_state(state), WORTHLESS);
}

}  // namespace
