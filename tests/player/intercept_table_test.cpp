// The intercept table on hand-built fields: the ball cache, the agent's reach in worked
// scenarios, the ranking of teammates and opponents, heard reports and the once-per-time rule.
//
// Server defaults throughout: ball decay 0.94, a default player type with kickable area
// 1.085, top speed 1.0 (dash accel 0.6, decay 0.4), dashes straight ahead only, stamina
// 4000 with the recovery threshold at 1200.

#include <vorn/player/intercept_table.h>

#include <vorn/common/server_param.h>
#include <vorn/player/intercept_info.h>

#include "player/intercept_scene.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

using vorn::InterceptInfo;
using vorn::LEFT;
using vorn::RIGHT;
using vorn::Vector2D;
using vorn_test::InterceptScene;

// Ball position after n cycles of free roll from x0 with speed v along x.
double
ball_x(const double x0, const double v, const int n)
{
    return x0 + v * (1.0 - std::pow(0.94, n)) / 0.06;
}

using InterceptTableTest = vorn_test::ServerParamFixture;

// --- ball cache ------------------------------------------------------------------------------

TEST_F(InterceptTableTest, BallCacheLengths)
{
    struct Case {
        const char* name;
        Vector2D ball_pos;
        Vector2D ball_vel;
        std::size_t size;
    };
    const Case cases[] = {
        // at rest: the current position plus five, all equal
        {"rest", Vector2D(20.0, 10.0), Vector2D(0.0, 0.0), 6},
        // y: 37, 39.0 (not beyond), 40.88 (beyond 39.0, kept): stops before 5 steps
        {"touch line", Vector2D(0.0, 37.0), Vector2D(0.0, 2.0), 3},
        // slow: speed 0.94^n x 0.02 drops below 0.01 at n = 12
        {"slow", Vector2D(0.0, 0.0), Vector2D(0.02, 0.0), 13},
        // never stops within 30 cycles: 31 positions
        {"long roll", Vector2D(-30.0, 0.0), Vector2D(1.0, 0.0), 31},
    };
    for (const Case& c : cases) {
        InterceptScene sc;
        sc.setSelf(Vector2D(-40.0, -20.0), 0.0);
        sc.setBall(c.ball_pos, c.ball_vel);
        sc.run();
        const auto& cache = sc.table.ballPosCache();
        ASSERT_EQ(c.size, cache.size()) << c.name;
        EXPECT_NEAR(c.ball_pos.x, cache.front().x, 1e-12) << c.name;
        EXPECT_NEAR(c.ball_pos.y, cache.front().y, 1e-12) << c.name;
    }
}

TEST_F(InterceptTableTest, BallCacheKeepsTheCrossingPositionAndUsesKeepawayBounds)
{
    setServerParam("(server_param (keepaway 1)(keepaway_length 20)(keepaway_width 20))");
    InterceptScene sc;
    sc.setSelf(Vector2D(-9.0, -9.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(3.0, 0.0));
    sc.run();
    // x: 3, 5.82, 8.4708, 10.9626 (beyond 10, kept)
    const auto& cache = sc.table.ballPosCache();
    ASSERT_EQ(5u, cache.size());
    EXPECT_NEAR(ball_x(0.0, 3.0, 4), cache.back().x, 1e-9);
    EXPECT_GT(cache.back().x, 10.0);
}

// --- the agent -------------------------------------------------------------------------------

TEST_F(InterceptTableTest, BallRollingStraightAtTheAgent)
{
    // Ball 10 m ahead, coming at 1 m/cycle. Full dashes carry the agent 0.6, 1.44, 2.376,
    // 3.35, 4.34, 5.336 m; at cycle 5 it is 1.22 m short of the ball (not within 0.935), at
    // cycle 6 it has run past the ball (4.83 m out), so it meets it there on its way.
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(10.0, 0.0), Vector2D(-1.0, 0.0));
    sc.run();

    EXPECT_EQ(6, sc.table.selfReachCycle());
    EXPECT_EQ(1000, sc.table.selfExhaustReachCycle());
    ASSERT_FALSE(sc.table.selfCache().empty());
    const InterceptInfo& best = sc.table.selfCache().front();
    EXPECT_EQ(InterceptInfo::NORMAL, best.mode());
    EXPECT_EQ(0, best.turnCycle());
    EXPECT_EQ(6, best.dashCycle());
    EXPECT_DOUBLE_EQ(100.0, best.dashPower());
    // the point of the run nearest the ball: the ball itself
    EXPECT_NEAR(ball_x(10.0, -1.0, 6), best.selfPos().x, 1e-9);
    EXPECT_NEAR(0.0, best.selfPos().y, 1e-9);
    EXPECT_NEAR(0.0, best.ballDist(), 1e-9);
    // six dashes of 100, each cycle recovering 45
    EXPECT_NEAR(4000.0 - 6 * 55.0, best.stamina(), 1e-9);
    // cycles 6 to 15 all succeed: ten long-step candidates, no final one
    EXPECT_EQ(10u, sc.table.selfCache().size());
    EXPECT_EQ(15, sc.table.selfCache().back().reachCycle());
}

