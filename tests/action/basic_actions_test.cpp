// The body turns, the tackle to a point, the view-width and the arm actions, judged by the
// commands they register.

#include <vorn/action/basic_actions.h>

#include <vorn/player/player_command.h>
#include <vorn/player/view_mode.h>

#include "support/action_test_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

using vorn::AngleDeg;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::SelfState;

constexpr double EPS = 1e-6;

// The fixture holds the agent and world state. Its accessors return the command registered by the
// last action, or null when none was registered.
class BasicActionsTest : public vorn_test::ActionTestFixture {};

TEST_F(BasicActionsTest, TurnToAngleTurnsByTheDifferenceToTheBody)
{
    SelfState s;
    s.body = 170.0;
    setSelf(s);
    // update() has to run after setSelf() so that the world model holds the new state before the
    // action reads it.
    update();
    EXPECT_TRUE(vorn::Body_TurnToAngle(AngleDeg(-150.0)).execute(&agent()));
    ASSERT_NE(nullptr, turn());
    EXPECT_NEAR(40.0, turnAngle(), EPS);  // across +-180: -150 - 170 = 40
}

// With the body direction unknown, the action still queues a turn, but with a moment of zero, and
// it reports failure.
TEST_F(BasicActionsTest, TurnToAngleWithUnknownBodyTurnsZeroAndFails)
{
    SelfState s;
    s.body = 30.0;
    s.face_count = 5;  // faceValid() needs a count below 5
    setSelf(s);
    update();
    EXPECT_FALSE(vorn::Body_TurnToAngle(AngleDeg(-90.0)).execute(&agent()));
    ASSERT_NE(nullptr, turn());
    EXPECT_EQ(0.0, turn()->turnMoment());
}

