// Carrying out the best chain's first action: the dispatch by kind and play mode, the turn
// towards the opponents' side before it, the keep kick and the turn intention after it.

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/bhv_chain_action.h>
#include <src/chain_action/clear_ball.h>
#include <src/chain_action/dribble.h>
#include <src/chain_action/hold_ball.h>
#include <src/chain_action/neck_turn_to_receiver.h>
#include <src/chain_action/pass.h>
#include <src/chain_action/predict_state.h>
#include <src/chain_action/shoot.h>

#include "src/chain_action/scripted_planner.h"
#include "support/action_test_fixture.h"

#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_goalie_or_scan.h>
#include <vorn/action/kick_table.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_command.h>
#include <vorn/player/soccer_intention.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using vorn::Vector2D;
using vorn_test::OneActionGenerator;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// A planned action of any kind (moves and the no-action kind have no class of their own).
class AnyAction : public CooperativeAction {
public:
    AnyAction(const ActionCategory& category, const Vector2D& target)
        : CooperativeAction(category, 7, target, 1, "test")
    {
    }
};

class ChainActionTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();  // the kicks plan with it
    }

    std::unique_ptr<ActionChainGraph> M_graph;

    /// The agent at self_pos with body direction body and the ball at rest ball_offset from it.
    void scene(const Vector2D& self_pos, const double body, const char* mode = "play_on",
               const Vector2D& ball_offset = Vector2D(0.5, 0.0),
               const Vector2D& ball_vel = Vector2D(0.0, 0.0))
    {
        SelfState self;
        self.pos = self_pos;
        self.body = body;
        setSelf(self);
        setBall(self_pos + ball_offset, ball_vel);
        setPlayMode(mode);
    }

    /// Searches a graph whose best first action is action.
    const ActionChainGraph& graphOf(const CooperativeAction::Ptr& action)
    {
        action->setIndex(5);
        auto generator = std::make_shared<OneActionGenerator>();
        generator->action = action;
        auto evaluator = std::make_shared<vorn_test::ScriptedEvaluator>();
        evaluator->root_value = -1.0;
        M_graph.reset(new ActionChainGraph(evaluator, generator, 1));
        M_graph->calculate(world());
        return *M_graph;
    }

    static CooperativeAction::Ptr hold(const Vector2D& at)
    {
        return std::make_shared<vorn::HoldBall>(7, at, 1, "hold");
    }
};

