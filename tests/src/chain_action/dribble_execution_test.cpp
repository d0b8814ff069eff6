// Carrying out a planned dribble: the first command, the queued rest and when the queue stops.

#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/actgen_short_dribble.h>
#include <src/chain_action/bhv_normal_dribble.h>
#include <src/chain_action/dribble.h>
#include <src/chain_action/intention_normal_dribble.h>
#include <src/chain_action/pass.h>

#include "src/chain_action/scripted_planner.h"
#include "support/action_test_fixture.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/view_normal.h>
#include <vorn/action/view_synch.h>
#include <vorn/common/audio_memory.h>
#include <vorn/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace {

using vorn::GameTime;
using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// Tolerance for comparing the power, direction and moment of issued commands.
constexpr double CMD_EPS = 1e-3;

class DribbleExecutionTest : public vorn_test::ActionTestFixture {
protected:
    // The queued dribble asks the process-wide planner; it starts and ends as new.
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        // Cleared after the base set-up and again before its tear-down, so each test works on a
        // holder cleared of what earlier tests left in it.
        ActionChainHolder::instance().clear();
    }

    void TearDown() override
    {
        ActionChainHolder::instance().clear();
        vorn_test::ActionTestFixture::TearDown();
    }

    /// The agent at the origin facing +x, the ball at ball_pos moving at ball_vel.
    void scene(const Vector2D& ball_pos, const Vector2D& ball_vel = Vector2D(0.0, 0.0))
    {
        setSelf(SelfState());
        BallState b;
        b.pos = ball_pos;
        b.vel = ball_vel;
        setBall(b);
    }

    IntentionNormalDribble* dribbleIntention() const
    {
        // Null when no intention is set or when it is of another kind.
        return dynamic_cast<IntentionNormalDribble*>(intention());
    }

    // One cycle before now. An intention stamped with it counts as run last cycle, which
    // finished() accepts, while two cycles back ends it, as the "missed a cycle" row shows.
    GameTime lastCycle() const { return GameTime(now().cycle() - 1, 0); }
};

TEST_F(DribbleExecutionTest, KickFirstThenQueueTheTurnsAndDashes)
{
    scene(Vector2D(0.5, 0.0));
    update();
    // 1 kick, 1 turn, 3 dashes: the ball must cover 3.5 m at 1.0 to start with.
    vorn::Dribble plan(7, Vector2D(4.0, 0.0), 1.0, 1, 1, 3, "shortDribble");
    EXPECT_TRUE(Bhv_NormalDribble(plan).execute(&agent()));

    ASSERT_NE(kick(), nullptr) << bodyText();
    // The ball is at rest, so the kick power is the wanted speed 1.0 divided by the kick rate,
    // aimed straight ahead at direction 0.
    EXPECT_NEAR(kick()->kickPower(), 1.0 / world().self().kickRate(), CMD_EPS);
    EXPECT_NEAR(kick()->kickDir(), 0.0, CMD_EPS);
    ASSERT_NE(dribbleIntention(), nullptr);
    // The kick is issued now, while the 1 turn and 3 dashes wait in the intention.
    EXPECT_EQ(dribbleIntention()->turnStep(), 1);
    EXPECT_EQ(dribbleIntention()->dashStep(), 3);
    EXPECT_EQ(dribbleIntention()->targetPoint(), Vector2D(4.0, 0.0));
    // More than two commands follow: the normal view; no neck given: the field scan.
    EXPECT_NE(dynamic_cast<vorn::View_Normal*>(viewAction()), nullptr);
    EXPECT_NE(dynamic_cast<vorn::Neck_ScanField*>(neckAction()), nullptr);
}

TEST_F(DribbleExecutionTest, PlanWithoutAKickStartsWithItsFirstDash)
{
    // Without a kick, the first dash is issued at once with the power set on the plan, so n_dash −
    // 1 dashes are queued. Three queued commands bring the normal view; one does not.
    struct Case {
        int n_dash;
        int queued;
        bool normal_view;
    } const cases[] = { { 2, 1, false }, { 4, 3, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n_dash);
        scene(Vector2D(0.6, 0.0));
        update();
        vorn::Dribble plan(7, Vector2D(3.0, 0.0), 0.0, 0, 0, c.n_dash, "queuedDribble");
        plan.setFirstDashPower(80.0);
        EXPECT_TRUE(Bhv_NormalDribble(plan).execute(&agent()));
        ASSERT_NE(dash(), nullptr) << bodyText();
        EXPECT_NEAR(dash()->dashPower(), 80.0, CMD_EPS);
        ASSERT_NE(dribbleIntention(), nullptr);
        EXPECT_EQ(dribbleIntention()->turnStep(), 0);
        EXPECT_EQ(dribbleIntention()->dashStep(), c.queued);
        EXPECT_EQ(dynamic_cast<vorn::View_Normal*>(viewAction()) != nullptr, c.normal_view);
    }
}