TEST_F(InterceptTableTest, BallPassingAtADistance)
{
    // Ball rolls along y = 5 from x = -10 at 1.5 m/cycle; the agent at the origin faces +y.
    // Cycle 6: the ball is 5.48 m away, one turn and five dashes leave 1.14 m (> 0.86).
    // Cycle 7: the ball (-1.212, 5) is 5.14 m away at 103.6 degrees (13.6 off the body, above
    // the 12.5 margin): one turn, then the sixth dash (5.336 m) runs past it.
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 90.0);
    sc.setBall(Vector2D(-10.0, 5.0), Vector2D(1.5, 0.0));
    sc.run();

    EXPECT_EQ(7, sc.table.selfReachCycle());
    const InterceptInfo& best = sc.table.selfCache().front();
    EXPECT_EQ(1, best.turnCycle());
    EXPECT_EQ(6, best.dashCycle());
    EXPECT_NEAR(ball_x(-10.0, 1.5, 7), best.selfPos().x, 1e-9);
    EXPECT_NEAR(5.0, best.selfPos().y, 1e-9);
}

TEST_F(InterceptTableTest, BallBehindTheAgentIsChasedWithBackDashes)
{
    // Ball at rest 2 m behind. One dash reaches 0.6 m either way: no one-step way. Cycle 2
    // forward needs a turn and leaves one dash (0.6 m); backwards needs no turn: two dashes
    // of -100 move the agent 0.6 and 0.84 m, to 0.56 m from the ball.
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(-2.0, 0.0), Vector2D(0.0, 0.0));
    sc.run();

    EXPECT_EQ(2, sc.table.selfReachCycle());
    const InterceptInfo& best = sc.table.selfCache().front();
    EXPECT_EQ(0, best.turnCycle());
    EXPECT_EQ(2, best.dashCycle());
    EXPECT_DOUBLE_EQ(-100.0, best.dashPower());
    EXPECT_NEAR(-1.44, best.selfPos().x, 1e-9);
    EXPECT_NEAR(0.56, best.ballDist(), 1e-9);
    // a backward dash costs twice its power
    EXPECT_NEAR(4000.0 - 2 * (200.0 - 45.0), best.stamina(), 1e-9);
}

TEST_F(InterceptTableTest, BallTooFastToReachGivesTheFinalRun)
{
    // Ball 14 m away rolling off at 2.5 m/cycle; within 30 cycles it is always more than
    // cycle + 1.085 m away. It stops at (51.58, 10), 52.54 m away, 11 degrees off the body
    // (within the 12.5 margin): no turn, 53 dashes (49.33 m in the 50-entry table, then
    // ceil(2.12 / 1.0) = 3 more).
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(10.0, 10.0), Vector2D(2.5, 0.0));
    sc.run();

    ASSERT_EQ(1u, sc.table.selfCache().size());
    const InterceptInfo& only = sc.table.selfCache().front();
    EXPECT_EQ(0, only.turnCycle());
    EXPECT_EQ(53, only.dashCycle());
    EXPECT_EQ(53, sc.table.selfReachCycle());
    EXPECT_NEAR(ball_x(10.0, 2.5, 100), only.selfPos().x, 1e-9);
    EXPECT_DOUBLE_EQ(0.0, only.ballDist());
}

