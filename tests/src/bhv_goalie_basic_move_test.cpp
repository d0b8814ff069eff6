/*
 * Tests for Bhv_GoalieBasicMove build each scene through the GoalieScene fixture (goalie, ball and
 * sometimes server parameters), then call update() before querying the behaviour, since every
 * check reads the world that update produced. Table rows check the move point chosen from the
 * ball, the dash power chosen from the goalie's offset, the ball's zone and stamina, and that
 * execute issues a body command and a neck action. Two scenes check the side-on y correction: a
 * negative back dash no longer than the gap, and, on a server without negative power, a positive
 * dash turned 180 degrees.
 */
#include <src/bhv_goalie_basic_move.h>

#include "goalie_scene.h"

#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

#include <cmath>

using vorn::ServerParam;
using vorn::Vector2D;

namespace {

class GoalieBasicMoveTest : public vorn_test::GoalieScene {
protected:
    // Sets the goalie's stamina as a share of the server maximum (0.6 gives 60 % of staminaMax),
    // then updates so the queries below see this scene.
    void scene(const Vector2D& self_pos, const Vector2D& ball, const double stamina_rate = 1.0)
    {
        vorn_test::SelfState self;
        self.pos = self_pos;
        self.stamina = stamina_rate * ServerParam::i().staminaMax();
        setSelf(self);
        setBall(ball);
        update();
    }