TEST_F(ChainActionTest, DispatchesTheFirstActionByKindAndPlayMode)
{
    const double L = vorn::ServerParam::i().pitchHalfLength();
    struct Case {
        const char* what;
        Vector2D self_pos;
        const char* mode;
        CooperativeAction::Ptr action;
        bool result;
        bool body_command;
    };
    const Case cases[] = {
        { "hold in play-on", Vector2D(0.0, 0.0), "play_on", hold(Vector2D(0.0, 0.0)), true, true },
        { "hold at a set play is cancelled", Vector2D(0.0, 0.0), "free_kick_l",
          hold(Vector2D(0.0, 0.0)), false, false },
        { "dribble in play-on", Vector2D(0.0, 0.0), "play_on",
          std::make_shared<vorn::Dribble>(7, Vector2D(5.0, 0.0), 1.0, 1, 0, 3, "dribble"), true,
          true },
        { "dribble at a set play is cancelled", Vector2D(0.0, 0.0), "kick_in_l",
          std::make_shared<vorn::Dribble>(7, Vector2D(5.0, 0.0), 1.0, 1, 0, 3, "dribble"), false,
          false },
        { "shot", Vector2D(40.0, 0.0), "play_on",
          std::make_shared<vorn::Shoot>(7, Vector2D(L, 0.0), 2.7, 5, 1, "shoot"), true, true },
        { "shot at a set play", Vector2D(40.0, 0.0), "free_kick_l",
          std::make_shared<vorn::Shoot>(7, Vector2D(L, 0.0), 2.7, 5, 1, "shoot"), true, true },
        { "clear is not handled", Vector2D(0.0, 0.0), "play_on",
          std::make_shared<vorn::ClearBall>(7, Vector2D(30.0, 0.0), 2.7, 5, 1, "clear"), false,
          false },
        { "move", Vector2D(0.0, 0.0), "play_on",
          std::make_shared<AnyAction>(CooperativeAction::MOVE, Vector2D(10.0, 10.0)), true, true },
        { "no action", Vector2D(0.0, 0.0), "play_on",
          std::make_shared<AnyAction>(CooperativeAction::NO_ACTION, Vector2D(0.0, 0.0)), true,
          false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(c.self_pos, 0.0, c.mode);
        update();
        agent().setIntention(nullptr);
        const ActionChainGraph& graph = graphOf(c.action);
        ASSERT_EQ(c.action->category(), graph.getFirstAction().category());
        EXPECT_EQ(c.result, Bhv_ChainAction(graph).execute(&agent()));
        EXPECT_EQ(c.body_command, bodyCommand() != nullptr) << bodyText();
        if (c.action->category() != CooperativeAction::DRIBBLE) {
            EXPECT_EQ(nullptr, intention());  // no forward turn with the body facing forwards
        }
    }
}

TEST_F(ChainActionTest, NecksFollowTheAction)
{
    // A hold looks around; a cancelled hold leaves the receiver neck set before the dispatch.
    scene(Vector2D(0.0, 0.0), 0.0);
    update();
    Bhv_ChainAction(graphOf(hold(Vector2D(0.0, 0.0)))).execute(&agent());
    EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_ScanField*>(neckAction()));

    scene(Vector2D(0.0, 0.0), 0.0, "free_kick_l");
    update();
    Bhv_ChainAction(graphOf(hold(Vector2D(0.0, 0.0)))).execute(&agent());
    EXPECT_NE(nullptr, dynamic_cast<Neck_TurnToReceiver*>(neckAction()));

    // A shot watches the goalie.
    scene(Vector2D(40.0, 0.0), 0.0);
    update();
    Bhv_ChainAction(graphOf(std::make_shared<vorn::Shoot>(7, Vector2D(52.5, 0.0), 2.7, 5, 1,
                                                          "shoot")))
        .execute(&agent());
    EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_TurnToGoalieOrScan*>(neckAction()));

    // A dribble ending near the goal looks at the goalie; one far from it leaves the neck to
    // the dribble.
    struct Case {
        Vector2D target;
        bool goalie_neck;
    } const cases[] = {
        { Vector2D(42.0, 0.0), true },   // 10.5 m from the goal
        { Vector2D(36.0, 0.0), true },   // 16.5 m
        { Vector2D(30.0, 0.0), false },  // 22.5 m
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.x);
        scene(c.target - Vector2D(4.0, 0.0), 0.0);
        update();
        Bhv_ChainAction(graphOf(std::make_shared<vorn::Dribble>(7, c.target, 1.0, 1, 0, 3,
                                                                 "dribble")))
            .execute(&agent());
        EXPECT_EQ(c.goalie_neck,
                  dynamic_cast<vorn::Neck_TurnToGoalieOrScan*>(neckAction()) != nullptr);
    }
}

TEST_F(ChainActionTest, HoldInFrontOfOurGoalClearsTheBall)
{
    // At (-45, 0) the ball is cleared (a kick away); at midfield the hold keeps it.
    scene(Vector2D(-45.5, 0.0), 0.0);
    update();
    EXPECT_TRUE(Bhv_ChainAction(graphOf(hold(Vector2D(-45.0, 0.0)))).execute(&agent()));
    ASSERT_NE(nullptr, kick()) << bodyText();
    EXPECT_GT(kick()->kickPower(), 50.0);
}

TEST_F(ChainActionTest, PassReportsSuccessWhateverItsExecutorDid)
{
    // The receiver is unknown to the world: the pass executor cannot find it.
    scene(Vector2D(0.0, 0.0), 0.0);
    update();
    auto pass = std::make_shared<vorn::Pass>(7, 9, Vector2D(15.0, 0.0), 2.0, 8, 1, false, "pass");
    EXPECT_TRUE(Bhv_ChainAction(graphOf(pass)).execute(&agent()));
}

