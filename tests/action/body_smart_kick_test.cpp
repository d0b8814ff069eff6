// The smart kick and the one-step kick, judged by the kick they register and their fallbacks.

#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/body_smart_kick.h>
#include <vorn/action/kick_table.h>

#include "support/action_test_fixture.h"
#include "support/expect_vec_near.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using vorn::AngleDeg;
using vorn::Body_KickOneStep;
using vorn::Body_SmartKick;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// The registry writes powers and directions in steps of 0.001.
constexpr double CMD_EPS = 1e-3;

// The kick rate of the default type with the ball 0.6 straight ahead; 100 times it is the
// largest acceleration there.
const double RATE_AHEAD = 0.027 * (1.0 - 0.25 * 0.215 / 0.7);

class BodySmartKickTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();
    }

    /// The kicker standing at the origin facing +x, the ball 0.6 ahead moving at vel.
    void scene(const Vector2D& vel = Vector2D(0.0, 0.0), const int vel_count = 0)
    {
        setSelf(SelfState());
        BallState b;
        b.pos = Vector2D(0.6, 0.0);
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

TEST_F(BodySmartKickTest, SmartKickWithoutAStepCountKicksOnce)
{
    for (const int max_step : { 0, -2, 1 }) {
        scene();
        update();
        Body_SmartKick smart(Vector2D(20.0, 0.0), 1.5, 1.0, max_step);
        EXPECT_TRUE(smart.execute(&agent())) << max_step;
        EXPECT_EQ(1u, smart.sequence().pos_list_.size()) << max_step;
        expectKick(1.5 / RATE_AHEAD, 0.0, "one kick");
    }
}

TEST_F(BodySmartKickTest, SmartKickRegistersTheFirstOfSeveralKicks)
{
    // 2.7 is beyond one kick from rest (at most 2.49 here).
    scene();
    update();
    Body_SmartKick smart(Vector2D(20.0, 5.0), 2.7, 2.6, 3);
    EXPECT_TRUE(smart.execute(&agent()));
    ASSERT_GE(smart.sequence().pos_list_.size(), 2u);
    EXPECT_NEAR(2.7, smart.sequence().speed_, 1e-9);
    ASSERT_NE(nullptr, kick()) << bodyText();
    // The registered kick brings the ball to the sequence's first position next cycle.
    const Vector2D next = effector().queuedNextBallPos();
    EXPECT_LT(next.dist(smart.sequence().pos_list_.front()), 1e-3) << next;
}

TEST_F(BodySmartKickTest, SmartKickSituations)
{
    // Whatever the sequence, its first kick is registered so that the ball is at the first
    // position next cycle; the rows say what the sequence must avoid or need.
    struct Case {
        const char* what;
        Vector2D ball, ball_vel, target;
        double speed;
        std::size_t min_kicks;  // fewer kicks cannot do it
        bool with_opponent;     // one standing 2.4 m beyond the ball along +x
    } const cases[] = {
        { "slow pass ahead", Vector2D(0.6, 0.0), Vector2D(0.0, 0.0), Vector2D(20.0, 0.0), 1.0, 1,
          false },
        // An opponent 2.4 m beyond the ball meets the straight release; a pass to the side
        // of him still goes.
        { "opponent beside the pass", Vector2D(0.6, 0.0), Vector2D(0.0, 0.0),
          Vector2D(10.0, -20.0), 1.5, 1, true },
        // Kicked straight back at 0.6 the ball would stop on the kicker: walk it round.
        { "back through the body", Vector2D(0.6, 0.0), Vector2D(0.0, 0.0), Vector2D(-20.0, 0.0),
          0.6, 2, false },
        // From far behind (kick rate 0.0145, at most 1.45 in one kick) to full speed ahead.
        { "behind to full speed", Vector2D(-0.95, 0.0), Vector2D(0.0, 0.0), Vector2D(30.0, 0.0),
          2.7, 2, false },
    };
    for (const Case& c : cases) {
        SelfState s;
        setSelf(s);
        BallState b;
        b.pos = c.ball;
        b.vel = c.ball_vel;
        setBall(b);
        if (c.with_opponent) {
            PlayerState opp;
            opp.pos = c.ball + Vector2D(2.4, 0.0);
            opp.body = 180.0;
            addOpponent(opp);
        }
        update();
        Body_SmartKick smart(c.target, c.speed, c.speed - 0.1, 3);
        EXPECT_TRUE(smart.execute(&agent())) << c.what;
        const std::vector<Vector2D>& positions = smart.sequence().pos_list_;
        ASSERT_FALSE(positions.empty()) << c.what;
        EXPECT_GE(positions.size(), c.min_kicks) << c.what;
        EXPECT_NEAR(c.speed, smart.sequence().speed_, 1e-9) << c.what;
        ASSERT_NE(nullptr, kick()) << c.what << ": " << bodyText();
        EXPECT_LT(effector().queuedNextBallPos().dist(positions.front()), 1e-3) << c.what;
        // The ball never passes through the kicker (player size + ball size 0.385) and ends
        // heading for the target.
        EXPECT_GT(positions.front().dist(Vector2D(0.0, 0.0)), 0.385) << c.what;
        const Vector2D last_move = positions.size() > 1
                                       ? positions.back() - positions[positions.size() - 2]
                                       : positions.back() - c.ball;
        EXPECT_NEAR(0.0, (last_move.th() - (c.target - positions.back()).th()).degree(), 1.0)
            << c.what;
    }
}

TEST_F(BodySmartKickTest, SmartKickTooSlowHoldsTheBall)
{
    // One kick reaches only 2.49 of the 2.7 asked, with at least 2.7 acceptable: the ball
    // is held, here behind the body away from the target (0.875 straight back).
    scene();
    update();
    Body_SmartKick smart(Vector2D(20.0, 0.0), 2.7, 2.7, 1);
    EXPECT_FALSE(smart.execute(&agent()));
    EXPECT_LT(smart.sequence().speed_, 2.7);
    expectKick(1.475 / RATE_AHEAD, 180.0, "hold");
}

TEST_F(BodySmartKickTest, SmartKickWithoutAnySequenceHoldsEvenAtThresholdZero)
{
    // An opponent 2.4 m ahead of the ball meets every one-kick release towards the target:
    // no candidate at all, and the acceptable speed 0 must not make an empty sequence a
    // success.
    scene();
    PlayerState opp;
    opp.pos = Vector2D(3.0, 0.0);
    opp.body = 180.0;
    addOpponent(opp);
    update();
    Body_SmartKick smart(Vector2D(20.0, 0.0), 2.0, 0.0, 1);
    EXPECT_FALSE(smart.execute(&agent()));
    EXPECT_TRUE(smart.sequence().pos_list_.empty());
    EXPECT_NE(nullptr, bodyCommand());  // the hold's command
}

TEST_F(BodySmartKickTest, SmartKickStopsABallOfUnknownVelocityAndNeedsTheBall)
{
    scene(Vector2D(1.0, 0.0), 10);
    update();
    EXPECT_TRUE(Body_SmartKick(Vector2D(20.0, 0.0), 1.5, 1.0, 3).execute(&agent()));
    expectKick(0.6 / RATE_AHEAD * 0.5, 180.0, "stop");

    setSelf(SelfState());
    setBall(Vector2D(2.0, 0.0));
    update();
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(Body_SmartKick(Vector2D(20.0, 0.0), 1.5, 1.0, 3).execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_EQ(0u, capture.text().find("body_smart_kick.cpp: "));
}

TEST_F(BodySmartKickTest, OneStepKickIsAsFastAsAskedUpToOneKick)
{
    struct Case {
        double speed;
        double power;  // 100 when one kick cannot reach the speed
        double result_speed;
    } const cases[] = {
        { 1.5, 1.5 / RATE_AHEAD, 1.5 },
        { 3.5, 100.0, 100.0 * RATE_AHEAD },  // asked above the limit 2.7; one kick gives 2.49
    };
    for (const Case& c : cases) {
        scene();
        update();
        Body_KickOneStep kick_one(Vector2D(20.0, 0.0), c.speed);
        EXPECT_TRUE(kick_one.execute(&agent())) << c.speed;
        expectKick(c.power, 0.0, "one step");
        EXPECT_VEC_NEAR(Vector2D(0.6 + c.result_speed, 0.0), kick_one.ballResultPos());
        EXPECT_VEC_NEAR(Vector2D(c.result_speed * 0.94, 0.0), kick_one.ballResultVel());
    }
}

TEST_F(BodySmartKickTest, OneStepKickAgainstAFastBallHoldsOrForces)
{
    // Rolling at 2.5 along +x, the target behind: no kick turns it; the slowing velocity,
    // cut to the 2.0 asked, needs power 4.5 / 0.0249 = 180. Forced: full power backwards;
    // otherwise the hold keeps the ball on the side away from the target, 0.875 ahead.
    for (const bool force : { true, false }) {
        scene(Vector2D(2.5, 0.0));
        update();
        std::ostringstream line;
        line << " 7: " << now() << " Body_KickOneStep unexpected reach.\n";
        Body_KickOneStep kick_one(Vector2D(-20.0, 0.0), 2.0, force);
        vorn_test::StreamCapture capture(std::cerr);
        EXPECT_TRUE(kick_one.execute(&agent())) << force;
        EXPECT_NE(std::string::npos, capture.text().find(line.str())) << capture.text();
        if (force) {
            expectKick(100.0, 180.0, "forced");
            EXPECT_VEC_NEAR(Vector2D(-1.4, 0.0), kick_one.ballResultPos());
        } else {
            expectKick(2.225 / RATE_AHEAD, 180.0, "held");
            EXPECT_FALSE(kick_one.ballResultPos().isValid());
            EXPECT_FALSE(kick_one.ballResultVel().isValid());
        }
    }
}

TEST_F(BodySmartKickTest, OneStepKickWithUnknownVelocityStopsUnlessForced)
{
    scene(Vector2D(1.0, 0.0), 10);
    update();
    Body_KickOneStep stopped(Vector2D(20.0, 0.0), 1.5);
    EXPECT_TRUE(stopped.execute(&agent()));
    expectKick(0.6 / RATE_AHEAD * 0.5, 180.0, "stop");
    EXPECT_FALSE(stopped.ballResultPos().isValid());

    scene(Vector2D(1.0, 0.0), 10);
    update();
    Body_KickOneStep forced(Vector2D(20.0, 0.0), 1.5, true);
    EXPECT_TRUE(forced.execute(&agent()));
    expectKick(1.5 / RATE_AHEAD, 0.0, "taken at rest");
}

TEST(BodyKickOneStepVelocityTest, LargestVelocityAlongADirection)
{
    vorn::ServerParam::instance().setDefaultParam();
    struct Case {
        const char* what;
        double dir, krate;
        Vector2D ball_vel, result;
    } const cases[] = {
        // max acceleration min(100 krate, 2.7)
        { "from inside, capped", 0.0, 0.025, Vector2D(1.0, 0.0), Vector2D(2.7, 0.0) },
        { "from inside", 90.0, 0.02, Vector2D(0.0, 0.0), Vector2D(0.0, 2.0) },
        { "two points, the longer", 0.0, 0.01, Vector2D(1.0, 0.5),
          Vector2D(1.0 + std::sqrt(0.75), 0.0) },
        { "two points, the longer capped", 0.0, 0.025, Vector2D(2.5, 0.5), Vector2D(2.7, 0.0) },
        { "two points both too fast", 0.0, 0.025, Vector2D(6.0, 0.5), Vector2D(0.0, 0.0) },
        { "missed: slow down most", 0.0, 0.025, Vector2D(0.0, 3.0), Vector2D(0.0, -2.5) },
    };
    for (const Case& c : cases) {
        const Vector2D v = Body_KickOneStep::get_max_possible_vel(AngleDeg(c.dir), c.krate,
                                                                  c.ball_vel);
        EXPECT_NEAR(c.result.x, v.x, 1e-9) << c.what;
        EXPECT_NEAR(c.result.y, v.y, 1e-9) << c.what;
    }
}

}  // namespace
