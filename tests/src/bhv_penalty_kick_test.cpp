#include <src/bhv_penalty_kick.h>

#include "goalie_scene.h"
#include "support/stream_capture.h"

#include <vorn/action/intention_dribble2008.h>
#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

using vorn::ServerParam;
using vorn::Vector2D;

namespace {

class PenaltyKickTest : public vorn_test::GoalieScene {
protected:
    /// Our taker (number 11, the first taker) at pos facing body, the ball at ball.
    void taker(const Vector2D& pos, const double body, const Vector2D& ball)
    {
        newAgent(vorn::LEFT, 11, false);
        vorn_test::SelfState self;
        self.pos = pos;
        self.body = body;
        setSelf(self);
        setBall(ball);
    }

    void theirGoalie(const Vector2D& pos, const double body = 180.0, const int body_count = 0)
    {
        vorn_test::PlayerState goalie;
        goalie.unum = 1;
        goalie.goalie = true;
        goalie.pos = pos;
        goalie.body = body;
        goalie.body_count = body_count;
        addOpponent(goalie);
    }
};

TEST_F(PenaltyKickTest, OutsideTheShootOutItReportsAndDoesNothing)
{
    vorn_test::SelfState self;
    setSelf(self);
    setBall(Vector2D(5.0, 0.0));
    update();

    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(Bhv_PenaltyKick().execute(&agent()));
    EXPECT_NE(std::string::npos,
              capture.text().find("Current playmode is NOT a Penalty Shootout???"));
    EXPECT_EQ(nullptr, bodyCommand());
}

TEST_F(PenaltyKickTest, OurGoalieInEachMode)
{
    // After our kick and in their setup our goalie walks to its setup point in front of our
    // goal; after their kick it waits, turning to the ball.
    struct Case {
        const char* what;
        const char* setup;
        const char* mode;
        bool walks_to_setup;
    };
    const Case cases[] = {
        { "their setup", "penalty_setup_r", "penalty_setup_r", true },
        { "our miss", "penalty_setup_l", "penalty_miss_l", true },
        { "our score", "penalty_setup_l", "penalty_score_l", true },
        { "their miss", "penalty_setup_r", "penalty_miss_r", false },
        { "their score", "penalty_setup_r", "penalty_score_r", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::SelfState self;
        self.pos = Vector2D(-20.0, 0.0);
        self.body = 180.0;  // facing our goal and the setup point
        setSelf(self);
        setBall(Vector2D(-40.0, 5.0));
        setPlayMode(c.setup);
        setPlayMode(c.mode);
        update();
        EXPECT_TRUE(Bhv_PenaltyKick().execute(&agent()));
        if (c.walks_to_setup) {
            ASSERT_NE(nullptr, dash()) << bodyText();
            EXPECT_GT(dash()->dashPower(), 0.0);
        } else {
            EXPECT_NE(nullptr, turn()) << bodyText();
        }
    }
}

TEST_F(PenaltyKickTest, SideCounterKeepsASideForTwentyCyclesThenSwitches)
{
    int count = 20;
    std::vector<int> seen;
    for (int i = 0; i < 41; ++i) {
        seen.push_back(count);
        count = Bhv_PenaltyKick::next_side_count(count);
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(20 - i, seen[i]) << i;
        EXPECT_EQ(-20 + i, seen[20 + i]) << i;
    }
    EXPECT_EQ(20, seen[40]);
    EXPECT_EQ(1, Bhv_PenaltyKick::next_side_count(0));
}

TEST_F(PenaltyKickTest, ShootTarget)
{
    const ServerParam& SP = ServerParam::i();
    Vector2D target;
    double speed = 0.0;

    // Too far from their goal: no shot.
    taker(Vector2D(16.0, 0.0), 0.0, Vector2D(16.5, 0.0));
    update();
    EXPECT_FALSE(Bhv_PenaltyKick::getShootTarget(&agent(), &target, &speed));

    // No goalie known: the goal centre at full speed.
    taker(Vector2D(40.0, 0.0), 0.0, Vector2D(40.5, 0.0));
    update();
    ASSERT_TRUE(Bhv_PenaltyKick::getShootTarget(&agent(), &target, &speed));
    EXPECT_NEAR(SP.pitchHalfLength(), target.x, 1e-9);
    EXPECT_NEAR(0.0, target.y, 1e-9);
    EXPECT_NEAR(SP.ballSpeedMax(), speed, 1e-9);

    // A goalie on the centre of its line, the ball close: both posts open at the same speed,
    // -y first.
    taker(Vector2D(47.5, 0.0), 0.0, Vector2D(48.0, 0.0));
    theirGoalie(Vector2D(52.5, 0.0));
    update();
    ASSERT_TRUE(Bhv_PenaltyKick::getShootTarget(&agent(), &target, &speed));
    EXPECT_LT(target.y, 0.0);
    EXPECT_LE(speed, SP.ballSpeedMax());

    // The goalie right in front of the ball: nothing gets past.
    taker(Vector2D(40.0, 0.0), 0.0, Vector2D(40.5, 0.0));
    theirGoalie(Vector2D(41.5, 0.0));
    update();
    EXPECT_FALSE(Bhv_PenaltyKick::getShootTarget(&agent(), nullptr, nullptr));
}

TEST_F(PenaltyKickTest, OneKickShotGoesAwayFromTheGoalie)
{
    struct Case {
        const char* what;
        Vector2D goalie;
        double body;
        int body_count;
        bool to_negative_y;
    };
    const Case cases[] = {
        { "goalie on the +y side", { 52.0, 1.0 }, 180.0, 0, true },
        { "goalie on the -y side", { 52.0, -1.0 }, 180.0, 0, false },
        { "centre, facing +y", { 52.0, 0.2 }, 90.0, 0, true },
        { "centre, facing -y", { 52.0, 0.2 }, -90.0, 0, false },
        { "centre, body unknown", { 52.0, 0.2 }, 90.0, 3, false },
    };
    setServerParams("(pen_allow_mult_kicks 0)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taker(Vector2D(41.0, 0.0), 0.0, Vector2D(41.5, 0.0));
        theirGoalie(c.goalie, c.body, c.body_count);
        update();
        EXPECT_TRUE(Bhv_PenaltyKick().doOneKickShoot(&agent()));
        ASSERT_NE(nullptr, kick()) << bodyText();
        EXPECT_EQ(c.to_negative_y, effector().queuedNextBallVel().y < 0.0);
    }

    // A ball already moving: the one kick was made, no command.
    taker(Vector2D(43.0, 0.0), 0.0, Vector2D(42.0, 0.0));
    setBall(Vector2D(42.0, 0.0), Vector2D(1.0, 0.0));
    update();
    EXPECT_FALSE(Bhv_PenaltyKick().doOneKickShoot(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
}

TEST_F(PenaltyKickTest, FarFromTheGoalTheTakerDribblesPastTheGoaliesSide)
{
    // The taker faces its dribble target with the ball at rest beside its feet: the dribble
    // kicks the ball ahead and queues its dashes towards the target.
    const ServerParam& SP = ServerParam::i();
    const double side_y = SP.goalHalfWidth() + 4.0;
    struct Case {
        const char* what;
        Vector2D self;
        Vector2D goalie;
        Vector2D target;
    };
    const Case cases[] = {
        { "at the penalty line, goalie on its line", { 36.0, 0.0 }, { 52.0, 0.0 },
          { SP.pitchHalfLength() - 4.0, -side_y } },
        { "goalie out", { 42.0, -6.0 }, { 47.0, 0.0 }, { 48.0, -side_y } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double body = (c.target - c.self).th().degree();
        taker(c.self, body, c.self + Vector2D::polar2vector(0.5, body + 35.0));
        theirGoalie(c.goalie);
        update();
        ASSERT_TRUE(world().self().isKickable());

        EXPECT_TRUE(Bhv_PenaltyKick().doDribble(&agent()));
        ASSERT_NE(nullptr, kick()) << bodyText();
        const auto* dribble = dynamic_cast<vorn::IntentionDribble2008*>(intention());
        ASSERT_NE(nullptr, dribble);
        EXPECT_NEAR(c.target.x, dribble->targetPoint().x, 1e-9);
        EXPECT_NEAR(c.target.y, dribble->targetPoint().y, 1e-9);
        EXPECT_EQ(2.0, dribble->distThr());
        EXPECT_EQ(SP.maxDashPower(), dribble->dashPowerAbs());
        EXPECT_GE(dribble->dashStep(), 1);
        EXPECT_NE(nullptr, neckAction());
    }
}

TEST_F(PenaltyKickTest, AfterItsOneKickTheTakerIssuesNothing)
{
    // One kick allowed. In the ready mode the taker facing the ball kicks; the taken mode
    // begins with that kick, and a second touch would be a foul, however slow the ball has
    // become or wherever it lies: the taker issues no command at all.
    setServerParams("(pen_allow_mult_kicks 0)");
    struct Case {
        const char* what;
        const char* mode;
        Vector2D ball;
        Vector2D ball_vel;
        bool kicks;
    };
    const Case cases[] = {
        { "ready, ball at rest", "penalty_ready_l", { 42.5, 0.0 }, { 0.0, 0.0 }, true },
        { "taken, ball rolling", "penalty_taken_l", { 42.5, 0.0 }, { 1.0, 0.0 }, false },
        { "taken, ball slowed down", "penalty_taken_l", { 42.5, 0.0 }, { 0.2, 0.0 }, false },
        { "taken, ball stopped", "penalty_taken_l", { 42.5, 0.0 }, { 0.0, 0.0 }, false },
        { "taken, ball stopped out of reach", "penalty_taken_l", { 46.0, 0.0 }, { 0.0, 0.0 },
          false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taker(Vector2D(42.0, 0.0), 0.0, c.ball);
        setBall(c.ball, c.ball_vel);
        setPlayMode("penalty_setup_l");
        setPlayMode(c.mode);
        update();

        EXPECT_EQ(c.kicks, Bhv_PenaltyKick().execute(&agent()));
        if (c.kicks) {
            EXPECT_NE(nullptr, kick()) << bodyText();
            continue;
        }
        EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
        EXPECT_EQ(nullptr, neckAction());
        EXPECT_EQ(nullptr, turnNeck());
        EXPECT_EQ(nullptr, viewAction());
    }
}

TEST_F(PenaltyKickTest, OneKickGoalieOnTheBallsLineStopsThere)
{
    // Their single kick rolls along y = 0.3 towards our side-on goalie, which stands on that
    // line: it stops a drift with a dash, and standing still it issues no body command; it
    // watches the ball either way.
    setServerParams("(pen_allow_mult_kicks 0)");
    newAgent(vorn::LEFT, 1, true);
    struct Case {
        const char* what;
        Vector2D vel;
        bool dashes;
    };
    const Case cases[] = {
        { "drifting along its line", { 0.0, 0.3 }, true },
        { "standing still", { 0.0, 0.0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::SelfState self;
        self.pos = Vector2D(-50.0, 0.0);
        self.vel = c.vel;
        self.body = 90.0;
        setSelf(self);
        setBall(Vector2D(-40.0, 0.3), Vector2D(-2.0, 0.0));
        setPlayMode("penalty_setup_r");
        setPlayMode("penalty_taken_r");
        update();

        EXPECT_TRUE(Bhv_PenaltyKick().execute(&agent()));
        if (c.dashes) {
            EXPECT_NE(nullptr, dash()) << bodyText();
        } else {
            EXPECT_EQ(nullptr, bodyCommand()) << bodyText();
        }
        EXPECT_NE(nullptr, neckAction());
    }
}

TEST_F(PenaltyKickTest, GoalieTargetStaysInFrontOfTheGoal)
{
    const ServerParam& SP = ServerParam::i();
    const double min_x = -SP.pitchHalfLength() + 0.9 * SP.catchAreaLength();
    struct Case {
        Vector2D ball;
        Vector2D goalie;
    };
    const Case cases[] = {
        { { -30.0, 0.0 }, { -51.0, 0.0 } },  { { -40.0, 15.0 }, { -51.0, 0.0 } },
        { { -48.0, -10.0 }, { -50.0, 5.0 } }, { { -45.0, 30.0 }, { -52.0, -3.0 } },
        { { -49.5, 1.0 }, { -51.0, 0.0 } },  { { -20.0, -5.0 }, { -40.0, 10.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ball.x << ' ' << c.ball.y);
        const Vector2D p = Bhv_PenaltyKick::getGoalieMovePos(c.ball, c.goalie);
        EXPECT_GE(p.x, min_x - 1e-9);
        EXPECT_LE(p.absY(), std::max(SP.goalHalfWidth(), c.ball.absY()) + 1e-9);
        EXPECT_LT(p.x, c.ball.x);
    }

    // Ball almost on the goal line: on the line x = min_x, y clipped to the goal.
    EXPECT_NEAR(min_x, Bhv_PenaltyKick::getGoalieMovePos({ -50.0, 3.0 }, { -51.0, 0.0 }).x, 1e-9);
    EXPECT_NEAR(3.0, Bhv_PenaltyKick::getGoalieMovePos({ -50.0, 3.0 }, { -51.0, 0.0 }).y, 1e-9);
    EXPECT_NEAR(-SP.goalHalfWidth(),
                Bhv_PenaltyKick::getGoalieMovePos({ -50.0, -12.0 }, { -51.0, 0.0 }).y, 1e-9);
    // Straight in front: on the centre line.
    EXPECT_NEAR(0.0, Bhv_PenaltyKick::getGoalieMovePos({ -30.0, 0.0 }, { -51.0, 0.0 }).y, 1e-9);
}

}  // namespace
