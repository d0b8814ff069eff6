// The dribble's decision order and its situation tests: which plan a scene leads to, judged
// by the registered command and the intention handed to the agent.

#include <vorn/action/body_dribble2008.h>

#include <vorn/action/body_hold_ball2008.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_stop_ball.h>
#include <vorn/action/intention_dribble2008.h>
#include <vorn/action/view_normal.h>
#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include "action/dribble_scene.h"
#include "support/action_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Body_Dribble2008;
using vorn::Body_HoldBall2008;
using vorn::Body_Intercept2009;
using vorn::Body_StopBall;
using vorn::IntentionDribble2008;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

constexpr double CMD_EPS = 1e-3;

using Opp = vorn_test::DribbleOpp;

class BodyDribble2008Test : public vorn_test::DribbleScene {
protected:
    void scene(const SelfState& self, const BallState& ball, const std::vector<Opp>& opps = {})
    {
        setSelf(self);
        agent().setIntention(nullptr);
        setBall(ball);
        addOpponents(opps);
        update();
    }
};

SelfState at(const Vector2D& pos, const double body, const Vector2D& vel = Vector2D(0.0, 0.0))
{
    SelfState s;
    s.pos = pos;
    s.body = body;
    s.vel = vel;
    return s;
}

BallState ball(const Vector2D& pos, const Vector2D& vel = Vector2D(0.0, 0.0), int vel_count = 0)
{
    BallState b;
    b.pos = pos;
    b.vel = vel;
    b.vel_count = vel_count;
    return b;
}

// --- the decision order ---------------------------------------------------------------------

TEST_F(BodyDribble2008Test, BallOutOfReachOrOfUnknownVelocityIsLeftToInterceptAndStop)
{
    // Out of reach: the same command the intercept action gives.
    scene(at(Vector2D(0.0, 0.0), 0.0), ball(Vector2D(5.0, 3.0)));
    const bool intercepted = Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent());
    const std::string intercept = bodyText();
    ASSERT_NE("", intercept);
    scene(at(Vector2D(0.0, 0.0), 0.0), ball(Vector2D(5.0, 3.0)));
    EXPECT_EQ(intercepted,
              Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, 3, false).execute(&agent()));
    EXPECT_EQ(intercept, bodyText());
    EXPECT_EQ(nullptr, intention());

    // Kickable, but the velocity has not been seen for 10 cycles: the ball is stopped.
    scene(at(Vector2D(0.0, 0.0), 0.0), ball(Vector2D(0.6, 0.2), Vector2D(0.5, 0.0), 10));
    ASSERT_FALSE(world().ball().velValid());
    Body_StopBall().execute(&agent());
    const std::string stop = bodyText();
    ASSERT_NE(nullptr, kick());
    scene(at(Vector2D(0.0, 0.0), 0.0), ball(Vector2D(0.6, 0.2), Vector2D(0.5, 0.0), 10));
    EXPECT_TRUE(Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, 3, false).execute(&agent()));
    EXPECT_EQ(stop, bodyText());
    EXPECT_EQ(nullptr, intention());
}

