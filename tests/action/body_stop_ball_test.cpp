// Stopping the ball and walking it round the body, judged by the commands registered.

#include <vorn/action/body_kick_to_relative.h>
#include <vorn/action/body_stop_ball.h>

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

// The registry writes powers and directions in steps of 0.001.
constexpr double CMD_EPS = 1e-3;

// Kick rates of the default type (0.027, player size 0.3, ball size 0.085, margin 0.7):
// 0.027 (1 - 0.25 |dir| / 180 - 0.25 (dist - 0.385) / 0.7).
double kick_rate(const double dist, const double dir)
{
    return 0.027 * (1.0 - 0.25 * std::fabs(dir) / 180.0 - 0.25 * (dist - 0.385) / 0.7);
}

class BodyStopBallTest : public vorn_test::ActionTestFixture {
protected:
    /// The kicker standing at the origin facing +x with the ball at pos moving at vel.
    void scene(const Vector2D& pos, const Vector2D& vel, const int vel_count = 0)
    {
        setSelf(SelfState());
        BallState b;
        b.pos = pos;
        b.vel = vel;
        b.vel_count = vel_count;
        setBall(b);
        update();
    }

    void expectKick(const double power, const double dir, const char* what)
    {
        ASSERT_NE(nullptr, kick()) << what << ": " << bodyText();
        EXPECT_NEAR(power, kick()->kickPower(), CMD_EPS) << what;
        EXPECT_NEAR(0.0, AngleDeg(kick()->kickDir() - dir).degree(), CMD_EPS)
            << what << ": direction " << kick()->kickDir() << " for " << dir;
    }
};

TEST_F(BodyStopBallTest, BallAtRestBesideTheKickerNeedsNoKick)
{
    for (const Vector2D& pos : { Vector2D(0.5, 0.0), Vector2D(0.0, -0.5) }) {
        scene(pos, Vector2D(0.0, 0.0));
        EXPECT_FALSE(vorn::Body_StopBall().execute(&agent()));
        ASSERT_NE(nullptr, turn()) << bodyText();
        EXPECT_EQ(0.0, turn()->turnMoment());
    }
}

TEST_F(BodyStopBallTest, KickCancelsTheBallsMotion)
{
    struct Case {
        const char* what;
        Vector2D pos, vel;
        double power, dir;
    } const cases[] = {
        // Keeps the distance 0.7: the acceleration is the ball's velocity reversed.
        { "slow", Vector2D(0.7, 0.0), Vector2D(0.5, 0.0), 0.5 / kick_rate(0.7, 0.0), 180.0 },
        // Too fast to keep the distance: towards the kicker, less 0.4 * 0.7 + 0.3 = 0.58,
        // at most the largest acceleration (power 100).
        { "fast away", Vector2D(-0.95, 0.0), Vector2D(-1.6, 0.0), 100.0, 0.0 },
        // The change towards the kicker (-0.5, 0) is shorter than 0.58: the other way, 0.08.
        { "fast past", Vector2D(-0.98, 0.0), Vector2D(1.48, 0.0), 0.08 / kick_rate(0.98, 180.0),
          0.0 },
    };
    for (const Case& c : cases) {
        scene(c.pos, c.vel);
        EXPECT_TRUE(vorn::Body_StopBall().execute(&agent())) << c.what;
        expectKick(c.power, c.dir, c.what);
    }
}

TEST_F(BodyStopBallTest, UnknownBallVelocityKicksTheBallTowardsTheKicker)
{
    scene(Vector2D(0.7, 0.0), Vector2D(1.0, 1.0), 10);
    EXPECT_TRUE(vorn::Body_StopBall().execute(&agent()));
    expectKick(0.7 / kick_rate(0.7, 0.0) * 0.5, 180.0, "invalid velocity");
}

TEST_F(BodyStopBallTest, BallOutOfReachRegistersNothing)
{
    scene(Vector2D(2.0, 0.0), Vector2D(0.0, 0.0));
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(vorn::Body_StopBall().execute(&agent()));
    EXPECT_FALSE(vorn::Body_KickToRelative(0.6, AngleDeg(90.0), false).execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_EQ("body_stop_ball.cpp: ", capture.text().substr(0, 20));
    EXPECT_NE(std::string::npos, capture.text().find(" not ball kickable!\nbody_kick_to_relative.cpp: "));
}

TEST_F(BodyStopBallTest, KickToRelativeInOneKick)
{
    // From 0.6 ahead to 0.6 on the left: acceleration (-0.6, 0.6) at the kick rate there.
    scene(Vector2D(0.6, 0.0), Vector2D(0.0, 0.0));
    EXPECT_TRUE(vorn::Body_KickToRelative(0.6, AngleDeg(90.0), false).execute(&agent()));
    expectKick(std::hypot(0.6, 0.6) / kick_rate(0.6, 0.0), 135.0, "one kick");
}

TEST_F(BodyStopBallTest, KickToRelativeWalksTheBallRoundTheBack)
{
    // From 0.95 at 100 degrees to 0.95 at -100: the straight move (1.871) is beyond the
    // largest acceleration there (1.780), so the ball goes first to 0.65 straight behind.
    const Vector2D ball = Vector2D::polar2vector(0.95, AngleDeg(100.0));
    scene(ball, Vector2D(0.0, 0.0));
    EXPECT_TRUE(vorn::Body_KickToRelative(0.95, AngleDeg(-100.0), false).execute(&agent()));
    const Vector2D accel = Vector2D(-0.65, 0.0) - ball;
    expectKick(accel.r() / kick_rate(0.95, 100.0), accel.th().degree(), "round the back");
}

TEST_F(BodyStopBallTest, KickToRelativeStopsTheBallWhenItIsThereOrCannotGetThere)
{
    // In stop mode with the ball within 0.1 m and 4 degrees of the target: at rest, no kick.
    scene(Vector2D(0.6, 0.0), Vector2D(0.0, 0.0));
    EXPECT_FALSE(vorn::Body_KickToRelative(0.65, AngleDeg(3.0), true).execute(&agent()));
    ASSERT_NE(nullptr, turn());

    // 5 m away is out of reach of three kicks: the rolling ball is stopped instead.
    scene(Vector2D(0.6, 0.0), Vector2D(0.3, 0.0));
    EXPECT_TRUE(vorn::Body_KickToRelative(5.0, AngleDeg(90.0), false).execute(&agent()));
    expectKick(0.3 / kick_rate(0.6, 0.0), 180.0, "stopped");
}

}  // namespace
