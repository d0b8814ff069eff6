// The pass-receive intention on hand-laid fields: when it ends, what it does each cycle, and
// the neck it leaves.

#include <src/intention_receive.h>

#include <src/neck_default_intercept_neck.h>
#include <src/neck_offensive_intercept_neck.h>

#include "support/action_test_fixture.h"

#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include <gtest/gtest.h>

#include <string>

using vorn::GameTime;
using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

// The run power handed to every intention below; the tired-player test passes its own powers
// instead.
constexpr double MAX_POWER = 100.0;
// The buffer around the receive point: (9.5, 9.5) lies about 0.71 from (10, 10), inside 0.9, while
// (9.3, 9.3) lies about 0.99 away, just outside.
constexpr double BUF = 0.9;

class IntentionReceiveTest : public vorn_test::ActionTestFixture {
protected:
    /// The agent at self_pos facing +x with the ball at rest at ball_pos.
    void scene(const Vector2D& self_pos, const Vector2D& ball_pos, const double stamina = 8000.0)
    {
        SelfState self;
        self.pos = self_pos;
        self.stamina = stamina;
        setSelf(self);
        setBall(ball_pos);
    }

    /// The cycle before the current one.
    GameTime lastCycle() const { return GameTime(now().cycle() - 1, 0); }

    // False also when no neck action is set, since dynamic_cast of a null pointer yields null.
    template <typename T>
    bool neckIs() const
    {
        return dynamic_cast<T*>(neckAction()) != nullptr;
    }
};

TEST_F(IntentionReceiveTest, FinishedForEachReasonAndNotOtherwise)
{
    struct Case {
        const char* name;
        Vector2D self_pos;
        Vector2D ball_pos;
        Vector2D mate_pos;  //!< invalid: no teammate
        int steps;
        int started_cycles_ago;
        bool finished;
    };
    // An invalidated position marks a case with no teammate; the loop adds one only when mate_pos
    // is valid.
    const Vector2D none = Vector2D::INVALIDATED;
    const Vector2D point(10.0, 10.0);
    // Pairs bracket each threshold: the ball at 2.9 against 3.1 m, and the agent just inside
    // against just outside the buffer. At 0.5 m the ball is at our feet, and the teammate stands
    // 0.5 m from the ball.
    const Case cases[] = {
        { "going on", Vector2D(0.0, 0.0), Vector2D(-20.0, 0.0), none, 5, 1, false },
        { "started this cycle", Vector2D(0.0, 0.0), Vector2D(-20.0, 0.0), none, 5, 0, false },
        { "no step left", Vector2D(0.0, 0.0), Vector2D(-20.0, 0.0), none, 0, 1, true },
        { "ball at our feet", Vector2D(0.0, 0.0), Vector2D(0.5, 0.0), none, 5, 1, true },
        { "a teammate has it", Vector2D(0.0, 0.0), Vector2D(-20.0, 0.0), Vector2D(-20.5, 0.0),
          5, 1, true },
        { "ball within 3 m", Vector2D(0.0, 0.0), Vector2D(2.9, 0.0), none, 5, 1, true },
        { "ball just beyond 3 m", Vector2D(0.0, 0.0), Vector2D(3.1, 0.0), none, 5, 1, false },
        { "skipped the last cycle", Vector2D(0.0, 0.0), Vector2D(-20.0, 0.0), none, 5, 2, true },
        { "within the buffer of the point", Vector2D(9.5, 9.5), Vector2D(-20.0, 0.0), none, 5,
          1, true },
        { "just outside the buffer", Vector2D(9.3, 9.3), Vector2D(-20.0, 0.0), none, 5, 1,
          false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene(c.self_pos, c.ball_pos);
        if (c.mate_pos.isValid()) {
            PlayerState mate;
            mate.unum = 9;
            mate.pos = c.mate_pos;
            addTeammate(mate);
        }
        update();
        // The start time is the current cycle minus started_cycles_ago, so 0 means created this
        // cycle and 2 means the previous cycle passed without a run.
        IntentionReceive intention(point, MAX_POWER, BUF, c.steps,
                                   GameTime(now().cycle() - c.started_cycles_ago, 0));
        EXPECT_EQ(c.finished, intention.finished(&agent()));
    }
}

TEST_F(IntentionReceiveTest, RunsAtMostItsStepsOnConsecutiveCycles)
{
    const Vector2D point(-15.0, 10.0);
    scene(Vector2D(0.0, 0.0), Vector2D(-30.0, 0.0));
    // Created in the cycle of the first scene; each scene and update in the loop then opens the
    // next cycle, so the five runs fall on consecutive cycles.
    IntentionReceive intention(point, MAX_POWER, BUF, 5, now());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        scene(Vector2D(0.0, 0.0), Vector2D(-30.0, 0.0));
        update();
        ASSERT_FALSE(intention.finished(&agent()));
        EXPECT_TRUE(intention.execute(&agent()));
        EXPECT_NE(nullptr, bodyCommand());
        // Each execute uses one step, so five steps count down 4, 3, 2, 1, 0.
        EXPECT_EQ(4 - i, intention.stepsLeft());
    }
    scene(Vector2D(0.0, 0.0), Vector2D(-30.0, 0.0));
    update();
    EXPECT_TRUE(intention.finished(&agent()));
    // With no step left, execute refuses and registers no body command.
    EXPECT_FALSE(intention.execute(&agent()));
    EXPECT_EQ(nullptr, bodyCommand());
}