    // The goalie at (-51, 2) side-on facing +y with its move point more than 0.5 m towards
    // -y runs its y correction, which must dash.
    void sideOnCorrection(Vector2D* move_point)
    {
        vorn_test::SelfState self;
        self.pos = Vector2D(-51.0, 2.0);
        self.body = 90.0;
        setSelf(self);
        setBall(Vector2D(-30.0, -10.0));
        update();
        *move_point = Bhv_GoalieBasicMove::getTargetPoint(&agent());
        // Guards the premise: with the ball at (-30, -10) the move point must lie more than 0.5 m
        // towards -y, or the y correction would not be the step under test.
        ASSERT_LT(move_point->y, 2.0 - 0.5);

        Bhv_GoalieBasicMove move;
        ASSERT_TRUE(move.doGoToMovePoint(&agent(), *move_point));
        ASSERT_NE(nullptr, dash());
    }
};

TEST_F(GoalieBasicMoveTest, MovePointFollowsTheBall)
{
    // g places each ball just outside a post and builds the expected points relative to the goal
    // width.
    const double g = ServerParam::i().goalHalfWidth();
    struct Case {
        const char* what;
        Vector2D ball;
        Vector2D expected;
    };
    // In the behind-the-goal row, 30 * 8.5 / 39.5 ≈ 6.46 is the height at x = -51 of the line from
    // the ball (-20, 30) to (-59.5, 0).
    const Case cases[] = {
        { "ball near the right post: goal line next to the post", { -50.0, g + 5.0 },
          { -52.5, g + 0.001 } },
        { "ball near the left post", { -50.0, -g - 5.0 }, { -52.5, -g - 0.001 } },
        { "post angle out of range: near and wide rule", { -45.0, g + 4.0 }, { -51.0, g - 0.1 } },
        { "near and wide on the left", { -45.0, -g - 4.0 }, { -51.0, -(g - 0.1) } },
        { "ball far upfield on the centre line", { 30.0, 0.0 }, { -51.0, 0.0 } },
        { "line to the point behind the goal", { -20.0, 30.0 },
          { -51.0, 30.0 * 8.5 / 39.5 } },
        { "ball close to the line: y clamped inside the goal", { -50.5, 8.9 },
          { -51.0, g - 0.5 } },
        { "the same on the left", { -50.5, -8.9 }, { -51.0, -(g - 0.5) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row puts the goalie back at (-51, 0) with full stamina before reading the target.
        scene(Vector2D(-51.0, 0.0), c.ball);
        const Vector2D p = Bhv_GoalieBasicMove::getTargetPoint(&agent());
        EXPECT_NEAR(c.expected.x, p.x, 1e-6);
        EXPECT_NEAR(c.expected.y, p.y, 1e-6);
    }
}

TEST_F(GoalieBasicMoveTest, DashPowerRows)
{
    const ServerParam& SP = ServerParam::i();
    struct Case {
        const char* what;
        Vector2D self;
        Vector2D ball;
        double stamina_rate;
        double expected_rate;  // of the max dash power, or of the recovery power when < 0
    };
    // The expected values are absolute powers, built as fractions of the stamina increment (the
    // recovery power) or of the maximum dash power.
    const double recover = SP.defaultStaminaIncMax();
    const double max = SP.maxDashPower();
    // Only the first row puts the goalie 4 m in front of the move point; the others vary the
    // ball's zone and the stamina between 1.0 and 0.6.
    const Case cases[] = {
        { "more than 3 m off in x", { -47.0, 0.0 }, { 10.0, 0.0 }, 1.0, max },
        { "ball far, stamina low", { -51.0, 0.0 }, { 10.0, 0.0 }, 0.6, 0.5 * recover },
        { "ball far", { -51.0, 0.0 }, { 10.0, 0.0 }, 1.0, recover },
        { "ball before our area, wide", { -51.0, 0.0 }, { -33.0, 25.0 }, 1.0, recover },
        { "ball before our area", { -51.0, 0.0 }, { -33.0, 0.0 }, 1.0, 0.6 * max },
        { "ball before our area, stamina low", { -51.0, 0.0 }, { -33.0, 0.0 }, 0.6,
          0.7 * recover },
        { "ball in our area, central", { -51.0, 0.0 }, { -45.0, 10.0 }, 1.0, max },
        { "ball in our area, wide on our side", { -51.0, 3.0 }, { -45.0, 17.0 }, 1.0,
          recover },
        { "ball in our area, wide on the other side", { -51.0, -3.0 }, { -45.0, 17.0 }, 1.0,
          max },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.self, c.ball, c.stamina_rate);
        // The move point is fixed rather than taken from getTargetPoint, so only the goalie, the
        // ball and the stamina decide each row.
        const Vector2D move_point(-51.0, 0.0);
        EXPECT_NEAR(c.expected_rate, Bhv_GoalieBasicMove::getBasicDashPower(&agent(), move_point),
                    1e-6);
    }
}

TEST_F(GoalieBasicMoveTest, AlwaysIssuesABodyCommand)
{
    struct Case {
        const char* what;
        Vector2D self;
        double body;
        Vector2D ball;
    };
    // Rows cover standing on the point, far off it, off in y while side-on, and a ball on the
    // wing; every one must return true with both a body command and a neck action.
    const Case cases[] = {
        { "at the move point, side-on", { -51.0, 0.0 }, 90.0, { 10.0, 0.0 } },
        { "far off the line", { -40.0, 5.0 }, 0.0, { 10.0, 0.0 } },
        { "off in y, side-on", { -51.0, -5.0 }, 90.0, { -30.0, 0.0 } },
        { "ball on the wing", { -51.0, 6.0 }, 0.0, { -48.0, 25.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::SelfState self;
        self.pos = c.self;
        self.body = c.body;
        setSelf(self);
        setBall(c.ball);
        update();
        EXPECT_TRUE(Bhv_GoalieBasicMove().execute(&agent()));
        EXPECT_NE(nullptr, bodyCommand());
        EXPECT_NE(nullptr, neckAction());
    }
}

TEST_F(GoalieBasicMoveTest, TacklesFirstWhenAnOpponentHoldsTheBallInReach)
{
    // The fixture's tackle check runs execute on a new Bhv_GoalieBasicMove through this lambda.
    expectGoalieTackleStep(
        [](vorn::PlayerAgent* agent) { return Bhv_GoalieBasicMove().execute(agent); });
}

TEST_F(GoalieBasicMoveTest, SideOnGoalieDashesAlongItsBodyWithoutOvershooting)
{
    // Side-on facing +y, the move point 2 m towards -y: a back dash no longer than the gap.
    Vector2D move_point;
    // The helper's ASSERTs return only from the helper, so this wrapper is what stops the test
    // when one fails.
    ASSERT_NO_FATAL_FAILURE(sideOnCorrection(&move_point));
    EXPECT_LT(dash()->dashPower(), 0.0);
    // Power times dashRate is the acceleration of one dash; keeping it within |move_point.y - 2|
    // means the goalie cannot pass its point in one dash, with 1e-9 left for rounding.
    EXPECT_LE(std::fabs(dash()->dashPower()) * world().self().dashRate(),
              std::fabs(move_point.y - 2.0) + 1e-9);
}

TEST_F(GoalieBasicMoveTest, SideOnGoalieBacksOffOnAServerWithoutNegativeDashPower)
{
    // The same scene where the lowest dash power is 0: a negative power would be cut to a
    // dash of 0 and leave the goalie standing off its point, so it dashes behind its body.
    setServerParams("(min_dash_power 0) (min_dash_angle -180) (max_dash_angle 180)");
    // Recreates the agent as left number 1 after the parameter change and before the scene is
    // built.
    newAgent(vorn::LEFT, 1, true);
    Vector2D move_point;
    ASSERT_NO_FATAL_FAILURE(sideOnCorrection(&move_point));
    EXPECT_GT(dash()->dashPower(), 1.0);
    // A direction of 180 or -180 means a dash behind the body, towards -y for a goalie facing +y.
    EXPECT_EQ(180.0, std::fabs(dash()->dashDir()));
    // The dash moves the goalie towards -y.
    Vector2D accel;
    double power = 0.0;
    // The effector's queued acceleration shows the real direction of travel, whatever the signs of
    // power and direction.
    effector().getDashInfo(&accel, &power);
    EXPECT_LT(accel.y, 0.0);
}

}  // namespace