TEST_F(InterceptTableTest, AgentOutOfStaminaRunsOnWhatItRecovers)
{
    // Stamina at the recovery threshold (1200), saving recovery: the first dash has no
    // power. Each waiting cycle at the threshold lowers recovery (by 0.002) and effort (by
    // 0.005) and brings back about 45 stamina, which the next dash spends: accelerations
    // 0, 0.268, 0.266, 0.264, 0.262, 0.261, 0.259, 0.257 carry the agent 2.776 m in eight
    // cycles, 0.717 m from the ball (x 3.493), within the 0.86 m buffer; at cycle 7 it is
    // still 1.79 m short. Every way costs recovery: EXHAUST only.
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0, 1200.0);
    sc.setBall(Vector2D(10.0, 0.0), Vector2D(-1.0, 0.0));
    sc.run();

    EXPECT_EQ(1000, sc.table.selfReachCycle());
    EXPECT_EQ(8, sc.table.selfExhaustReachCycle());
    const InterceptInfo& best = sc.table.selfCache().front();
    EXPECT_EQ(InterceptInfo::EXHAUST, best.mode());
    EXPECT_EQ(8, best.reachCycle());
    EXPECT_DOUBLE_EQ(0.0, best.dashPower());
    EXPECT_NEAR(2.776, best.selfPos().x, 1e-3);
    EXPECT_NEAR(0.717, best.ballDist(), 1e-3);
    for (const InterceptInfo& info : sc.table.selfCache()) {
        EXPECT_EQ(InterceptInfo::EXHAUST, info.mode()) << info.reachCycle();
    }
}

TEST_F(InterceptTableTest, KickableBall)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(0.5, 0.0), Vector2D(0.5, 0.0));
    ASSERT_TRUE(sc.self.isKickable());
    // an opponent 2 m from the ball is still predicted against the one position
    sc.addPlayer(RIGHT, 3, Vector2D(2.5, 0.0), 180.0);
    sc.run();

    EXPECT_EQ(0, sc.table.selfReachCycle());
    EXPECT_EQ(1000, sc.table.selfExhaustReachCycle());
    EXPECT_EQ(1u, sc.table.ballPosCache().size());
    EXPECT_TRUE(sc.table.selfCache().empty());
    // only cycle 0 is examined; then the final estimate: 2 - 1.085 m, 2 dashes
    EXPECT_EQ(2, sc.table.opponentReachCycle());
    EXPECT_EQ(3, sc.table.fastestOpponent()->unum());
}

TEST_F(InterceptTableTest, NothingIsPredictedWhenTheStateDoesNotAllowIt)
{
    struct Case {
        const char* name;
        vorn::GameMode::Type mode;
        bool lose_self;
        bool lose_ball;
    };
    const Case cases[] = {
        {"before kick-off", vorn::GameMode::BeforeKickOff, false, false},
        {"time over", vorn::GameMode::TimeOver, false, false},
        {"self position lost", vorn::GameMode::PlayOn, true, false},
        {"ball position lost", vorn::GameMode::PlayOn, false, true},
    };
    for (const Case& c : cases) {
        InterceptScene sc;
        sc.setSelf(Vector2D(0.0, 0.0), 0.0);
        sc.setBall(Vector2D(3.0, 0.0), Vector2D(0.0, 0.0));
        sc.addPlayer(LEFT, 2, Vector2D(4.0, 0.0), 180.0);
        sc.addPlayer(RIGHT, 5, Vector2D(5.0, 0.0), 180.0);
        sc.game_mode = c.mode;
        if (c.lose_self) {
            vorn::SelfObject::set_count_thr(0, 10, 5);  // position count 0 is no longer valid
        }
        if (c.lose_ball) {
            vorn::BallObject::set_count_thr(0, 5, 10);
        }
        sc.run();
        vorn::SelfObject::set_count_thr(20, 10, 5);
        vorn::BallObject::set_count_thr(10, 5, 10);

        EXPECT_EQ(1000, sc.table.selfReachCycle()) << c.name;
        EXPECT_EQ(1000, sc.table.teammateReachCycle()) << c.name;
        EXPECT_EQ(1000, sc.table.opponentReachCycle()) << c.name;
        EXPECT_EQ(nullptr, sc.table.fastestTeammate()) << c.name;
        EXPECT_EQ(nullptr, sc.table.fastestOpponent()) << c.name;
        EXPECT_TRUE(sc.table.ballPosCache().empty()) << c.name;
        EXPECT_TRUE(sc.table.selfCache().empty()) << c.name;
    }
}

