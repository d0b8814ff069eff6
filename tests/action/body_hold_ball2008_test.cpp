// Holding the ball: which of the reverse keep, the turn, the front keep, the best keep point
// and the stop the action chooses, judged by the command it registers.

#include <vorn/action/body_hold_ball2008.h>

#include "support/action_test_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

using vorn::AngleDeg;
using vorn::Body_HoldBall2008;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// The registry writes powers and directions in steps of 0.001.
constexpr double CMD_EPS = 1e-3;

// The kick rate of the default type with the ball 0.6 straight ahead.
const double RATE_AHEAD = 0.027 * (1.0 - 0.25 * 0.215 / 0.7);

class BodyHoldBall2008Test : public vorn_test::ActionTestFixture {
protected:
    /// The kicker at pos facing body, standing, with the ball at ball moving at vel.
    void scene(const Vector2D& pos, const double body, const Vector2D& ball,
               const Vector2D& vel = Vector2D(0.0, 0.0), const int vel_count = 0)
    {
        SelfState s;
        s.pos = pos;
        s.body = body;
        setSelf(s);
        BallState b;
        b.pos = ball;
        b.vel = vel;
        b.vel_count = vel_count;
        setBall(b);
    }

    void expectKick(const double power, const double dir, const char* what)
    {
        ASSERT_NE(nullptr, kick()) << what << ": " << bodyText();
        EXPECT_NEAR(power, kick()->kickPower(), CMD_EPS) << what;
        EXPECT_NEAR(0.0, AngleDeg(kick()->kickDir() - dir).degree(), CMD_EPS)
            << what << ": direction " << kick()->kickDir() << " for " << dir;
    }
};

TEST_F(BodyHoldBall2008Test, KeepsTheBallBehindTheBodyAwayFromTheKickTarget)
{
    // The farthest reverse point, 0.875 straight behind, is safe and reachable.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.6, 0.0));
    update();
    EXPECT_TRUE(Body_HoldBall2008(false, Vector2D(10.0, 0.0), Vector2D(10.0, 0.0))
                    .execute(&agent()));
    expectKick(1.475 / RATE_AHEAD, 180.0, "reverse");
}

TEST_F(BodyHoldBall2008Test, WithoutKickTargetTurnsOrKeepsInFront)
{
    struct Case {
        const char* what;
        double body;
        bool do_turn;
        Vector2D turn_target;
        double turn;  // the turn registered; NAN for the front keep
    } const cases[] = {
        // Facing +y: turns to the default face point (47.5, 0).
        { "default face point", 90.0, false, Vector2D(0.0, 0.0), -90.0 },
        { "turn target", 0.0, true, Vector2D(0.0, 20.0), 90.0 },
        // Already facing (47.5, 0) within 5 degrees: the ball goes 0.435 in front.
        { "already facing", 4.0, false, Vector2D(0.0, 0.0), NAN },
    };
    for (const Case& c : cases) {
        scene(Vector2D(0.0, 0.0), c.body, Vector2D::polar2vector(0.6, AngleDeg(c.body)));
        update();
        EXPECT_TRUE(Body_HoldBall2008(c.do_turn, c.turn_target, Vector2D::INVALIDATED)
                        .execute(&agent()))
            << c.what;
        if (std::isnan(c.turn)) {
            expectKick(0.165 / RATE_AHEAD, 180.0, c.what);
        } else {
            ASSERT_NE(nullptr, turn()) << c.what << ": " << bodyText();
            EXPECT_NEAR(c.turn, turnAngle(), CMD_EPS) << c.what;
        }
    }
}