TEST_F(IntentionReceiveTest, SkippedCycleEndsIt)
{
    // Created at t, not run at t+1: over at t+2.
    scene(Vector2D(0.0, 0.0), Vector2D(-30.0, 0.0));
    // Created at cycle t, checked at t+1 without being run, then checked again at t+2.
    IntentionReceive intention(Vector2D(-15.0, 10.0), MAX_POWER, BUF, 5, now());
    scene(Vector2D(0.0, 0.0), Vector2D(-30.0, 0.0));
    update();
    EXPECT_FALSE(intention.finished(&agent()));
    scene(Vector2D(0.0, 0.0), Vector2D(-30.0, 0.0));
    update();
    EXPECT_TRUE(intention.finished(&agent()));
}

TEST_F(IntentionReceiveTest, FarBallIsInterceptedWithTheOffensiveNeck)
{
    scene(Vector2D(0.0, 0.0), Vector2D(-20.0, 5.0));
    update();
    // A reach of more than five cycles puts the ball in the far case that this test needs.
    ASSERT_GT(world().interceptTable().selfReachCycle(), 5);
    // Started in the previous cycle, so the intention counts as run without a gap and is not ended
    // as skipped.
    IntentionReceive intention(Vector2D(-15.0, 10.0), MAX_POWER, BUF, 5, lastCycle());
    EXPECT_TRUE(intention.execute(&agent()));
    EXPECT_NE(nullptr, bodyCommand());
    EXPECT_TRUE(neckIs<Neck_OffensiveInterceptNeck>());
}

TEST_F(IntentionReceiveTest, TiredPlayerRunsToTheReceivePointInstead)
{
    // Too tired for the intercept's full dash: the run to the point with the given power,
    // looking at the ball or scanning. Ball and point lie straight ahead, so both are dashes.
    const double stamina = vorn::ServerParam::i().recoverDecThrValue() + 50.0;
    const Vector2D point(15.0, 0.0);
    for (const double power : { 100.0, 30.0 }) {
        SCOPED_TRACE(power);
        scene(Vector2D(0.0, 0.0), Vector2D(25.0, 0.0), stamina);
        update();
        ASSERT_GT(world().interceptTable().selfReachCycle(), 5);
        IntentionReceive intention(point, power, BUF, 5, lastCycle());
        EXPECT_TRUE(intention.execute(&agent()));
        EXPECT_TRUE(neckIs<vorn::Neck_TurnToBallOrScan>());
        ASSERT_NE(nullptr, dash()) << bodyText();
        EXPECT_GT(dash()->dashPower(), 0.0);
        // The dash never exceeds the power given to the intention; the tolerance absorbs rounding.
        EXPECT_LE(dash()->dashPower(), power + 1e-9);
    }
}

TEST_F(IntentionReceiveTest, NearBallNeckDependsOnTheOpponentsReach)
{
    // Our reach 3; an opponent placed so that its reach is self + 2 or self + 3.
    struct Case {
        int opp_margin;
        bool default_neck;
    };
    for (const Case& c : { Case{ 2, true }, Case{ 3, false } }) {
        SCOPED_TRACE(c.opp_margin);
        bool placed = false;
        // Walks the opponent away from the ball in steps of 0.1 m, from 2 to 30 m, until its reach
        // is exactly our reach plus the margin. Our reach must also stay at five cycles or less,
        // so the near-ball case applies.
        for (double d = 2.0; d < 30.0 && !placed; d += 0.1) {
            scene(Vector2D(0.0, 0.0), Vector2D(3.0, 0.0));
            PlayerState opp;
            opp.unum = 5;
            opp.pos = Vector2D(3.0, -d);
            opp.body = 90.0;
            addOpponent(opp);
            update();
            const int self_min = world().interceptTable().selfReachCycle();
            placed = self_min <= 5
                     && world().interceptTable().opponentReachCycle() == self_min + c.opp_margin;
        }
        // No distance in the range gave the wanted margin, so the neck check below would be
        // meaningless.
        ASSERT_TRUE(placed);
        IntentionReceive intention(Vector2D(5.0, 0.0), MAX_POWER, BUF, 5, lastCycle());
        EXPECT_TRUE(intention.execute(&agent()));
        EXPECT_NE(nullptr, bodyCommand());
        // An opponent two cycles behind leaves the default intercept neck; three cycles behind
        // gives the offensive one, and the two necks never occur together.
        EXPECT_EQ(c.default_neck, neckIs<Neck_DefaultInterceptNeck>());
        EXPECT_EQ(!c.default_neck, neckIs<Neck_OffensiveInterceptNeck>());
    }
}

}  // namespace