// --- teammates and opponents ------------------------------------------------------------------

// Ball at rest at the origin, the agent far away. A player facing the ball from 5 m needs
// 5 - 1.085 = 3.915 m: five dashes (4.34 m), so it reaches the ball at cycle 5; from 4 m
// four dashes (3.35 m > 2.915 m), cycle 4; from 7 m, 5.915 m: seven dashes, cycle 7.
TEST_F(InterceptTableTest, OpponentsRankedByReachCycleTiesKeepTheEarlier)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(-30.0, 20.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    sc.addPlayer(RIGHT, 4, Vector2D(5.0, 0.0), 180.0);
    sc.addPlayer(RIGHT, 9, Vector2D(-5.0, 0.0), 0.0);
    sc.addPlayer(RIGHT, 11, Vector2D(0.0, 7.0), -90.0);
    sc.run();

    ASSERT_NE(nullptr, sc.table.fastestOpponent());
    ASSERT_NE(nullptr, sc.table.secondOpponent());
    EXPECT_EQ(4, sc.table.fastestOpponent()->unum());
    EXPECT_EQ(9, sc.table.secondOpponent()->unum());
    EXPECT_EQ(5, sc.table.opponentReachCycle());
    EXPECT_EQ(5, sc.table.secondOpponentReachCycle());

    // the same field with the list in the other order
    InterceptScene rev;
    rev.setSelf(Vector2D(-30.0, 20.0), 0.0);
    rev.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    rev.addPlayer(RIGHT, 9, Vector2D(-5.0, 0.0), 0.0);
    rev.addPlayer(RIGHT, 4, Vector2D(5.0, 0.0), 180.0);
    rev.run();
    EXPECT_EQ(9, rev.table.fastestOpponent()->unum());
    EXPECT_EQ(4, rev.table.secondOpponent()->unum());
}

TEST_F(InterceptTableTest, TeammatesRankedAndTheGoalieKeptApart)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(-30.0, 20.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    sc.addPlayer(LEFT, 1, Vector2D(3.0, 0.0), 180.0, true);  // goalie, the nearest
    sc.addPlayer(LEFT, 8, Vector2D(0.0, 5.0), -90.0);
    sc.addPlayer(LEFT, 6, Vector2D(-4.0, 0.0), 0.0);
    sc.addPlayer(LEFT, 2, Vector2D(7.0, 0.0), 180.0);
    sc.run();

    // goalie: 3 - 1.085 = 1.915 m, three dashes (2.376 m)
    EXPECT_EQ(3, sc.table.goalieReachCycle());
    EXPECT_EQ(6, sc.table.fastestTeammate()->unum());
    EXPECT_EQ(4, sc.table.teammateReachCycle());
    EXPECT_EQ(8, sc.table.secondTeammate()->unum());
    EXPECT_EQ(5, sc.table.secondTeammateReachCycle());
}

TEST_F(InterceptTableTest, PlayersSeenTooLongAgoOrOfUnknownTypeAreSkipped)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(-30.0, 20.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    vorn::PlayerObject& old_teammate = sc.addPlayer(LEFT, 2, Vector2D(2.0, 0.0), 180.0);
    sc.addPlayer(LEFT, 3, Vector2D(5.0, 0.0), 180.0);
    vorn::PlayerObject& old_opponent = sc.addPlayer(RIGHT, 4, Vector2D(-2.0, 0.0), 0.0);
    vorn::PlayerObject& unknown_type = sc.addPlayer(RIGHT, 6, Vector2D(0.0, 2.0), -90.0);
    sc.addPlayer(RIGHT, 5, Vector2D(-5.0, 0.0), 0.0);
    for (int i = 0; i < 10; ++i) {
        old_teammate.update();  // count 10: above 9
    }
    for (int i = 0; i < 15; ++i) {
        old_opponent.update();  // count 15
    }
    unknown_type.setPlayerType(99);

    vorn_test::StreamCapture capture(std::cerr);
    sc.run();

    EXPECT_EQ(3, sc.table.fastestTeammate()->unum());
    EXPECT_EQ(nullptr, sc.table.secondTeammate());
    EXPECT_EQ(5, sc.table.fastestOpponent()->unum());
    EXPECT_EQ(nullptr, sc.table.secondOpponent());
    EXPECT_NE(std::string::npos,
              capture.text().find("[10, 0] intercept_table.cpp:"))
        << capture.text();
    EXPECT_NE(std::string::npos,
              capture.text().find("  Failed to get opponent player type. unum = 6"))
        << capture.text();
}