TEST_F(BodyHoldBall2008Test, NoTurnWhenTheBallLeavesThePitchOrTheReach)
{
    struct Case {
        const char* what;
        Vector2D pos, ball, vel;
    } const cases[] = {
        { "ball next beyond the goal line", Vector2D(51.8, 0.0), Vector2D(52.2, 0.0),
          Vector2D(0.15, 0.0) },
        { "ball next out of reach", Vector2D(0.0, 0.0), Vector2D(0.6, 0.0), Vector2D(0.5, 0.0) },
    };
    for (const Case& c : cases) {
        scene(c.pos, 90.0, c.ball, c.vel);  // facing away from the default face point
        update();
        Body_HoldBall2008(false, Vector2D(0.0, 0.0), Vector2D::INVALIDATED).execute(&agent());
        EXPECT_EQ(nullptr, turn()) << c.what << ": " << bodyText();
        EXPECT_NE(nullptr, kick()) << c.what;
    }
}

TEST_F(BodyHoldBall2008Test, BestKeepPointHasTheHighestKickRateFirstCreatedOnTies)
{
    // On the goal line facing +x, nothing to turn to and the front point off the pitch: the
    // safe keep point with the best kick rate is 0.665 at -72 or +72 degrees (those ahead
    // lie beyond x = 52.3); -72 is created first.
    scene(Vector2D(52.0, 0.0), 0.0, Vector2D(51.6, 0.3));
    update();
    EXPECT_TRUE(Body_HoldBall2008(true, Vector2D(60.0, 0.0), Vector2D::INVALIDATED)
                    .execute(&agent()));
    const Vector2D keep = Vector2D(52.0, 0.0) + Vector2D::polar2vector(0.665, AngleDeg(-72.0));
    const Vector2D accel = keep - Vector2D(51.6, 0.3);
    const double rate = 0.027 * (1.0 - 0.25 * std::atan2(0.3, -0.4) * 180.0 / M_PI / 180.0
                                 - 0.25 * 0.115 / 0.7);
    expectKick(accel.r() / rate, accel.th().degree(), "keep point");
}

TEST_F(BodyHoldBall2008Test, ThreatenedReversePointIsAvoided)
{
    // An opponent 1.6 m behind facing the kicker threatens the reverse points and, along
    // his body line, the front point: the ball goes to a keep point out of his reach.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.6, 0.0));
    PlayerState opp;
    opp.pos = Vector2D(-1.6, 0.0);
    opp.body = 0.0;
    addOpponent(opp);
    update();
    EXPECT_TRUE(Body_HoldBall2008(false, Vector2D(10.0, 0.0), Vector2D(10.0, 0.0))
                    .execute(&agent()));
    ASSERT_NE(nullptr, kick()) << bodyText();
    const Vector2D next_ball = effector().queuedNextBallPos();
    EXPECT_GT(next_ball.dist(opp.pos), 1.085 + 0.1) << next_ball;
    EXPECT_GT(std::fabs(next_ball.y), 0.3) << next_ball;  // off his body line
}

TEST_F(BodyHoldBall2008Test, StopsTheBallWithoutAnyKeepPoint)
{
    // Behind the body at 0.98 (kick rate 0.0145) rolling away at 1.5: no keep point can be
    // reached; the stop kick is at full power against the motion.
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(-0.98, 0.0), Vector2D(-1.5, 0.0));
    update();
    EXPECT_TRUE(Body_HoldBall2008(false, Vector2D(0.0, 0.0), Vector2D::INVALIDATED)
                    .execute(&agent()));
    expectKick(100.0, 0.0, "stop");
}

TEST_F(BodyHoldBall2008Test, UnknownBallVelocityStopsTheBallAndOutOfReachFails)
{
    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(0.6, 0.0), Vector2D(0.0, 0.0), 10);
    update();
    EXPECT_TRUE(Body_HoldBall2008(false, Vector2D(0.0, 0.0), Vector2D(10.0, 0.0))
                    .execute(&agent()));
    expectKick(0.6 / RATE_AHEAD * 0.5, 180.0, "kicked to the kicker");

    scene(Vector2D(0.0, 0.0), 0.0, Vector2D(1.5, 0.0));
    update();
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(Body_HoldBall2008(false, Vector2D(0.0, 0.0), Vector2D(10.0, 0.0))
                     .execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_EQ(0u, capture.text().find("body_hold_ball2008: "));
    EXPECT_NE(std::string::npos, capture.text().find(" not ball kickable!\n"));
}

}  // namespace