TEST_F(BodyDribble2008Test, HoldsTheBallWhereTheDriftEndsWithinTheArrivalRadius)
{
    // The player drifts 0.5 * 0.4 / 0.6 = 0.33 further: (10.33, 0) is within 1.0 of (11, 0).
    // A close opponent does not change that while dodging is off.
    struct Case {
        const char* name;
        Vector2D target;
        bool hold;
    };
    const std::vector<Case> cases = {
        { "inside the radius of the drift end", Vector2D(11.0, 0.0), true },
        { "inside the radius of the position only", Vector2D(9.2, 0.0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Opp> opps = { { Vector2D(12.0, 1.0), 180.0 } };
        scene(at(Vector2D(10.0, 0.0), 0.0, Vector2D(0.2, 0.0)),
              ball(Vector2D(10.5, 0.3)), opps);
        Body_HoldBall2008(false, Vector2D(0.0, 0.0), Vector2D::INVALIDATED).execute(&agent());
        const std::string hold = bodyText();

        scene(at(Vector2D(10.0, 0.0), 0.0, Vector2D(0.2, 0.0)), ball(Vector2D(10.5, 0.3)),
              opps);
        EXPECT_TRUE(Body_Dribble2008(c.target, 1.0, 100.0, 3, false).execute(&agent()));
        if (c.hold) {
            EXPECT_EQ(hold, bodyText());
            EXPECT_EQ(nullptr, intention());
        } else {
            EXPECT_NE(hold, bodyText());
        }
    }
}

TEST_F(BodyDribble2008Test, PlansFromTheSceneToTheCommand)
{
    enum Plan { TURN, DASH, KICK_AND_QUEUE };
    struct Case {
        const char* name;
        SelfState self;
        BallState ball;
        double power;
        Plan plan;
        double value;  // turn angle, dash power or most queued dashes
        int turns;     // queued turns
    };
    const double half = 50.0;
    const std::vector<Case> cases = {
        // Facing 90 deg off with the ball staying at the feet: one turn, no kick.
        { "body 90 off, ball at the feet", at(Vector2D(0.0, 0.0), 90.0),
          ball(Vector2D(0.5, 0.0)), 100.0, TURN, -90.0, 0 },
        // A backward dribble faces away from the target: standing with the back to it, the
        // body turns from 90 to 180.
        { "backward dribble turns the back", at(Vector2D(0.0, 0.0), 90.0),
          ball(Vector2D(0.0, 0.5)), -100.0, TURN, 90.0, 0 },
        // Facing the target with the ball rolling ahead: after one dash of 0.6 the ball is
        // 0.7 ahead, kickable and clear of the body. Dash without a kick.
        { "ball rolling ahead", at(Vector2D(0.0, 0.0), 0.0),
          ball(Vector2D(0.9, 0.0), Vector2D(0.4, 0.0)), 100.0, DASH, 100.0, 0 },
        { "ball rolling ahead, half power", at(Vector2D(0.0, 0.0), 0.0),
          ball(Vector2D(0.7, 0.0), Vector2D(0.4, 0.0)), half, DASH, half, 0 },
        // Facing the target with the ball at rest beside the feet: a dash runs into it, so the
        // ball is kicked ahead and three dashes are queued.
        { "ball at rest beside the feet", at(Vector2D(0.0, 0.0), 0.0),
          ball(Vector2D(0.4, 0.3)), 100.0, KICK_AND_QUEUE, 3.0, 0 },
        // Backward, back to the target, ball at rest behind the body: a back dash runs into
        // it; kick and queue back dashes.
        { "backward with the ball behind", at(Vector2D(0.0, 0.0), 180.0),
          ball(Vector2D(0.4, 0.3)), -100.0, KICK_AND_QUEUE, 3.0, 0 },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(c.self, c.ball);
        EXPECT_TRUE(
            Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, c.power, 3, false).execute(&agent()));
        switch (c.plan) {
        case TURN:
            ASSERT_NE(nullptr, turn()) << bodyText();
            EXPECT_NEAR(c.value, turnAngle(), 0.5);
            EXPECT_EQ(nullptr, intention());
            break;
        case DASH:
            ASSERT_NE(nullptr, dash()) << bodyText();
            EXPECT_NEAR(c.value, dash()->dashPower(), CMD_EPS);
            EXPECT_EQ(0.0, dash()->dashDir());
            EXPECT_EQ(nullptr, intention());
            break;
        case KICK_AND_QUEUE: {
            ASSERT_NE(nullptr, kick()) << bodyText();
            const IntentionDribble2008* q = dribbleIntention();
            ASSERT_NE(nullptr, q);
            EXPECT_EQ(c.turns, q->turnStep());
            // As many dashes as the search keeps the ball safe for, at most those asked.
            EXPECT_GE(q->dashStep(), 2);
            EXPECT_LE(q->dashStep(), static_cast<int>(c.value));
            EXPECT_EQ(c.power < 0.0, q->backDashMode());
            EXPECT_EQ(std::fabs(c.power), q->dashPowerAbs());
            EXPECT_EQ(Vector2D(20.0, 0.0), q->targetPoint());
            EXPECT_EQ(1.0, q->distThr());
            EXPECT_EQ(now(), q->lastExecuteTime());
            EXPECT_NE(nullptr, dynamic_cast<vorn::View_Normal*>(viewAction()));
            break;
        }
        }
    }
}

TEST_F(BodyDribble2008Test, ReturnsTrueWhenKickableWhateverThePlanReturned)
{
    // A kick to the side, forced as the last resort, with a tackle freeze: the agent refuses
    // every command, yet the dribble reports that it acted.
    SelfState s = at(Vector2D(0.0, 0.0), 0.0);
    s.tackle_expires = 3;
    scene(s, ball(Vector2D(0.4, 0.3)));
    EXPECT_TRUE(Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, 3, false).execute(&agent()));
}