TEST_F(InterceptTableTest, KickableOpponentTakesTheFirstRecentlySeenOne)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(-30.0, 20.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    vorn::PlayerObject& stale = sc.addPlayer(RIGHT, 4, Vector2D(0.5, 0.0), 180.0);
    sc.addPlayer(RIGHT, 9, Vector2D(0.8, 0.0), 180.0);
    stale.update();
    stale.update();  // count 2: more than the ball's count + 1
    sc.exist_kickable_opponent = true;
    sc.run();

    EXPECT_EQ(0, sc.table.opponentReachCycle());
    EXPECT_EQ(9, sc.table.fastestOpponent()->unum());
    EXPECT_EQ(nullptr, sc.table.secondOpponent());
    EXPECT_EQ(1000, sc.table.secondOpponentReachCycle());

    // every candidate stale: reach 0 and nobody named
    InterceptScene none;
    none.setSelf(Vector2D(-30.0, 20.0), 0.0);
    none.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    vorn::PlayerObject& ghost = none.addPlayer(RIGHT, 4, Vector2D(0.5, 0.0), 180.0);
    ghost.setGhost();
    none.exist_kickable_opponent = true;
    none.run();
    EXPECT_EQ(0, none.table.opponentReachCycle());
    EXPECT_EQ(nullptr, none.table.fastestOpponent());
}

// --- heard reports and the once-per-time rule ------------------------------------------------

TEST_F(InterceptTableTest, HeardReportsImproveOnlyTheFastest)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(-30.0, 20.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    sc.addPlayer(LEFT, 6, Vector2D(-4.0, 0.0), 0.0);    // 4 cycles
    sc.addPlayer(LEFT, 10, Vector2D(20.0, 0.0), 180.0);  // far away
    vorn::PlayerObject& opp = sc.addPlayer(RIGHT, 4, Vector2D(5.0, 0.0), 180.0);  // 5 cycles
    sc.addPlayer(RIGHT, 8, Vector2D(25.0, 0.0), 180.0);
    sc.run();
    ASSERT_EQ(6, sc.table.fastestTeammate()->unum());
    ASSERT_EQ(4, sc.table.fastestOpponent()->unum());
    const int second_teammate = sc.table.secondTeammateReachCycle();

    sc.table.hearTeammate(10, 4);  // not faster
    EXPECT_EQ(6, sc.table.fastestTeammate()->unum());
    sc.table.hearTeammate(10, 3);
    EXPECT_EQ(10, sc.table.fastestTeammate()->unum());
    EXPECT_EQ(3, sc.table.teammateReachCycle());
    EXPECT_EQ(second_teammate, sc.table.secondTeammateReachCycle());
    sc.table.hearTeammate(11, 1);  // nobody of that number
    EXPECT_EQ(10, sc.table.fastestTeammate()->unum());

    sc.table.hearOpponent(4, 2);  // about the fastest, seen this cycle
    EXPECT_EQ(5, sc.table.opponentReachCycle());
    sc.table.hearOpponent(8, 5);  // not faster
    EXPECT_EQ(4, sc.table.fastestOpponent()->unum());
    sc.table.hearOpponent(8, 2);
    EXPECT_EQ(8, sc.table.fastestOpponent()->unum());
    EXPECT_EQ(2, sc.table.opponentReachCycle());

    // a second update in the same game time keeps what was heard
    opp.update();
    sc.run();
    EXPECT_EQ(10, sc.table.fastestTeammate()->unum());
    EXPECT_EQ(8, sc.table.fastestOpponent()->unum());
}

TEST_F(InterceptTableTest, ComputedOncePerGameTime)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(10.0, 0.0), Vector2D(-1.0, 0.0));
    sc.run();
    ASSERT_EQ(6, sc.table.selfReachCycle());

    // the ball moves away, but the game time is the same: nothing changes
    sc.setBall(Vector2D(-2.0, 0.0), Vector2D(0.0, 0.0));
    sc.run();
    EXPECT_EQ(6, sc.table.selfReachCycle());
    EXPECT_EQ(vorn::GameTime(10, 0), sc.table.updateTime());

    // a new stopped count is a new game time
    sc.now = vorn::GameTime(10, 1);
    sc.run();
    EXPECT_EQ(2, sc.table.selfReachCycle());
    EXPECT_EQ(vorn::GameTime(10, 1), sc.table.updateTime());
}

