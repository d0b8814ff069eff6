#include <vorn/action/bhv_go_to_point_look_ball.h>

#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_relative.h>
#include <vorn/geom/vector_2d.h>

#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vorn::Bhv_GoToPointLookBall;
using vorn::Vector2D;

class BhvGoToPointLookBallTest : public vorn_test::ActionTestFixture {
protected:
    bool isNeckToBall() const
    {
        return dynamic_cast<vorn::Neck_TurnToBall*>(neckAction()) != nullptr;
    }
    bool isNeckToRelative() const
    {
        return dynamic_cast<vorn::Neck_TurnToRelative*>(neckAction()) != nullptr;
    }
};

// Arrived (the agent comes to rest within the threshold): it stands and watches the ball, or
// lets the body-neck behaviour find a ball it has not seen for more than 5 cycles.
TEST_F(BhvGoToPointLookBallTest, StandsAndWatchesTheBallOnceThere)
{
    struct Case {
        const char* name;
        int ball_count;
        bool neck_to_ball;  // else the body-neck behaviour's relative neck turn
    };
    const std::vector<Case> cases = {
        { "ball seen 5 cycles ago", 5, true },
        { "ball seen 6 cycles ago", 6, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSelf(vorn_test::SelfState());
        vorn_test::BallState ball;
        ball.pos = Vector2D(5.0, 2.0);
        ball.pos_count = c.ball_count;
        setBall(ball);
        update();

        EXPECT_TRUE(Bhv_GoToPointLookBall(Vector2D(0.3, 0.0), 0.5, 100.0, 0.7).execute(&agent()));
        ASSERT_NE(nullptr, turn()) << bodyText();
        EXPECT_EQ(c.neck_to_ball, isNeckToBall());
        EXPECT_EQ(!c.neck_to_ball, isNeckToRelative());
        if (c.neck_to_ball) {
            EXPECT_EQ(0.0, turn()->turnMoment());
        }
    }
}

TEST_F(BhvGoToPointLookBallTest, RunsForwardsWhileTheNeckReachesTheBall)
{
    setSelf(vorn_test::SelfState());
    setBall(Vector2D(5.0, 2.0));
    update();

    EXPECT_TRUE(Bhv_GoToPointLookBall(Vector2D(10.0, 0.0), 0.5, 100.0, 0.7).execute(&agent()));
    ASSERT_NE(nullptr, dash()) << bodyText();
    EXPECT_NEAR(100.0, dash()->dashPower(), 1e-3);
    EXPECT_TRUE(isNeckToBall());
}

TEST_F(BhvGoToPointLookBallTest, WithoutPowerTurnsBodyAndNeckToTheBall)
{
    setSelf(vorn_test::SelfState());
    setBall(Vector2D(5.0, 2.0));
    update();

    EXPECT_FALSE(Bhv_GoToPointLookBall(Vector2D(10.0, 0.0), 0.5, 0.05, 0.7).execute(&agent()));
    EXPECT_TRUE(isNeckToRelative());
}

// The ball straight behind, the target 10 m ahead: the agent turns its back to the target
// unless its back already points there within max(6, atan2(reach, 10)) degrees, then dashes
// backwards: 0.7 of the power, the goalie with the full power. The reach is the kickable
// area 1.085 (6.19 degrees), for the goalie the catchable area 2.06 (11.66 degrees).
TEST_F(BhvGoToPointLookBallTest, BacksOffKeepingTheBallInView)
{
    struct Case {
        const char* name;
        bool goalie;
        double body;
        bool dashes;
        double value;  // the dash power or the turn
    };
    const std::vector<Case> cases = {
        { "facing the target: turn the back to it", false, 0.0, false, 180.0 },
        { "back 7 degrees off: turn", false, 173.0, false, 7.0 },
        { "back 6 degrees off: dash backwards", false, 174.0, true, -70.0 },
        { "goalie with the back 10 degrees off: full back dash", true, 170.0, true, -100.0 },
        { "goalie with the back 12 degrees off: turn", true, 168.0, false, 12.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent(vorn::LEFT, c.goalie ? 1 : 7, c.goalie);
        vorn_test::SelfState s;
        s.body = c.body;
        setSelf(s);
        setBall(Vector2D(-5.0, 0.0));
        update();

        EXPECT_TRUE(Bhv_GoToPointLookBall(Vector2D(10.0, 0.0), 0.5, 100.0, 0.7).execute(&agent()));
        EXPECT_TRUE(isNeckToBall());
        if (c.dashes) {
            ASSERT_NE(nullptr, dash()) << bodyText();
            EXPECT_NEAR(c.value, dash()->dashPower(), 1e-3);
            EXPECT_EQ(0.0, dash()->dashDir());
        } else {
            ASSERT_NE(nullptr, turn()) << bodyText();
            EXPECT_NEAR(c.value, std::fabs(turnAngle()), 1e-3);
        }
    }
}

// Where the lowest dash power is 0 a negative power would be cut to a dash of 0: the back
// dash points behind the body instead.
TEST_F(BhvGoToPointLookBallTest, BacksOffByDirectionWithoutNegativeDashPower)
{
    setServerParams("(min_dash_power 0) (min_dash_angle -180) (max_dash_angle 180)");
    struct Case {
        const char* name;
        bool goalie;
        double power;
    };
    const std::vector<Case> cases = {
        { "field player: 0.7 of the power", false, 70.0 },
        { "goalie: the full power", true, 100.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newAgent(vorn::LEFT, c.goalie ? 1 : 7, c.goalie);
        vorn_test::SelfState s;
        s.body = 175.0;
        setSelf(s);
        setBall(Vector2D(-5.0, 0.0));
        update();

        EXPECT_TRUE(Bhv_GoToPointLookBall(Vector2D(10.0, 0.0), 0.5, 100.0, 0.7).execute(&agent()));
        ASSERT_NE(nullptr, dash()) << bodyText();
        EXPECT_NEAR(c.power, dash()->dashPower(), 1e-3);
        EXPECT_EQ(180.0, std::fabs(dash()->dashDir()));
    }
}

}  // namespace