// --- dash without a kick ---------------------------------------------------------------------

TEST_F(BodyDribble2008Test, KickAfterDashNeedsTheBallClearOfTheBodyAndOfOpponents)
{
    struct Case {
        const char* name;
        SelfState self;
        BallState ball;
        std::vector<Opp> opps;
        bool expected;
    };
    const Vector2D o(0.0, 0.0);
    const std::vector<Case> cases = {
        { "free", at(o, 0.0), ball(Vector2D(0.9, 0.0), Vector2D(0.4, 0.0)), {}, true },
        { "ball left behind", at(o, 0.0), ball(Vector2D(-0.3, 0.5)), {}, false },
        { "ball run over", at(o, 0.0), ball(Vector2D(0.5, 0.0)), {}, false },
        { "ball too far ahead", at(o, 0.0), ball(Vector2D(1.0, 0.0), Vector2D(0.9, 0.0)), {},
          false },
        { "next ball beyond the goal line", at(Vector2D(51.0, 0.0), 0.0),
          ball(Vector2D(51.9, 0.0), Vector2D(0.5, 0.0)), {}, false },
        // An opponent ahead facing the ball, 1.9 from its next position: it tackles after a dash.
        { "tackler ahead after its dash", at(o, 0.0),
          ball(Vector2D(0.9, 0.0), Vector2D(0.4, 0.0)), { { Vector2D(3.2, 0.0), 180.0 } },
          false },
        // The same opponent 3 m to the side, its back to the ball: nothing.
        { "opponent aside, back to the ball", at(o, 0.0),
          ball(Vector2D(0.9, 0.0), Vector2D(0.4, 0.0)), { { Vector2D(1.3, 3.0), 90.0 } },
          true },
        // A ghost in the same place as the tackler is ignored.
        { "ghost tackler", at(o, 0.0), ball(Vector2D(0.9, 0.0), Vector2D(0.4, 0.0)),
          { { Vector2D(3.2, 0.0), 180.0, 0, 0, 1 } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(c.self, c.ball, c.opps);
        if (!c.opps.empty()) {
            ASSERT_GE(world().interceptTable().opponentReachCycle(), 2);
        }
        double power = 100.0;
        EXPECT_EQ(c.expected,
                  Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, 3, false)
                      .canKickAfterDash(&agent(), &power));
    }
}

TEST_F(BodyDribble2008Test, KickAfterDashUsesTheGoaliesCatchableAreaInItsPenaltyArea)
{
    // The keeper stands 2.7 beyond the next ball, its back to it: after a dash of 0.6 the
    // ball is 2.1 away, within the catchable area + 0.1 but beyond a field player's kickable
    // area + 0.1 and its tackle.
    struct Case {
        const char* name;
        double x;
        bool goalie;
        bool expected;
    };
    const std::vector<Case> cases = {
        { "goalie in its area", 40.0, true, false },
        { "field player in the area", 40.0, false, true },
        { "goalie outside its area", 20.0, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opp keeper{ Vector2D(c.x + 4.0, 0.0), 0.0 };
        keeper.goalie = c.goalie;
        scene(at(Vector2D(c.x, 0.0), 0.0), ball(Vector2D(c.x + 0.9, 0.0), Vector2D(0.4, 0.0)),
              { keeper });
        ASSERT_GE(world().interceptTable().opponentReachCycle(), 2);
        double power = 100.0;
        EXPECT_EQ(c.expected,
                  Body_Dribble2008(Vector2D(50.0, 0.0), 1.0, 100.0, 3, false)
                      .canKickAfterDash(&agent(), &power));
    }
}

TEST_F(BodyDribble2008Test, KickAfterDashLowersThePowerAtTheSpeedLimit)
{
    const double speed = 0.8;
    scene(at(Vector2D(0.0, 0.0), 0.0, Vector2D(speed, 0.0)),
          ball(Vector2D(0.9, 0.0), Vector2D(0.9, 0.0)));
    const double full_accel = 100.0 * type().dashPowerRate() * world().self().effort();
    ASSERT_GT(speed + full_accel, type().playerSpeedMax());

    double power = 100.0;
    EXPECT_TRUE(Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, 3, false)
                    .canKickAfterDash(&agent(), &power));
    EXPECT_NEAR(100.0 * (type().playerSpeedMax() - speed) / full_accel, power, 1e-9);
}

// --- the dodge test --------------------------------------------------------------------------

TEST_F(BodyDribble2008Test, DodgeSituationByDistanceAndDirectionOfOpponents)
{
    struct Case {
        const char* name;
        int dash_count;
        Opp opp;
        bool expected;
    };
    auto polar = [](double r, double deg) { return Vector2D::polar2vector(r, AngleDeg(deg)); };
    const std::vector<Case> cases = {
        { "0.9 m behind", 3, { polar(0.9, 180.0) }, true },
        { "1.2 m at 100 deg", 3, { polar(1.2, 100.0) }, true },
        { "1.2 m at 150 deg", 3, { polar(1.2, 150.0) }, false },
        { "2.5 m on the way", 3, { polar(2.5, 10.0) }, true },
        // 60 + 30 / 5 = 66 deg of width at 5 m (consider distance 5.4 for 3 dashes).
        { "5 m at 65 deg", 3, { polar(5.0, 65.0) }, true },
        { "5 m at 68 deg", 3, { polar(5.0, 68.0) }, false },
        { "6 m straight ahead, 3 dashes", 3, { polar(6.0, 0.0) }, false },
        { "9.5 m straight ahead, 10 dashes", 10, { polar(9.5, 0.0) }, true },
        { "10.5 m straight ahead, 10 dashes", 10, { polar(10.5, 0.0) }, false },
        { "0.9 m but not seen for 10 cycles", 3, { polar(0.9, 0.0), 0.0, 10 }, false },
        { "0.9 m but a ghost", 3, { polar(0.9, 0.0), 0.0, 0, 0, 1 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(at(Vector2D(0.0, 0.0), 0.0), ball(Vector2D(0.5, 0.0)), { c.opp });
        EXPECT_EQ(c.expected, Body_Dribble2008(Vector2D(20.0, 0.0), 1.0, 100.0, c.dash_count, true)
                                  .isDodgeSituation(&agent(), Vector2D(20.0, 0.0)));
    }
}

// --- the order of candidate kicks ------------------------------------------------------------

TEST(KeepDribbleCmpTest, MoreDashesThenMarginNearOpponentsThenForwardTravel)
{
    auto info = [](int dashes, double margin, double travel) {
        Body_Dribble2008::KeepDribbleInfo i;
        i.dash_count_ = dashes;
        i.min_opp_dist_ = margin;
        i.ball_forward_travel_ = travel;
        return i;
    };
    struct Case {
        const char* name;
        Body_Dribble2008::KeepDribbleInfo a, b;
        bool a_first;
    };
    const std::vector<Case> cases = {
        { "more dashes wins over margin and travel", info(4, 1.0, 1.0), info(3, 20.0, 5.0),
          true },
        { "fewer dashes loses", info(3, 20.0, 5.0), info(4, 1.0, 1.0), false },
        { "both margins wide: longer travel", info(3, 6.0, 3.0), info(3, 9.0, 2.0), true },
        { "one margin at 5: larger margin", info(3, 5.0, 3.0), info(3, 9.0, 2.0), false },
        { "one margin below 5: larger margin", info(3, 9.0, 2.0), info(3, 4.0, 3.0), true },
        { "equal: neither first", info(3, 9.0, 2.0), info(3, 9.0, 2.0), false },
    };
    const vorn::KeepDribbleCmp cmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a_first, cmp(c.a, c.b));
    }
}

}  // namespace
