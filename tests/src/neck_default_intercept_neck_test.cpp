// The intercept neck that looks at the planned pass receiver: when it does, where it looks,
// and what runs instead.

#include <src/neck_default_intercept_neck.h>

#include <src/chain_action/action_chain_graph.h>
#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/hold_ball.h>
#include <src/chain_action/pass.h>

#include "action/neck_scene.h"
#include "src/chain_action/scripted_planner.h"

#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/action/neck_turn_to_point.h>
#include <vorn/action/view_synch.h>
#include <vorn/action/view_wide.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_command.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using vorn::Vector2D;
using vorn::ViewWidth;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

constexpr double MOMENT_EPS = 1e-3;  // degrees
// The neck turn is sent in whole degrees.
constexpr double WHOLE_DEGREE_EPS = 0.5;

// Where the default neck of the tests looks: 45 degrees to the right of the body.
const Vector2D DEFAULT_NECK_POINT(10.0, -10.0);
constexpr double DEFAULT_NECK_MOMENT = -45.0;

class DefaultInterceptNeckTest : public vorn_test::NeckScene {
protected:
    std::unique_ptr<ActionChainGraph> M_graph;

    /// The agent at self_pos facing +x, the ball at rest ball_dist ahead, teammate 9 at
    /// mate_pos (moving by mate_vel) seen mate_count cycles ago.
    void scene(const Vector2D& self_pos, const double ball_dist, const Vector2D& mate_pos,
               const Vector2D& mate_vel, const int mate_count)
    {
        SelfState self;
        self.pos = self_pos;
        setSelf(self);
        setBall(self_pos + Vector2D(ball_dist, 0.0));
        PlayerState mate;
        mate.unum = 9;
        mate.pos = mate_pos;
        mate.vel = mate_vel;
        mate.pos_count = mate_count;
        mate.vel_count = mate_count;
        addTeammate(mate);
        update();
        dropHandedActions();
    }

    /// Searches a graph whose best first action is action, at the scene's time.
    const ActionChainGraph& graphOf(const CooperativeAction::Ptr& action)
    {
        auto generator = std::make_shared<vorn_test::OneActionGenerator>();
        generator->action = action;
        generator->holder = action->targetPlayerUnum();
        auto evaluator = std::make_shared<vorn_test::ScriptedEvaluator>();
        evaluator->root_value = -1.0;
        M_graph.reset(new ActionChainGraph(evaluator, generator, 1));
        M_graph->calculate(world());
        return *M_graph;
    }

    static CooperativeAction::Ptr passTo(const int receiver, const Vector2D& point)
    {
        auto pass = std::make_shared<vorn::Pass>(7, receiver, point, 2.0, 8, 1, false,
                                                 "strictDirect");
        pass->setIndex(5);
        return pass;
    }

    static CooperativeAction::Ptr hold()
    {
        auto action = std::make_shared<vorn::HoldBall>(7, Vector2D(0.5, 0.0), 1, "hold");
        action->setIndex(5);
        return action;
    }

    /// The view width the registered change_view asks for; none when nothing is registered.
    std::optional<ViewWidth::Type> viewChange() const
    {
        if (!changeView()) return std::nullopt;
        return changeView()->width().type();
    }
};

