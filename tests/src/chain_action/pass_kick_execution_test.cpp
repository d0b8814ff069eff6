// Kicking the planned pass: at once in play-on, after a look at the receiver in set plays,
// with the pass say message whenever the ball leaves; the keep-ball kick and its intention.

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/bhv_pass_kick_find_receiver.h>
#include <src/chain_action/hold_ball.h>
#include <src/chain_action/intention_pass_kick_find_receiver.h>
#include <src/chain_action/neck_turn_to_receiver.h>
#include <src/chain_action/pass.h>
#include <src/chain_action/predict_state.h>

#include "src/chain_action/scripted_planner.h"
#include "support/action_test_fixture.h"

#include <vorn/action/view_synch.h>
#include <vorn/player/say_message.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double CMD_EPS = 1e-3;

using vorn::Vector2D;
using vorn_test::OneActionGenerator;
using vorn_test::PlayerState;
using vorn_test::SelfState;

class PassKickExecutionTest : public vorn_test::ActionTestFixture {
protected:
    std::unique_ptr<ActionChainGraph> M_graph;

    /// The agent at the origin facing +x with the ball at rest in front; teammate 9 at
    /// mate_pos seen seen_count cycles ago.
    void scene(const Vector2D& mate_pos, const int seen_count, const char* mode = "play_on")
    {
        setSelf(SelfState());
        setBall(Vector2D(0.5, 0.0));
        PlayerState mate;
        mate.unum = 9;
        mate.pos = mate_pos;
        mate.pos_count = seen_count;
        addTeammate(mate);
        setPlayMode(mode);
    }

    /// Searches a graph whose best first action is action (held by holder afterwards).
    const ActionChainGraph& graphOf(const CooperativeAction::Ptr& action, const int holder)
    {
        auto generator = std::make_shared<OneActionGenerator>();
        generator->action = action;
        generator->holder = holder;
        auto evaluator = std::make_shared<vorn_test::ScriptedEvaluator>();
        evaluator->root_value = -1.0;
        M_graph.reset(new ActionChainGraph(evaluator, generator, 1));
        M_graph->calculate(world());
        return *M_graph;
    }

    static CooperativeAction::Ptr passTo(const int receiver, const Vector2D& point,
                                         const int kick_count)
    {
        auto pass = std::make_shared<vorn::Pass>(7, receiver, point, 2.0, 8, kick_count, false,
                                                 "strictDirect");
        pass->setIndex(5);
        return pass;
    }

    bool passSaid() const
    {
        for (const auto& m : effector().sayMessageCont()) {
            if (dynamic_cast<const vorn::PassMessage*>(m.get())) return true;
        }
        return false;
    }
};

TEST_F(PassKickExecutionTest, PlayOnKicksAtOnceAndTellsTheReceiver)
{
    for (const int kicks : { 1, 2 }) {
        SCOPED_TRACE(kicks);
        // The receiver behind the agent and not seen for a while: no matter in play-on.
        scene(Vector2D(-12.0, 0.0), 6);
        update();
        const ActionChainGraph& graph = graphOf(passTo(9, Vector2D(-12.0, 0.0), kicks), 9);
        ASSERT_EQ(graph.getFirstAction().category(), CooperativeAction::PASS);
        EXPECT_TRUE(Bhv_PassKickFindReceiver(graph).execute(&agent()));
        ASSERT_NE(kick(), nullptr) << bodyText();
        EXPECT_NE(dynamic_cast<Neck_TurnToReceiver*>(neckAction()), nullptr);
        if (!effector().queuedNextBallKickable()) {
            EXPECT_TRUE(passSaid());
        }
    }
}