TEST_F(DribbleExecutionTest, RefusedPlans)
{
    // Not a dribble.
    scene(Vector2D(0.5, 0.0));
    update();
    // A pass handed to the dribble behaviour is refused before any command or intention is set.
    const vorn::Pass pass(7, 9, Vector2D(10.0, 0.0), 2.0, 5, 1, false, "strictDirect");
    EXPECT_FALSE(Bhv_NormalDribble(pass).execute(&agent()));
    EXPECT_EQ(bodyCommand(), nullptr);
    EXPECT_EQ(intention(), nullptr);

    // The ball out of reach.
    scene(Vector2D(2.0, 0.0));
    update();
    // The ball 2 m away is not kickable, so even a sound dribble plan is refused.
    const vorn::Dribble plan(7, Vector2D(4.0, 0.0), 1.0, 1, 0, 3, "shortDribble");
    EXPECT_FALSE(Bhv_NormalDribble(plan).execute(&agent()));
    EXPECT_EQ(bodyCommand(), nullptr);

    // A duration without any command: refused with a line on the error stream.
    scene(Vector2D(0.5, 0.0));
    update();
    vorn::Dribble empty(7, Vector2D(4.0, 0.0), 1.0, 0, 0, 0, "shortDribble");
    empty.setDurationStep(2);
    // StreamCapture collects what is written to std::cerr while it lives. The expected line names
    // the player as ":7 " and carries " no action step.".
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_FALSE(Bhv_NormalDribble(empty).execute(&agent()));
    EXPECT_EQ(bodyCommand(), nullptr);
    EXPECT_EQ(intention(), nullptr);
    EXPECT_NE(capture.text().find(":7 "), std::string::npos) << capture.text();
    EXPECT_NE(capture.text().find(" no action step."), std::string::npos) << capture.text();
}