TEST_F(DefaultInterceptNeckTest, LooksAtTheReceiverOfThePlannedPass)
{
    struct Case {
        const char* name;
        Vector2D self_pos;
        Vector2D mate_pos;
        Vector2D mate_vel;
        Vector2D face_point;  //!< where the neck should point
        bool searched_now;    //!< else the plan is the search of the cycle before
    };
    const Case cases[] = {
        // Far from the ball on our side of x 35: 3 m further up the pitch than its next place.
        { "far receiver is led by 3 m", Vector2D(0.0, 0.0), Vector2D(10.0, 20.0),
          Vector2D(0.5, 0.0), Vector2D(13.5, 20.0), true },
        { "receiver within 5 m of the ball is not led", Vector2D(0.0, 0.0), Vector2D(3.0, 3.0),
          Vector2D(0.0, 0.0), Vector2D(3.0, 3.0), true },
        { "receiver beyond x 35 is not led", Vector2D(30.0, 0.0), Vector2D(40.0, 10.0),
          Vector2D(0.0, 0.5), Vector2D(40.0, 10.5), true },
        // No search this cycle: the last one still names the receiver.
        { "plan of an earlier cycle", Vector2D(0.0, 0.0), Vector2D(10.0, 20.0),
          Vector2D(0.5, 0.0), Vector2D(13.5, 20.0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ActionChainGraph> old_graph;
        if (!c.searched_now) {
            scene(c.self_pos, 0.5, c.mate_pos, c.mate_vel, 3);
            graphOf(passTo(9, c.mate_pos));
            old_graph = std::move(M_graph);
        }
        scene(c.self_pos, 0.5, c.mate_pos, c.mate_vel, 3);
        ASSERT_LE(world().interceptTable().selfReachCycle(), 1);
        const ActionChainGraph& graph
            = c.searched_now ? graphOf(passTo(9, c.mate_pos)) : *old_graph;
        ASSERT_EQ(c.searched_now, graph.searchedAt(now()));
        Neck_DefaultInterceptNeck neck(graph, new vorn::View_Wide(),
                                       new vorn::Neck_TurnToPoint(DEFAULT_NECK_POINT));
        EXPECT_TRUE(neck.doTurnToReceiver(&agent()));
        EXPECT_NEAR((c.face_point - c.self_pos).th().degree(), neckMoment(), WHOLE_DEGREE_EPS);
        // The synchronised view, never the default wide one.
        EXPECT_NE(ViewWidth::WIDE, viewChange().value_or(ViewWidth::ILLEGAL));
    }
}

TEST_F(DefaultInterceptNeckTest, RunsTheDefaultsWhenThereIsNoReceiverToLookAt)
{
    struct Case {
        const char* name;
        double ball_dist;
        int mate_count;
        bool pass;
        int receiver;
        bool searched;
    };
    const Case cases[] = {
        { "receiver seen this cycle", 0.5, 0, true, 9, true },
        { "ball two cycles away", 3.0, 3, true, 9, true },
        { "first action is a hold", 0.5, 3, false, 9, true },
        { "receiver number not tracked", 0.5, 3, true, 11, true },
        { "graph never searched", 0.5, 3, true, 9, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2D mate_pos(10.0, 20.0);
        scene(Vector2D(0.0, 0.0), c.ball_dist, mate_pos, Vector2D(0.0, 0.0), c.mate_count);
        // A holder that never updated: the graph every reader gets before the first search.
        const ActionChainHolder fresh;
        const ActionChainGraph& graph
            = !c.searched ? fresh.graph()
                          : graphOf(c.pass ? passTo(c.receiver, mate_pos) : hold());
        Neck_DefaultInterceptNeck neck(graph, new vorn::View_Wide(),
                                       new vorn::Neck_TurnToPoint(DEFAULT_NECK_POINT));
        EXPECT_TRUE(neck.execute(&agent()));
        EXPECT_NEAR(DEFAULT_NECK_MOMENT, neckMoment(), MOMENT_EPS);
        EXPECT_EQ(ViewWidth::WIDE, viewChange().value_or(ViewWidth::ILLEGAL));
    }
}

TEST_F(DefaultInterceptNeckTest, ReceiverOutOfTheNecksReachKeepsTheSynchronisedView)
{
    // Behind the agent: the view is synchronised first, then the neck cannot get there.
    scene(Vector2D(0.0, 0.0), 0.5, Vector2D(-20.0, 1.0), Vector2D(0.0, 0.0), 3);
    vorn::View_Synch().execute(&agent());
    const std::optional<ViewWidth::Type> synch_view = viewChange();
    ASSERT_TRUE(synch_view.has_value());  // a normal view is narrowed in this scene

    scene(Vector2D(0.0, 0.0), 0.5, Vector2D(-20.0, 1.0), Vector2D(0.0, 0.0), 3);
    Neck_DefaultInterceptNeck neck(graphOf(passTo(9, Vector2D(-20.0, 1.0))),
                                   nullptr, new vorn::Neck_TurnToPoint(DEFAULT_NECK_POINT));
    EXPECT_FALSE(neck.doTurnToReceiver(&agent()));
    EXPECT_EQ(synch_view, viewChange());
    EXPECT_TRUE(neck.execute(&agent()));
    EXPECT_NEAR(DEFAULT_NECK_MOMENT, neckMoment(), MOMENT_EPS);
    EXPECT_EQ(synch_view, viewChange());
}

TEST_F(DefaultInterceptNeckTest, WithoutADefaultNeckLooksAtTheBallOrScans)
{
    // The ball 10 m away to the left, seen now: the threshold -1 looks at it all the same.
    const auto ball_scene = [this] {
        SelfState self;
        setSelf(self);
        setBall(Vector2D(0.0, 10.0));
        update();
        dropHandedActions();
    };
    ball_scene();
    vorn::Neck_TurnToBallOrScan(-1).execute(&agent());
    const double expected = neckMoment();
    vorn::Neck_TurnToBallOrScan(0).execute(&agent());
    ASSERT_GT(std::fabs(expected - neckMoment()), 1.0) << "both thresholds look the same way";

    ball_scene();
    Neck_DefaultInterceptNeck neck(graphOf(hold()), nullptr, nullptr);
    EXPECT_TRUE(neck.execute(&agent()));
    EXPECT_NEAR(expected, neckMoment(), MOMENT_EPS);
    EXPECT_EQ(nullptr, changeView());
}

TEST_F(DefaultInterceptNeckTest, CloneKeepsTheGraphAndCopiesTheDefaults)
{
    scene(Vector2D(0.0, 0.0), 3.0, Vector2D(10.0, 20.0), Vector2D(0.0, 0.0), 3);
    const Neck_DefaultInterceptNeck neck(graphOf(hold()), new vorn::View_Wide(),
                                         new vorn::Neck_TurnToPoint(DEFAULT_NECK_POINT));
    std::unique_ptr<vorn::NeckAction> copy(neck.clone());
    ASSERT_NE(nullptr, dynamic_cast<Neck_DefaultInterceptNeck*>(copy.get()));
    EXPECT_TRUE(copy->execute(&agent()));
    EXPECT_NEAR(DEFAULT_NECK_MOMENT, neckMoment(), MOMENT_EPS);
    EXPECT_EQ(ViewWidth::WIDE, viewChange().value_or(ViewWidth::ILLEGAL));
}

}  // namespace