TEST_F(PassKickExecutionTest, SetPlayLooksAtTheReceiverFirst)
{
    struct Case {
        const char* what;
        Vector2D mate;
        int seen_count;
        int kicks;
        bool opponent_near;
        bool kicked;
    } const cases[] = {
        { "one kick, receiver seen 3 cycles ago", Vector2D(15.0, 0.0), 3, 1, false, true },
        // Within view but 4 cycles old: hold the ball and look.
        { "one kick, receiver seen 4 cycles ago", Vector2D(15.0, 0.0), 4, 1, false, false },
        // Two kicks, receiver in view range: no look needed.
        { "two kicks, receiver in view", Vector2D(15.0, 0.0), 4, 2, false, true },
        // Two kicks, receiver behind: turn first.
        { "two kicks, receiver behind", Vector2D(-15.0, 0.0), 4, 2, false, false },
        // An opponent within 4 m of the ball: no time to look.
        { "two kicks, receiver behind, opponent near", Vector2D(-15.0, 0.0), 4, 2, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.mate, c.seen_count, "free_kick_l");
        if (c.opponent_near) {
            PlayerState opp;
            opp.unum = 4;
            opp.pos = Vector2D(3.0, 2.0);
            addOpponent(opp);
        }
        update();
        const ActionChainGraph& graph = graphOf(passTo(9, c.mate, c.kicks), 9);
        EXPECT_TRUE(Bhv_PassKickFindReceiver(graph).execute(&agent()));
        ASSERT_NE(bodyCommand(), nullptr);
        EXPECT_EQ(kick() != nullptr && !effector().queuedNextBallKickable(), c.kicked)
            << bodyText();
        EXPECT_NE(dynamic_cast<Neck_TurnToReceiver*>(neckAction()), nullptr);
        if (!c.kicked) {
            // Holding or turning keeps the ball: the receiver is not told yet.
            EXPECT_FALSE(passSaid());
        }
    }
}

TEST_F(PassKickExecutionTest, TurnsSoThatANeckTurnShowsTheReceiver)
{
    scene(Vector2D(-15.0, 0.0), 4, "free_kick_l");
    update();
    const ActionChainGraph& graph = graphOf(passTo(9, Vector2D(-15.0, 0.0), 2), 9);
    EXPECT_TRUE(Bhv_PassKickFindReceiver(graph).execute(&agent()));
    ASSERT_NE(turn(), nullptr) << bodyText();
    EXPECT_NE(dynamic_cast<vorn::View_Synch*>(viewAction()), nullptr);
    // After the turn the receiver lies within the neck's reach plus half the view less 10.
    const double body_after = world().self().body().degree() + turnAngle();
    const double receiver_rel = (vorn::AngleDeg(180.0) - body_after).abs();
    EXPECT_LE(receiver_rel, 90.0 + 30.0 - 10.0);
}

TEST_F(PassKickExecutionTest, KeepsARollingBallWhileTurningToTheReceiver)
{
    // The ball rolls out of reach: a small kick keeps it at the feet, and next cycle's
    // intention turns to the receiver.
    setSelf(SelfState());
    setBall(Vector2D(0.5, 0.0), Vector2D(0.6, 0.0));
    PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(-15.0, 0.0);
    mate.pos_count = 4;
    addTeammate(mate);
    setPlayMode("free_kick_l");
    update();
    const ActionChainGraph& graph = graphOf(passTo(9, mate.pos, 2), 9);
    EXPECT_TRUE(Bhv_PassKickFindReceiver(graph).execute(&agent()));
    ASSERT_NE(kick(), nullptr) << bodyText();
    const Vector2D vel = Bhv_PassKickFindReceiver::getKeepBallVel(world());
    ASSERT_TRUE(vel.isValid());
    EXPECT_NEAR(kick()->kickPower(), (vel - Vector2D(0.6, 0.0)).r() / world().self().kickRate(),
                CMD_EPS);
    auto* turn_intention = dynamic_cast<IntentionPassKickFindReceiver*>(intention());
    EXPECT_NE(turn_intention, nullptr);
    EXPECT_FALSE(passSaid());
}

TEST_F(PassKickExecutionTest, RefusesWhatIsNotItsPass)
{
    // The ball out of reach.
    setSelf(SelfState());
    setBall(Vector2D(3.0, 0.0));
    PlayerState mate;
    mate.unum = 9;
    mate.pos = Vector2D(15.0, 0.0);
    addTeammate(mate);
    update();
    EXPECT_FALSE(Bhv_PassKickFindReceiver(graphOf(passTo(9, mate.pos, 1), 9)).execute(&agent()));

    // Not a pass; a receiver not tracked; the agent itself.
    scene(Vector2D(15.0, 0.0), 0);
    update();
    auto hold = std::make_shared<vorn::HoldBall>(7, Vector2D(0.5, 0.0), 1, "hold");
    EXPECT_FALSE(Bhv_PassKickFindReceiver(graphOf(hold, 7)).execute(&agent()));
    EXPECT_FALSE(
        Bhv_PassKickFindReceiver(graphOf(passTo(7, Vector2D(5.0, 0.0), 1), 7)).execute(&agent()));
    EXPECT_EQ(bodyCommand(), nullptr);
}