TEST_F(InterceptTableTest, TheWorldModelsOwnTableStartsEmpty)
{
    InterceptScene sc;
    const vorn::InterceptTable& table = sc.world.interceptTable();
    EXPECT_EQ(1000, table.selfReachCycle());
    EXPECT_EQ(1000, table.goalieReachCycle());
    EXPECT_EQ(nullptr, table.fastestOpponent());
    EXPECT_TRUE(table.selfCache().empty());
    EXPECT_EQ(vorn::GameTime(0, 0), table.updateTime());
}

TEST_F(InterceptTableTest, UpdateFromAFreshWorldModelPredictsNothing)
{
    // a world model before kick-off at time (-1, 0): a new time, but nothing to predict
    vorn::WorldModel world;
    vorn::InterceptTable table(world);
    table.update();
    EXPECT_EQ(world.time(), table.updateTime());
    EXPECT_EQ(1000, table.selfReachCycle());
    EXPECT_EQ(nullptr, table.fastestTeammate());
    EXPECT_TRUE(table.ballPosCache().empty());
    // the heard reports find nobody in its empty lists
    table.hearTeammate(3, 1);
    table.hearOpponent(3, 1);
    EXPECT_EQ(nullptr, table.fastestTeammate());
    EXPECT_EQ(nullptr, table.fastestOpponent());
}

TEST_F(InterceptTableTest, UpdateReadsAFieldLaidOutInTheWorldModel)
{
    // Ball at rest at the origin; players seen without a face stand with body 0 (facing +x).
    // Opponent 4 from (-5, 0): five dashes. Opponent 9 at (0, -5) must turn first: beyond the
    // six cached positions, 1 + 5 cycles. Teammate 6 from (-4, 0): four; teammate 8 from
    // (-7, 0): 5.915 m, seven dashes.
    using vorn::WorldModelTestAccess;
    const vorn::GameTime now(10, 0);
    vorn::WorldModel wm;
    ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", LEFT, 7, false));
    vorn::GameMode play_on;
    play_on.update("play_on", now);
    wm.updateGameMode(play_on, now);
    WorldModelTestAccess::placeSelf(wm, Vector2D(-30.0, 20.0), now);
    WorldModelTestAccess::placeBall(wm, Vector2D(0.0, 0.0));
    WorldModelTestAccess::addPlayer(wm, RIGHT, 4, Vector2D(-5.0, 0.0), 0).setPlayerType(0);
    WorldModelTestAccess::addPlayer(wm, RIGHT, 9, Vector2D(0.0, -5.0), 0).setPlayerType(0);
    WorldModelTestAccess::addPlayer(wm, LEFT, 6, Vector2D(-4.0, 0.0), 0).setPlayerType(0);
    WorldModelTestAccess::addPlayer(wm, LEFT, 8, Vector2D(-7.0, 0.0), 0).setPlayerType(0);
    WorldModelTestAccess::buildViews(wm);

    vorn::InterceptTable table(wm);
    table.update();
    EXPECT_EQ(now, table.updateTime());
    EXPECT_EQ(6u, table.ballPosCache().size());
    ASSERT_NE(nullptr, table.fastestOpponent());
    ASSERT_NE(nullptr, table.secondOpponent());
    EXPECT_EQ(4, table.fastestOpponent()->unum());
    EXPECT_EQ(5, table.opponentReachCycle());
    EXPECT_EQ(9, table.secondOpponent()->unum());
    EXPECT_EQ(6, table.secondOpponentReachCycle());
    ASSERT_NE(nullptr, table.fastestTeammate());
    EXPECT_EQ(6, table.fastestTeammate()->unum());
    EXPECT_EQ(4, table.teammateReachCycle());
    EXPECT_EQ(7, table.secondTeammateReachCycle());
    EXPECT_FALSE(table.selfCache().empty());

    // a heard report searches the world's teammates
    table.hearTeammate(8, 2);
    EXPECT_EQ(8, table.fastestTeammate()->unum());
}

}  // namespace