TEST_F(BasicActionsTest, TurnToAngleReportsTrueEvenWhenTheTurnIsRefused)
{
    SelfState s;
    s.tackle_expires = 5;  // frozen: the agent refuses every body command
    setSelf(s);
    update();
    // The refusal is written to std::cerr; capturing the stream keeps the output quiet and lets
    // the test look for the message.
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_TRUE(vorn::Body_TurnToAngle(AngleDeg(45.0)).execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_NE(std::string::npos, capture.text().find("Tackle expire period"));
}

TEST_F(BasicActionsTest, TurnToPointSucceedsFromOneDegree)
{
    // Standing at the origin facing 0: the turn equals the target's direction.
    struct Case {
        double target_dir;
        bool result;
    } const cases[] = {
        { 0.4, false }, { -0.4, false }, { 1.0, true }, { -1.0, true }, { 120.0, true },
    };
    // Each case sets a fresh self state and calls update(), so the turn from the case before
    // cannot carry over. Directions under 1 degree report false, although the turn is still
    // queued.
    for (const Case& c : cases) {
        setSelf(SelfState());
        update();
        // The target is 20 m away in the direction under test.
        const Vector2D target = Vector2D::polar2vector(20.0, c.target_dir);
        EXPECT_EQ(c.result, vorn::Body_TurnToPoint(target, 1).execute(&agent())) << c.target_dir;
        ASSERT_NE(nullptr, turn()) << c.target_dir;  // queued in every case
        EXPECT_NEAR(c.target_dir, turnAngle(), 1e-9) << c.target_dir;
    }
}

TEST_F(BasicActionsTest, TurnToPointMeasuresFromTheDriftPointAgainstTheCurrentBody)
{
    // Moving at (0.4, 0) with decay 0.4: after 1 cycle at (0.4, 0), after 2 at (0.56, 0).
    SelfState s;
    s.vel = Vector2D(0.4, 0.0);
    s.body = 10.0;
    setSelf(s);
    update();
    const Vector2D target(0.4 + 5.0, 5.0);  // 45 degrees from the 1-cycle drift point
    EXPECT_TRUE(vorn::Body_TurnToPoint(target, 1).execute(&agent()));
    // The target lies at 45 degrees from the drift point and the body at 10, so the turn is 45 -
    // 10 = 35.
    EXPECT_NEAR(35.0, turnAngle(), EPS);

    s.body = 40.0;
    setSelf(s);
    update();
    const Vector2D target2(0.56, 5.0);  // straight to the side of the 2-cycle drift point
    EXPECT_TRUE(vorn::Body_TurnToPoint(target2, 2).execute(&agent()));
    // The target lies at 90 degrees from the drift point and the body at 40, so the turn is 90 -
    // 40 = 50.
    EXPECT_NEAR(50.0, turnAngle(), EPS);
}

TEST_F(BasicActionsTest, TurnToPointWithUnknownPositionTurnsSixtyDegrees)
{
    // An unknown position makes the action turn a fixed 60 degrees, whatever the target's
    // direction, and it still reports success.
    SelfState s;
    s.pos_count = 20;  // posValid() needs a count below 20
    setSelf(s);
    update();
    EXPECT_TRUE(vorn::Body_TurnToPoint(Vector2D(10.0, 0.0), 1).execute(&agent()));
    EXPECT_NEAR(60.0, turnAngle(), EPS);
}

TEST_F(BasicActionsTest, TurnToBallFacesTheBallDriftPoint)
{
    setSelf(SelfState());
    // The ball at (3, -3) rolling at (0, 1): one cycle on it is at (3, -2).
    setBall(Vector2D(3.0, -3.0), Vector2D(0.0, 1.0));
    update();
    EXPECT_TRUE(vorn::Body_TurnToBall(1).execute(&agent()));
    // The expected value is atan2(-2, 3), about -33.7 degrees.
    EXPECT_NEAR(std::atan2(-2.0, 3.0) * 180.0 / M_PI, turnAngle(), 1e-3);  // 0.001 steps
}

TEST_F(BasicActionsTest, TurnToBallWithUnknownBallRegistersNothing)
{
    setSelf(SelfState());
    BallState b;
    b.pos = Vector2D(3.0, 3.0);
    b.pos_count = 10;  // posValid() needs a count below 10
    setBall(b);
    update();
    // Unlike a turn with an unknown body, an unknown ball gives no command at all and a false
    // result.
    EXPECT_FALSE(vorn::Body_TurnToBall(1).execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
}

TEST_F(BasicActionsTest, TackleBeforeVersionTwelveIsForwardOrBackward)
{
    setPlayerOption("version", "11");
    // Ball 0.5 m ahead of a player facing 0: success probability about 1.
    struct Case {
        Vector2D target;
        double power;  // the registered power
    } const cases[] = {
        { Vector2D(10.0, 5.0), 100.0 },   // 26.6 degrees off the body: forward
        { Vector2D(0.5, 10.0), -50.0 },   // exactly 90 degrees: backward
        { Vector2D(-10.0, 0.0), -50.0 },  // behind
    };
    for (const auto& c : cases) {
        setSelf(SelfState());
        setBall(Vector2D(0.5, 0.0));
        update();
        EXPECT_TRUE(vorn::Body_TackleToPoint(c.target, 0.9, 0.0).execute(&agent()));
        ASSERT_NE(nullptr, tackle());
        // The sign of the registered power carries the direction: positive forward, negative
        // backward.
        EXPECT_EQ(c.power, tackle()->tacklePowerOrDir());
    }
}

TEST_F(BasicActionsTest, TackleBeforeVersionTwelveWithoutBackPowerFailsBackwards)
{
    // A maximum backward tackle power of zero removes the backward tackle, so a target behind the
    // player fails.
    setServerParams("(max_back_tackle_power 0)");
    setPlayerOption("version", "11");
    setSelf(SelfState());
    setBall(Vector2D(0.5, 0.0));
    update();
    EXPECT_FALSE(vorn::Body_TackleToPoint(Vector2D(-10.0, 0.0), 0.9, 0.0).execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
}

TEST_F(BasicActionsTest, TackleBelowTheLeastProbabilityRegistersNothing)
{
    setSelf(SelfState());
    setBall(Vector2D(1.9, 0.0));  // probability 1 - 0.95^6 = 0.265
    update();
    // 0.265 is below the least probability of 0.3, so nothing is registered; with 0.25 the same
    // tackle is accepted.
    EXPECT_FALSE(vorn::Body_TackleToPoint(Vector2D(10.0, 0.0), 0.3, 0.0).execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_TRUE(vorn::Body_TackleToPoint(Vector2D(10.0, 0.0), 0.25, 0.0).execute(&agent()));
    EXPECT_NE(nullptr, tackle());
}

TEST_F(BasicActionsTest, TackleFromVersionTwelveChecksTheResultingBallVelocity)
{
    // Ball ahead of the body (ball angle 0). Effective power
    // (50 + 50 (1 - |diff| / 180)) 0.027: 2.7 straight ahead, 1.35 straight behind.
    struct Case {
        Vector2D ball_vel;
        Vector2D target;
        double min_speed;
        bool result;
        double dir;  // the registered direction when it succeeds
    } const cases[] = {
        { Vector2D(0.0, 0.0), Vector2D(20.0, 0.0), 2.7, true, 0.0 },  // exactly the least speed
        { Vector2D(0.0, 0.0), Vector2D(20.0, 0.0), 2.71, false, 0.0 },
        { Vector2D(0.5, 0.0), Vector2D(-20.0, 0.0), 0.8, true, 180.0 },  // 0.5 - 1.35 = -0.85
        { Vector2D(2.0, 0.0), Vector2D(-20.0, 0.0), 0.0, false, 0.0 },   // still goes forward
    };
    // In the third case the ball moves at 0.5 forward and the backward push is 1.35, giving -0.85,
    // whose speed of 0.85 reaches 0.8. In the fourth, 2.0 - 1.35 leaves 0.65 forward, so a target
    // behind cannot be reached.
    for (const auto& c : cases) {
        setSelf(SelfState());
        setBall(Vector2D(0.5, 0.0), c.ball_vel);
        update();
        EXPECT_EQ(c.result,
                  vorn::Body_TackleToPoint(c.target, 0.5, c.min_speed).execute(&agent()))
            << c.min_speed;
        if (c.result) {
            ASSERT_NE(nullptr, tackle());
            // The absolute value is taken so that a direction registered as either 180 or -180
            // passes.
            EXPECT_NEAR(c.dir, std::fabs(tackle()->tacklePowerOrDir()), EPS);
        } else {
            EXPECT_EQ(nullptr, bodyCommand());
        }
    }
}

TEST_F(BasicActionsTest, ViewActionsRegisterTheWidth)
{
    setSelf(SelfState());  // normal width now
    update();
    EXPECT_TRUE(vorn::View_Wide().execute(&agent()));
    ASSERT_NE(nullptr, changeView());
    EXPECT_EQ(vorn::ViewWidth::WIDE, changeView()->width().type());

    // A second view action overwrites the view command already registered in the same cycle.
    EXPECT_TRUE(vorn::View_ChangeWidth(vorn::ViewWidth::NARROW).execute(&agent()));
    EXPECT_EQ(vorn::ViewWidth::NARROW, changeView()->width().type());

    setSelf(SelfState());
    update();
    // After the fresh state the view is already normal, so asking for normal again reports false
    // and registers nothing.
    EXPECT_FALSE(vorn::View_Normal().execute(&agent()));  // already normal
    EXPECT_EQ(nullptr, changeView());

    // clone() gives a new action that works on its own, owned here by the unique_ptr.
    std::unique_ptr<vorn::ViewAction> copy(vorn::View_ChangeWidth(vorn::ViewWidth::WIDE).clone());
    EXPECT_TRUE(copy->execute(&agent()));
    EXPECT_EQ(vorn::ViewWidth::WIDE, changeView()->width().type());
}

TEST_F(BasicActionsTest, ArmActionsWaitUntilTheArmCanMove)
{
    SelfState s;
    // With arm_movable at 1 the arm cannot move yet, so pointing and turning the arm off both fail
    // and register nothing.
    s.arm_movable = 1;
    setSelf(s);
    update();
    EXPECT_FALSE(vorn::Arm_PointToPoint(Vector2D(10.0, 5.0)).execute(&agent()));
    EXPECT_FALSE(vorn::Arm_Off().execute(&agent()));
    EXPECT_EQ(nullptr, pointto());

    setSelf(SelfState());
    update();
    EXPECT_TRUE(vorn::Arm_PointToPoint(Vector2D(10.0, 5.0)).execute(&agent()));
    ASSERT_NE(nullptr, pointto());
    EXPECT_EQ(Vector2D(10.0, 5.0), effector().getPointtoPos());
    EXPECT_TRUE(vorn::Arm_Off().execute(&agent()));
    // Turning the arm off leaves the pointing position invalid.
    EXPECT_FALSE(effector().getPointtoPos().isValid());
}

}  // namespace