TEST_F(PassKickExecutionTest, KeepBallVelocityOncePerGameTimeAndAwayFromOpponents)
{
    setSelf(SelfState());
    setBall(Vector2D(0.5, 0.0));
    PlayerState opp;
    opp.unum = 4;
    opp.pos = Vector2D(2.0, 0.0);
    addOpponent(opp);
    update();
    const Vector2D vel = Bhv_PassKickFindReceiver::getKeepBallVel(world());
    ASSERT_TRUE(vel.isValid());
    // The ball ends two cycles on near the agent, on the side away from the opponent.
    const Vector2D end = Vector2D(0.5, 0.0) + vel + vel * 0.94;
    EXPECT_LT(end.r(), 1.085);
    EXPECT_LT(end.x, 0.5);

    // The same game time: the cached value, whatever changed.
    addOpponent(PlayerState{ 5, Vector2D(-2.0, 0.0) });
    update();
    EXPECT_EQ(Bhv_PassKickFindReceiver::getKeepBallVel(world()), vel);
}

TEST_F(PassKickExecutionTest, TurnIntentionActsInOneCycleAtMost)
{
    scene(Vector2D(-15.0, 5.0), 2, "free_kick_l");
    update();
    IntentionPassKickFindReceiver intention(9, Vector2D(-15.0, 5.0));
    EXPECT_FALSE(intention.finished(&agent()));
    EXPECT_TRUE(intention.execute(&agent()));
    EXPECT_NE(turn(), nullptr) << bodyText();
    EXPECT_TRUE(intention.finished(&agent()));  // time over

    // A receiver seen this cycle needs no look.
    scene(Vector2D(-15.0, 5.0), 0, "free_kick_l");
    update();
    IntentionPassKickFindReceiver seen(9, Vector2D(-15.0, 5.0));
    EXPECT_TRUE(seen.finished(&agent()));
}

TEST_F(PassKickExecutionTest, ReceiverNeckLooksAtTheReceiverOrScans)
{
    // The receiver square to the left: the neck turns there.
    scene(Vector2D(0.0, 15.0), 3);
    update();
    Neck_TurnToReceiver to_nine(graphOf(passTo(9, Vector2D(0.0, 15.0), 1), 9));
    EXPECT_TRUE(to_nine.execute(&agent()));
    ASSERT_NE(turnNeck(), nullptr);
    EXPECT_NEAR(turnNeck()->moment(), 90.0, CMD_EPS);

    // A target number nobody holds: the scan instead of a lookup of nobody.
    scene(Vector2D(0.0, 15.0), 3);
    update();
    Neck_TurnToReceiver to_nobody(graphOf(passTo(11, Vector2D(0.0, 15.0), 1), 7));
    EXPECT_TRUE(to_nobody.execute(&agent()));
    EXPECT_NE(turnNeck(), nullptr);
    std::unique_ptr<vorn::NeckAction> copy(to_nobody.clone());
    EXPECT_NE(dynamic_cast<Neck_TurnToReceiver*>(copy.get()), nullptr);
}

TEST(IntentionPassKickFindReceiverFacePoint, MovesFromTheMiddleTowardsTheReceiver)
{
    const Vector2D me(0.0, 0.0), receiver(10.0, 10.0), receive(10.0, -10.0);
    // A wide view: the midpoint suffices.
    EXPECT_EQ(IntentionPassKickFindReceiver::face_point(me, receiver, receive, 90.0),
              Vector2D(10.0, 0.0));
    // A narrow one: walk towards the receiver, at most to the receiver itself.
    const Vector2D narrow = IntentionPassKickFindReceiver::face_point(me, receiver, receive, 15.0);
    EXPECT_LE(((narrow - me).th() - (receiver - me).th()).abs(), 5.0 + 1e-9);
    const Vector2D none = IntentionPassKickFindReceiver::face_point(me, receiver, receive, 5.0);
    EXPECT_NEAR(none.dist(receiver), 0.0, 1e-6);
}

}  // namespace
