// The action test fixture lays out the scene it is given and reads back what was registered.

#include "support/action_test_fixture.h"

#include <vorn/action/view_normal.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/view_mode.h>

#include <gtest/gtest.h>

namespace {

using vorn::Vector2D;
using vorn_test::BallState;
using vorn_test::PlayerState;
using vorn_test::SelfState;

// Uses the fixture as it is, so each test starts from the defaults that SetUp gives.
class ActionTestFixtureTest : public vorn_test::ActionTestFixture {};

TEST_F(ActionTestFixtureTest, SceneReachesTheWorldModelWithItsCounts)
{
    SelfState s;
    s.pos = Vector2D(10.0, -5.0);
    s.vel = Vector2D(0.2, 0.0);
    s.body = 45.0;
    s.neck = -30.0;
    s.stamina = 3000.0;
    s.arm_movable = 2;
    s.view_width = "wide";
    setSelf(s);
    BallState b;
    b.pos = Vector2D(10.5, -5.0);
    b.vel = Vector2D(0.1, 0.1);
    b.vel_count = 10;
    setBall(b);
    PlayerState far;
    far.unum = 9;
    far.pos = Vector2D(20.0, -5.0);
    addOpponent(far);
    PlayerState near;
    near.unum = 4;
    near.pos = Vector2D(12.0, -5.0);
    near.pos_count = 3;
    near.body_count = 2;
    near.ghost_count = 1;
    addOpponent(near);
    PlayerState mate;
    mate.unum = 8;
    mate.pos = Vector2D(0.0, 0.0);
    addTeammate(mate);
    update();

    const vorn::WorldModel& wm = world();
    EXPECT_EQ(now(), wm.time());
    EXPECT_EQ(Vector2D(10.0, -5.0), wm.self().pos());
    EXPECT_EQ(45.0, wm.self().body().degree());
    // The face direction is body plus neck: 45 + (-30) = 15.
    EXPECT_EQ(15.0, wm.self().face().degree());
    EXPECT_EQ(3000.0, wm.self().stamina());
    EXPECT_EQ(2, wm.self().armMovable());
    EXPECT_EQ(vorn::ViewWidth::WIDE, wm.self().viewWidth().type());
    // The ball lies 0.5 m from the agent, which puts it within kickable range, so the agent's
    // reach cycle below is 0.
    EXPECT_TRUE(wm.self().isKickable());
    // A vel_count of 10 is not below 10, so the velocity is not valid.
    EXPECT_FALSE(wm.ball().velValid());
    EXPECT_EQ(0, wm.interceptTable().selfReachCycle());

    // The opponents are sorted by distance from the ball at (10.5, -5): number 4 is 1.5 m away and
    // number 9 is 9.5 m away.
    ASSERT_EQ(2u, wm.opponentsFromBall().size());
    const vorn::PlayerObject* first = wm.opponentsFromBall().front();
    EXPECT_EQ(4, first->unum());
    EXPECT_EQ(3, first->posCount());
    EXPECT_EQ(2, first->bodyCount());
    // A ghost_count of 1 marks the player as a ghost, and the type pointer is set because its
    // number is within 1 to 11.
    EXPECT_TRUE(first->isGhost());
    ASSERT_NE(nullptr, first->playerTypePtr());
    ASSERT_EQ(1u, wm.teammatesFromSelf().size());
    EXPECT_EQ(vorn::LEFT, wm.teammatesFromSelf().front()->side());
}

TEST_F(ActionTestFixtureTest, EachSceneIsANewCycleWithoutTheLastOnesPlayersOrCommands)
{
    setSelf(SelfState());
    PlayerState opp;
    addOpponent(opp);
    update();
    const vorn::GameTime first = now();
    // A turn and a view action are registered so the next scene can show that both are cleared.
    ASSERT_TRUE(agent().doTurn(30.0));
    ASSERT_NE(nullptr, turn());
    agent().setViewAction(new vorn::View_Normal());
    EXPECT_NE(nullptr, viewAction());

    setSelf(SelfState());
    update();
    // The second setSelf hands out a new game time and clears the registered body command and the
    // opponents.
    EXPECT_NE(first, now());
    EXPECT_EQ(nullptr, bodyCommand());
    EXPECT_TRUE(world().opponentsFromBall().empty());
}

TEST_F(ActionTestFixtureTest, ServerParamsAndOptionsReachTheAgent)
{
    setServerParams("(kickable_margin 0.9)");
    setPlayerOption("version", "11");
    setSelf(SelfState());
    setBall(Vector2D(1.2, 0.0));  // beyond 1.085, within 1.285
    update();
    EXPECT_TRUE(world().self().isKickable());
    // The option set with setPlayerOption reaches the agent's config as version 11.
    EXPECT_EQ(11.0, agent().config().version());
}

TEST_F(ActionTestFixtureTest, BallSeenSomeCyclesAgoStaysWhereTheSceneSays)
{
    // With count 3, the ball is aged three cycles, yet its position, velocity and seen position
    // stay as the scene gives them. The relative count stays 0 in both cases.
    for (const int count : { 0, 3 }) {
        SCOPED_TRACE(count);
        setSelf(SelfState());
        BallState b;
        b.pos = Vector2D(4.0, 1.0);
        b.vel = Vector2D(0.5, -0.2);
        b.pos_count = count;
        b.vel_count = 1;
        setBall(b);
        EXPECT_EQ(count, world().ball().posCount());
        EXPECT_EQ(count, world().ball().seenPosCount());
        EXPECT_EQ(1, world().ball().velCount());
        EXPECT_EQ(0, world().ball().rposCount());
        EXPECT_DOUBLE_EQ(4.0, world().ball().pos().x);
        EXPECT_DOUBLE_EQ(1.0, world().ball().pos().y);
        EXPECT_DOUBLE_EQ(0.5, world().ball().vel().x);
        EXPECT_DOUBLE_EQ(-0.2, world().ball().vel().y);
        EXPECT_DOUBLE_EQ(4.0, world().ball().seenPos().x);
    }
}

}  // namespace