// Each row builds an IntentionNormalDribble from a target, the queued turns and dashes and the
// time it last ran, then checks finished().
TEST_F(DribbleExecutionTest, WhenTheIntentionEnds)
{
    struct Case {
        const char* what;
        Vector2D ball, ball_vel;
        int turns, dashes;
        int cycles_since_last;
        bool opponent_on_ball;
        bool pass_request;
        Vector2D target;
        bool finished;
    } const cases[] = {
        { "going on", Vector2D(1.0, 0.0), Vector2D(), 0, 2, 1, false, false, Vector2D(5, 0), false },
        { "empty queue", Vector2D(1.0, 0.0), Vector2D(), 0, 0, 1, false, false, Vector2D(5, 0), true },
        { "missed a cycle", Vector2D(1.0, 0.0), Vector2D(), 0, 2, 2, false, false, Vector2D(5, 0),
          true },
        { "opponent can kick", Vector2D(1.0, 0.0), Vector2D(), 0, 2, 1, true, false, Vector2D(5, 0),
          true },
        // Reached: ball and agent both within a metre of the target, even right after the
        // kick with the whole queue still to run.
        { "ball and agent near the target", Vector2D(0.5, 0.0), Vector2D(), 0, 2, 1, false,
          false, Vector2D(0.3, 0.2), true },
        { "ball near the target, agent not", Vector2D(1.5, 0.0), Vector2D(), 0, 2, 1, false,
          false, Vector2D(1.8, 0.0), false },
        { "agent near the target, ball not", Vector2D(1.5, 0.0), Vector2D(), 0, 2, 1, false,
          false, Vector2D(0.3, 0.2), false },
        { "agent just within a metre", Vector2D(1.0, 0.0), Vector2D(), 0, 2, 1, false, false,
          Vector2D(0.99, 0.0), true },
        { "agent exactly a metre away", Vector2D(1.0, 0.0), Vector2D(), 0, 2, 1, false, false,
          Vector2D(1.0, 0.0), false },
        { "ball leaves the pitch", Vector2D(1.0, 33.0), Vector2D(0.0, 1.0), 0, 2, 1, false, false,
          Vector2D(5, 0), true },
        { "pass request heard", Vector2D(1.0, 0.0), Vector2D(), 0, 2, 1, false, true,
          Vector2D(5, 0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.ball, c.ball_vel);
        if (c.opponent_on_ball) {
            PlayerState opp;
            opp.unum = 4;
            // Half a metre beyond the ball, close enough to kick it.
            opp.pos = c.ball + Vector2D(0.5, 0.0);
            addOpponent(opp);
        }
        update();
        if (c.pass_request) {
            // world() is read-only here, so the test access and a const_cast are used to write a
            // pass request from player 9 into the audio memory at the current time.
            vorn::WorldModelTestAccess::audioMemory(const_cast<vorn::WorldModel&>(world()))
                .setPassRequest(9, Vector2D(10.0, 0.0), now());
        }
        // Stamped cycles_since_last cycles before now: 1 is on time, and 2 has missed a cycle.
        IntentionNormalDribble intention(c.target, c.turns, c.dashes,
                                         GameTime(now().cycle() - c.cycles_since_last, 0));
        // The reached check needs both distances under a metre. With the agent at the origin, a
        // target at (0.99, 0) ends the dribble and one at (1, 0) does not. A ball at (1.5, 0) is
        // 0.3 from (1.8, 0), but the agent is 1.8 away, so that dribble goes on.
        EXPECT_EQ(intention.finished(&agent()), c.finished);
    }
}

TEST_F(DribbleExecutionTest, QueuedTurnTurnsToTheTargetOrEndsWhenFacingIt)
{
    // Ball not kickable: no re-planning, the queue runs.
    scene(Vector2D(1.5, 0.0));
    update();
    // The target (0, 6) lies 90 degrees to the left of a body facing +x. The queued turn is
    // therefore issued with moment 90, and the dashes stay queued.
    IntentionNormalDribble to_side(Vector2D(0.0, 6.0), 1, 2, lastCycle());
    EXPECT_TRUE(to_side.execute(&agent()));
    ASSERT_NE(turn(), nullptr) << bodyText();
    EXPECT_NEAR(turn()->turnMoment(), 90.0, CMD_EPS);
    EXPECT_EQ(to_side.turnStep(), 0);
    EXPECT_EQ(to_side.dashStep(), 2);
    // Two commands still queued in play-on: the normal view; the ball-or-scan neck.
    EXPECT_NE(dynamic_cast<vorn::View_Normal*>(viewAction()), nullptr);
    EXPECT_NE(dynamic_cast<vorn::Neck_TurnToBallOrScan*>(neckAction()), nullptr);

    scene(Vector2D(1.5, 0.0));
    update();
    // The target (6, 1) lies about 9.5 degrees off the body. The queued turn is not issued,
    // execute returns false, both counts drop to 0, and finished() then reports true.
    IntentionNormalDribble ahead(Vector2D(6.0, 1.0), 1, 2, lastCycle());
    EXPECT_FALSE(ahead.execute(&agent()));
    EXPECT_EQ(bodyCommand(), nullptr);
    EXPECT_EQ(ahead.turnStep() + ahead.dashStep(), 0);
    EXPECT_TRUE(ahead.finished(&agent()));
}

TEST_F(DribbleExecutionTest, QueuedDashKeepsTheBallWithinReach)
{
    struct Case {
        const char* what;
        Vector2D ball, ball_vel;
        int dashes;
        bool dashed;
    } const cases[] = {
        // A full dash moves the agent 0.6: the ball ends 0.6 away.
        { "ball stays near", Vector2D(1.2, 0.0), Vector2D(), 1, true },
        // The ball ends 1.0 away: too far after the last dash (limit 1.085 - 0.15) ...
        { "last dash loses the ball", Vector2D(1.6, 0.0), Vector2D(), 1, false },
        // ... but fine while more dashes follow.
        { "more dashes follow", Vector2D(1.6, 0.0), Vector2D(), 2, true },
        // The ball beside the run by more than kickable area - 0.1.
        { "ball too far aside", Vector2D(1.2, 1.0), Vector2D(), 2, false },
        // The ball rolls back into the running agent (0.3 apart next cycle).
        { "collision", Vector2D(1.2, 0.0), Vector2D(-0.3, 0.0), 2, false },
        // The ball rolls back past the agent: behind it by more than kickable area - 0.2.
        { "run over", Vector2D(1.2, 0.0), Vector2D(-1.6, 0.0), 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.ball, c.ball_vel);
        update();
        // The ball must not be kickable, so that execute runs the queued dash instead of asking
        // the planner.
        ASSERT_FALSE(world().self().isKickable());
        // The target is straight ahead with no turns queued, so only the dash checks decide.
        IntentionNormalDribble intention(Vector2D(8.0, 0.0), 0, c.dashes, lastCycle());
        EXPECT_EQ(intention.execute(&agent()), c.dashed);
        if (c.dashed) {
            ASSERT_NE(dash(), nullptr) << bodyText();
            EXPECT_NEAR(dash()->dashPower(), 100.0, CMD_EPS);
            EXPECT_EQ(intention.dashStep(), c.dashes - 1);
        } else {
            EXPECT_EQ(bodyCommand(), nullptr) << bodyText();
            EXPECT_EQ(intention.dashStep(), 0);
        }
    }
}

TEST_F(DribbleExecutionTest, NearOpponentCancelsTheQueue)
{
    struct Case {
        const char* what;
        Vector2D opponent;
        bool cancelled;
    } const cases[] = {
        { "opponent at the ball", Vector2D(1.9, 0.0), true },
        { "opponent 2 m from the next ball", Vector2D(1.5, 2.0), true },
        { "opponent far", Vector2D(1.5, 3.0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(Vector2D(1.5, 0.0));
        PlayerState opp;
        opp.unum = 4;
        opp.pos = c.opponent;
        opp.body_count = 3;  // moving direction unknown
        addOpponent(opp);
        update();
        // The ball rests at (1.5, 0): an opponent 2 m from it cancels the queue, and one 3 m away
        // does not.
        IntentionNormalDribble intention(Vector2D(0.0, 6.0), 1, 2, lastCycle());
        EXPECT_EQ(intention.execute(&agent()), !c.cancelled);
        // A cancelled queue makes execute return false and leaves no turn or dash queued.
        EXPECT_EQ(intention.turnStep() + intention.dashStep() == 0, c.cancelled);
    }
}

TEST_F(DribbleExecutionTest, WithTheBallAtTheFeetThePlannerDecidesWhetherToGoOn)
{
    struct Case {
        const char* what;
        double continuation_value;  //!< the queued dribble has index 0
        bool goes_on;
    } const cases[] = {
        { "planner prefers another dribble", -1000.0, false },
        { "planner prefers the continuation", 1000.0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(Vector2D(1.0, 0.0));
        update();
        ASSERT_TRUE(world().self().isKickable());

        // values[0] scores the queued dribble, which takes index 0, so that value decides whether
        // the planner keeps it over the generated short dribbles.
        auto evaluator = std::make_shared<vorn_test::ScriptedEvaluator>();
        evaluator->root_value = -2000.0;
        evaluator->values[0] = c.continuation_value;
        ActionChainHolder& holder = ActionChainHolder::instance();
        // The holder is shared process-wide, and the fixture clears it around each test.
        holder.setFieldEvaluator(evaluator);
        holder.setActionGenerator(std::make_shared<ActGen_ShortDribble>());

        // With the ball at the feet, 3 dashes queued and no turns, execute hands the choice to the
        // planner.
        IntentionNormalDribble intention(Vector2D(3.0, 0.0), 0, 3, lastCycle());
        EXPECT_EQ(intention.execute(&agent()), c.goes_on);
        const CooperativeAction& first = holder.graph().getFirstAction();
        EXPECT_EQ(first.category(), CooperativeAction::DRIBBLE);
        if (c.goes_on) {
            // The planner kept the queued dribble, so its first dash is issued and one of the 3
            // dashes is used.
            EXPECT_STREQ(first.description(), "queuedDribble");
            EXPECT_EQ(first.dashCount(), 3);
            ASSERT_NE(dash(), nullptr) << bodyText();
            EXPECT_EQ(intention.dashStep(), 2);
        } else {
            // A generated short dribble won, so execute issues nothing and returns false.
            EXPECT_STREQ(first.description(), "shortDribble");
            EXPECT_EQ(bodyCommand(), nullptr);
            EXPECT_EQ(intention.dashStep(), 3);  // the queue stays; the next check ends it
        }
    }
}

}  // namespace
