/*
 * Tests for Bhv_GoalieChaseBall put the goalie at (-51, 0) through the GoalieScene fixture, set
 * the ball, its velocity, teammates, the play mode or server parameters, update, then query the
 * behaviour. Table rows check the two static predicates, one for a ball shot at goal and one for
 * whether to chase; other tests check that execute and the catch-point walk queue the expected
 * commands.
 */
#include <src/bhv_goalie_chase_ball.h>

#include "goalie_scene.h"

#include <gtest/gtest.h>

using vorn::Vector2D;

namespace {

class GoalieChaseBallTest : public vorn_test::GoalieScene {};

TEST_F(GoalieChaseBallTest, ShotTest)
{
    struct Case {
        const char* what;
        Vector2D ball;
        Vector2D vel;
        bool shot;
    };
    // Each row changes one input from a neighbouring row: the slow ball only its x, the fast ball
    // its x (-38 against -42), its y speed or its direction, so each flip isolates one condition.
    const Case cases[] = {
        { "slow ball at the goal mouth", { -47.0, 1.0 }, { 0.05, 0.0 }, true },
        { "the same slow ball at x = -45", { -45.0, 1.0 }, { 0.05, 0.0 }, false },
        { "fast ball towards the goal", { -38.0, 3.0 }, { -2.5, -0.1 }, false },  // x > -40
        { "fast ball from close in", { -42.0, 3.0 }, { -2.5, -0.1 }, true },
        { "fast ball wide of the goal", { -42.0, 3.0 }, { -2.5, 1.5 }, false },
        { "ball rolling away", { -42.0, 3.0 }, { 2.0, 0.0 }, false },
        { "ball too far upfield", { -30.0, 0.0 }, { -2.5, 0.0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::SelfState self;
        self.pos = Vector2D(-51.0, 0.0);
        self.body = 90.0;
        setSelf(self);
        // The two-argument setBall also gives the ball its velocity.
        setBall(c.ball, c.vel);
        update();
        EXPECT_EQ(c.shot, Bhv_GoalieChaseBall::is_ball_shoot_moving(&agent()));
    }
}

TEST_F(GoalieChaseBallTest, ChaseTest)
{
    struct Case {
        const char* what;
        const char* mode;
        Vector2D ball;
        bool teammate_at_ball;
        bool chase;
    };
    // Rows vary the play mode, the ball's place and a teammate at the ball; only the loose play-on
    // ball at (-48, 2) calls for a chase.
    const Case cases[] = {
        { "loose ball in the danger area", "play_on", { -48.0, 2.0 }, false, true },
        { "the same ball outside play-on", "free_kick_r", { -48.0, 2.0 }, false, false },
        { "danger area ball held by a teammate", "play_on", { -50.3, 0.0 }, true, false },
        { "ball beyond our area", "play_on", { -20.0, 0.0 }, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::SelfState self;
        self.pos = Vector2D(-51.0, 0.0);
        setSelf(self);
        setBall(c.ball);
        if (c.teammate_at_ball) {
            vorn_test::PlayerState mate;
            mate.unum = 3;
            // The teammate stands 0.3 m beyond the ball in x, right at it.
            mate.pos = c.ball + Vector2D(0.3, 0.0);
            addTeammate(mate);
        }
        setPlayMode(c.mode);
        update();
        EXPECT_EQ(c.chase, Bhv_GoalieChaseBall::is_ball_chase_situation(&agent()));
    }
}

TEST_F(GoalieChaseBallTest, ChaseIssuesABodyCommand)
{
    // One ball close in and one out at (-40, 10), both moving at (-1, 0.2), towards our goal in x.
    const Vector2D balls[] = { { -48.0, 2.0 }, { -40.0, 10.0 } };
    for (const Vector2D& ball : balls) {
        vorn_test::SelfState self;
        self.pos = Vector2D(-51.0, 0.0);
        setSelf(self);
        setBall(ball, Vector2D(-1.0, 0.2));
        update();
        EXPECT_TRUE(Bhv_GoalieChaseBall().execute(&agent()));
        EXPECT_NE(nullptr, bodyCommand());
    }
}

TEST_F(GoalieChaseBallTest, TacklesFirstWhenAnOpponentHoldsTheBallInReach)
{
    expectGoalieTackleStep(
        [](vorn::PlayerAgent* agent) { return Bhv_GoalieChaseBall().execute(agent); });
}

// A catch point straight behind: a back dash, with a negative power where the server has
// one and behind the body where its lowest power is 0 (a negative power would be cut to 0).
TEST_F(GoalieChaseBallTest, BacksOntoACatchPointBehindIt)
{
    struct Case {
        const char* what;
        const char* params;
        double power;
        double dir;
    };
    // With negative powers the back dash is -100 along the body (direction 0); with a lowest power
    // of 0 it is +100 turned 180 degrees, and fabs accepts -180 as well.
    const Case cases[] = {
        { "negative powers", "(min_dash_power -100)", -100.0, 0.0 },
        { "no negative power", "(min_dash_power 0) (min_dash_angle -180) (max_dash_angle 180)",
          100.0, 180.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setServerParams(c.params);
        // Recreates the agent after each parameter change, before the scene is built.
        newAgent(vorn::LEFT, 1, true);
        vorn_test::SelfState self;
        self.pos = Vector2D(-45.0, 0.0);
        // Facing +x at (-45, 0), the goalie has the catch point (-50, 0) 5 m straight behind it.
        self.body = 0.0;
        setSelf(self);
        setBall(Vector2D(-30.0, 0.0));
        update();
        Bhv_GoalieChaseBall().doGoToCatchPoint(&agent(), Vector2D(-50.0, 0.0));
        // When no dash was queued, bodyText() shows whatever body command was issued instead.
        ASSERT_NE(nullptr, dash()) << bodyText();
        EXPECT_NEAR(c.power, dash()->dashPower(), 1e-3);
        EXPECT_EQ(c.dir, std::fabs(dash()->dashDir()));
    }
}

}  // namespace