TEST_F(ChainActionTest, TurnsForwardFirstOnlyInPlayOnWithTimeToSpare)
{
    // The chain's first action is "no action", which issues nothing itself: any body command
    // comes from the forward turn.
    struct Case {
        const char* what;
        double body;
        const char* mode;
        int opponent_count;  //!< -1: no opponent; else one 5 m away seen that long ago
        bool turned;
    };
    const Case cases[] = {
        { "facing back in play-on", 180.0, "play_on", -1, true },
        { "facing back at a set play", 180.0, "free_kick_l", -1, false },
        { "facing 100 degrees off the forward point", 100.0, "play_on", -1, false },
        { "facing 120 degrees off the forward point", 120.0, "play_on", -1, true },
        { "opponent 5 m away, just seen", 180.0, "play_on", 0, true },
        // 5 - realSpeedMax * 2 < 4: too close to spend a cycle
        { "opponent 5 m away, seen 2 cycles ago", 180.0, "play_on", 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(Vector2D(0.0, 0.0), c.body, c.mode,
              Vector2D::from_polar(0.5, vorn::AngleDeg(c.body)));
        if (c.opponent_count >= 0) {
            PlayerState opp;
            opp.unum = 3;
            opp.pos = Vector2D(0.0, -5.0);
            opp.pos_count = c.opponent_count;
            addOpponent(opp);
        }
        update();
        const bool result = Bhv_ChainAction(graphOf(std::make_shared<AnyAction>(
                                                CooperativeAction::NO_ACTION, Vector2D())))
                                .execute(&agent());
        EXPECT_TRUE(result);
        EXPECT_EQ(c.turned, turn() != nullptr) << bodyText();
        // the ball stays kickable: a plain turn, no intention
        EXPECT_EQ(nullptr, intention());
    }
}

TEST_F(ChainActionTest, ForwardTurnFacesAPointHalfwayToTheCentreLine)
{
    scene(Vector2D(0.0, 20.0), 180.0, "play_on", Vector2D(-0.5, 0.0));
    update();
    EXPECT_TRUE(Bhv_ChainAction(graphOf(hold(Vector2D(0.0, 20.0)))).execute(&agent()));
    ASSERT_NE(nullptr, turn()) << bodyText();
    const double to_42_10 = (Vector2D(42.0, 10.0) - Vector2D(0.0, 20.0)).th().degree();
    EXPECT_NEAR(vorn::AngleDeg(to_42_10 - 180.0).degree(), turnAngle(), 1.0);
    EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_ScanField*>(neckAction()));
}

TEST_F(ChainActionTest, BallGettingAwayIsKeptWithAKickAndTheTurnComesNextCycle)
{
    // Facing back, the ball rolling away from the agent: it would leave the kickable area.
    scene(Vector2D(0.0, 0.0), 180.0, "play_on", Vector2D(-0.7, 0.0), Vector2D(-0.4, 0.0));
    update();
    ASSERT_TRUE(world().self().isKickable());
    EXPECT_TRUE(Bhv_ChainAction(graphOf(hold(Vector2D(0.0, 0.0)))).execute(&agent()));
    ASSERT_NE(nullptr, kick()) << bodyText();
    vorn::SoccerIntention* turn_to = intention();
    ASSERT_NE(nullptr, turn_to);

    // Where the keep kick sends the ball: beside the agent two cycles on, not out of reach.
    const Vector2D keep_vel = Bhv_ChainAction::getKeepBallVel(world());
    ASSERT_TRUE(keep_vel.isValid());
    const Vector2D ball_in_two = world().ball().pos() + keep_vel
                                 + keep_vel * vorn::ServerParam::i().ballDecay();
    EXPECT_LT(ball_in_two.dist(world().self().pos()), world().self().playerType().kickableArea());

    // Next cycle, ball at rest at the agent's feet: the intention turns the body.
    scene(Vector2D(0.0, 0.0), 180.0, "play_on", Vector2D(-0.5, 0.0));
    update();
    EXPECT_FALSE(turn_to->finished(&agent()));
    EXPECT_TRUE(turn_to->execute(&agent()));
    EXPECT_NE(nullptr, turn());
    // A cycle later its time is over.
    EXPECT_TRUE(turn_to->finished(&agent()));
}

TEST_F(ChainActionTest, TurnIntentionEndsWhenTheBallIsNoLongerOurs)
{
    struct Case {
        const char* what;
        Vector2D ball_offset;
        bool opponent_at_ball;
    } const cases[] = {
        { "ball out of reach", Vector2D(-3.0, 0.0), false },
        { "an opponent can kick it too", Vector2D(-0.5, 0.0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene(Vector2D(0.0, 0.0), 180.0, "play_on", Vector2D(-0.7, 0.0), Vector2D(-0.4, 0.0));
        update();
        Bhv_ChainAction(graphOf(hold(Vector2D(0.0, 0.0)))).execute(&agent());
        vorn::SoccerIntention* turn_to = intention();
        ASSERT_NE(nullptr, turn_to);

        scene(Vector2D(0.0, 0.0), 180.0, "play_on", c.ball_offset);
        if (c.opponent_at_ball) {
            PlayerState opp;
            opp.unum = 3;
            opp.pos = Vector2D(-1.0, 0.0);
            addOpponent(opp);
        }
        update();
        EXPECT_TRUE(turn_to->finished(&agent()));
    }
}

}  // namespace
