// The agent's own candidates: the missing ball cache, the one-step tests, the final run and
// save-recovery rule, the goalie's backward chase, and a sweep with side dashes for sorted,
// finite results. Server defaults unless a test sets others.

#include <vorn/player/self_intercept_v13.h>

#include <vorn/common/server_param.h>
#include <vorn/player/intercept_info.h>

#include "player/intercept_scene.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

using vorn::InterceptInfo;
using vorn::SelfInterceptV13;
using vorn::Vector2D;
using vorn_test::InterceptScene;

using SelfInterceptTest = vorn_test::ServerParamFixture;

// The ball's free roll from the scene's ball, n + 1 positions.
std::vector<Vector2D>
roll(const InterceptScene& sc, const int n)
{
    std::vector<Vector2D> cache;
    for (int i = 0; i <= n; ++i) {
        cache.push_back(sc.ball.inertiaPoint(i));
    }
    return cache;
}

std::vector<InterceptInfo>
predict(const InterceptScene& sc, const std::vector<Vector2D>& cache, const int max_cycle)
{
    const SelfInterceptV13 predictor(sc.self, sc.ball, vorn::LEFT, sc.last_kicker_side, sc.now,
                                     cache);
    std::vector<InterceptInfo> list;
    predictor.predict(max_cycle, list);
    return list;
}

const InterceptInfo*
find_reach(const std::vector<InterceptInfo>& list, const int turn, const int dash)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const InterceptInfo& i) {
        return i.turnCycle() == turn && i.dashCycle() == dash;
    });
    return it == list.end() ? nullptr : &*it;
}

TEST_F(SelfInterceptTest, TooShortBallCacheLeavesTheListAlone)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(5.0, 0.0), Vector2D(0.0, 0.0));
    const std::vector<Vector2D> one(1, Vector2D(5.0, 0.0));
    const SelfInterceptV13 predictor(sc.self, sc.ball, vorn::LEFT, vorn::NEUTRAL, sc.now, one);

    // two entries out of order: not sorted, nothing added
    std::vector<InterceptInfo> list;
    list.emplace_back(InterceptInfo::NORMAL, 0, 9, 100.0, 0.0, Vector2D(), 0.0, 0.0);
    list.emplace_back(InterceptInfo::NORMAL, 0, 3, 100.0, 0.0, Vector2D(), 0.0, 0.0);
    vorn_test::StreamCapture capture(std::cerr);
    predictor.predict(30, list);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(9, list[0].reachCycle());
    EXPECT_EQ("7 [10, 0] no ball position cache.\n", capture.text());
}

TEST_F(SelfInterceptTest, NoDashNeedsAStoppableBallUnlessItTouchesTheBody)
{
    struct Case {
        const char* name;
        Vector2D ball;
        Vector2D vel;
        bool reached_by_drift;
    };
    const Case cases[] = {
        // next cycle 0.2 m away: touches the body, accepted however fast
        {"touching", Vector2D(-2.0, 0.0), Vector2D(2.2, 0.0), true},
        // next cycle 0.7 m ahead: kick rate 0.02396 x 100 = 2.40 stops 1.1 x 0.94 x 2.068
        {"stoppable", Vector2D(-1.5, 0.0), Vector2D(2.2, 0.0), true},
        // ... but not 1.1 x 0.94 x 2.444 = 2.53
        {"too fast", Vector2D(-1.9, 0.0), Vector2D(2.6, 0.0), false},
    };
    for (const Case& c : cases) {
        InterceptScene sc;
        sc.setSelf(Vector2D(0.0, 0.0), 0.0);
        sc.setBall(c.ball, c.vel);
        const std::vector<InterceptInfo> list = predict(sc, roll(sc, 30), 30);
        const InterceptInfo* drift = find_reach(list, 1, 0);
        EXPECT_EQ(c.reached_by_drift, drift != nullptr) << c.name;
        if (drift) {
            EXPECT_EQ(drift, &list.front()) << c.name;
            EXPECT_DOUBLE_EQ(0.0, drift->dashPower()) << c.name;
        }
    }
}

TEST_F(SelfInterceptTest, FinalRunIsAddedWhenSavingRecoveryAndNeverBeforeTheHorizon)
{
    // Ball at rest 5 m ahead, horizon 6. Five full dashes (4.34 m) end 0.66 m from it: a
    // short-step candidate at cycle 5. The long step does not start (first cycle 6). The
    // final run needs 5 dashes but is pushed to the horizon: 0 turns + 6 dashes.
    InterceptScene saving;
    saving.setSelf(Vector2D(0.0, 0.0), 0.0, 4000.0, -1.0);
    saving.setBall(Vector2D(5.0, 0.0), Vector2D(0.0, 0.0));
    const std::vector<InterceptInfo> with_final = predict(saving, roll(saving, 5), 6);
    ASSERT_EQ(2u, with_final.size());
    EXPECT_EQ(5, with_final[0].reachCycle());
    EXPECT_NEAR(0.65984, with_final[0].ballDist(), 1e-5);
    EXPECT_EQ(6, with_final[1].reachCycle());
    EXPECT_EQ(0, with_final[1].turnCycle());
    EXPECT_DOUBLE_EQ(0.0, with_final[1].ballDist());
    EXPECT_NEAR(5.0, with_final[1].selfPos().x, 1e-9);

    // capacity used up: no recovery to save, so no final run once something was found
    InterceptScene spent;
    spent.setSelf(Vector2D(0.0, 0.0), 0.0, 4000.0, 0.0);
    spent.setBall(Vector2D(5.0, 0.0), Vector2D(0.0, 0.0));
    const std::vector<InterceptInfo> without = predict(spent, roll(spent, 5), 6);
    ASSERT_EQ(1u, without.size());
    EXPECT_EQ(5, without[0].reachCycle());
}

TEST_F(SelfInterceptTest, GoalieChasesBackwardsNearOurGoalOthersTurn)
{
    // Ball at rest 5 m behind, at (-51, 0); the first long-step cycle is 6. A field player
    // must turn (171 degrees a turn, leaving 9 within the 12.5 margin) and run at 171
    // degrees: five dashes (4.34 m) end 0.985 m from the ball (beyond 0.86), six (5.34 m)
    // run past it, so its first long-step way is 1 turn + 6 dashes. A goalie whose ball
    // was last touched by the opponents chases backwards without turning: six dashes of
    // -100 run past the ball at cycle 6.
    for (const bool goalie : {false, true}) {
        InterceptScene sc;
        sc.last_kicker_side = vorn::RIGHT;
        sc.setSelf(Vector2D(-46.0, 0.0), 0.0, 4000.0, -1.0, Vector2D(0.0, 0.0), goalie);
        sc.setBall(Vector2D(-51.0, 0.0), Vector2D(0.0, 0.0));
        const std::vector<InterceptInfo> list = predict(sc, roll(sc, 5), 30);
        const auto first_long = std::find_if(list.begin(), list.end(), [](const InterceptInfo& i) {
            return i.reachCycle() >= 6;
        });
        ASSERT_NE(list.end(), first_long) << goalie;
        if (goalie) {
            EXPECT_EQ(6, first_long->reachCycle());
            EXPECT_EQ(0, first_long->turnCycle());
            EXPECT_DOUBLE_EQ(-100.0, first_long->dashPower());
        } else {
            EXPECT_EQ(7, first_long->reachCycle());
            EXPECT_EQ(1, first_long->turnCycle());
            EXPECT_DOUBLE_EQ(100.0, first_long->dashPower());
        }
    }
}

TEST_F(SelfInterceptTest, BackwardChaseKeepsToTheServersDashPowerRange)
{
    // The scene above under narrower backward ranges. Without backward power (the server's
    // min_dash_power 0 today) the goalie turns and runs forwards: one turn and five dashes
    // bring the ball within its catchable area at cycle 6. With half of it no backward dash
    // is planned below -50.
    for (const double min_power : { 0.0, -50.0 }) {
        SCOPED_TRACE(min_power);
        setServerParam("(server_param (min_dash_power " + std::to_string(min_power) + "))");
        InterceptScene sc;
        sc.last_kicker_side = vorn::RIGHT;
        sc.setSelf(Vector2D(-46.0, 0.0), 0.0, 4000.0, -1.0, Vector2D(0.0, 0.0), true);
        sc.setBall(Vector2D(-51.0, 0.0), Vector2D(0.0, 0.0));
        const std::vector<InterceptInfo> list = predict(sc, roll(sc, 5), 30);
        ASSERT_FALSE(list.empty());
        bool backwards = false;
        for (const InterceptInfo& i : list) {
            EXPECT_GE(i.dashPower(), min_power) << i.reachCycle();
            EXPECT_LE(i.dashPower(), 100.0) << i.reachCycle();
            backwards = backwards || i.dashPower() < 0.0;
        }
        if (min_power == 0.0) {
            EXPECT_FALSE(backwards);
            const auto first_long = std::find_if(
                list.begin(), list.end(), [](const InterceptInfo& i) { return i.reachCycle() >= 6; });
            ASSERT_NE(list.end(), first_long);
            EXPECT_EQ(6, first_long->reachCycle());
            EXPECT_EQ(1, first_long->turnCycle());
            EXPECT_DOUBLE_EQ(100.0, first_long->dashPower());
        }
    }
}

TEST_F(SelfInterceptTest, GoalieCatchesByDriftOnlyAfterTheOpponentsTouch)
{
    // Ball at rest 1.8 m ahead inside our penalty area: within the catchable area less
    // 0.15, but not within the kickable area (0.935) nor one dash (0.6 m) of it.
    ASSERT_GT(vorn::ServerParam::i().catchableArea() - 0.15, 1.8);
    for (const vorn::SideID kicker : {vorn::RIGHT, vorn::LEFT}) {
        InterceptScene sc;
        sc.last_kicker_side = kicker;
        sc.setSelf(Vector2D(-45.0, 0.0), 0.0, 4000.0, -1.0, Vector2D(0.0, 0.0), true);
        sc.setBall(Vector2D(-43.2, 0.0), Vector2D(0.0, 0.0));
        const std::vector<InterceptInfo> list = predict(sc, roll(sc, 5), 30);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(kicker == vorn::RIGHT, find_reach(list, 1, 0) != nullptr) << kicker;
        EXPECT_EQ(kicker == vorn::RIGHT ? 1 : 2, list.front().reachCycle()) << kicker;
    }
}

TEST_F(SelfInterceptTest, OneDashRetriedAtFullPowerCostsRecovery)
{
    // Stamina 1201: nothing above the threshold + 1, both one-dash powers are 0 and fail.
    // The retry at 100 moves the agent 0.6 m, 0.9 m from the ball at rest 1.5 m ahead
    // (within 1.01 of the forward point). Stamina 1201 - 100 then drops below 1200 and the
    // recovery falls: EXHAUST. Later ways that spend only what recovers keep NORMAL.
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0, 1201.0);
    sc.setBall(Vector2D(1.5, 0.0), Vector2D(0.0, 0.0));
    sc.run();

    EXPECT_EQ(1, sc.table.selfExhaustReachCycle());
    EXPECT_GT(sc.table.selfReachCycle(), 1);
    EXPECT_LT(sc.table.selfReachCycle(), 1000);
    const InterceptInfo& best = sc.table.selfCache().front();
    EXPECT_EQ(InterceptInfo::EXHAUST, best.mode());
    EXPECT_EQ(0, best.turnCycle());
    EXPECT_EQ(1, best.dashCycle());
    EXPECT_DOUBLE_EQ(100.0, best.dashPower());
    EXPECT_NEAR(0.6, best.selfPos().x, 1e-9);
    EXPECT_NEAR(0.9, best.ballDist(), 1e-9);
}

TEST_F(SelfInterceptTest, SweepWithSideDashesGivesSortedFiniteCandidates)
{
    setServerParam("(server_param (max_dash_angle 180)(min_dash_angle -180)(dash_angle_step 45)"
                   "(side_dash_rate 0.4)(back_dash_rate 0.6))");
    int with_side_dash = 0;
    for (int bx = -6; bx <= 6; bx += 2) {
        for (int by = -6; by <= 6; by += 3) {
            for (const double speed : {0.0, 0.8, 2.0}) {
                InterceptScene sc;
                sc.setSelf(Vector2D(0.0, 0.0), 30.0, 3000.0, -1.0, Vector2D(0.3, 0.1));
                sc.setBall(Vector2D(bx, by), Vector2D::polar2vector(speed, 120.0));
                const std::vector<InterceptInfo> list = predict(sc, roll(sc, 30), 30);
                ASSERT_FALSE(list.empty());
                EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), InterceptInfo::Cmp()));
                for (const InterceptInfo& i : list) {
                    EXPECT_TRUE(i.isValid());
                    EXPECT_GE(i.reachCycle(), 1);
                    EXPECT_TRUE(std::isfinite(i.selfPos().x) && std::isfinite(i.selfPos().y));
                    EXPECT_TRUE(std::isfinite(i.dashPower()) && std::isfinite(i.stamina()));
                    EXPECT_LE(std::fabs(i.dashPower()), 100.0);
                    if (i.turnCycle() == 0 && i.dashAngle().abs() > 1.0) {
                        ++with_side_dash;
                    }
                }
            }
        }
    }
    EXPECT_GT(with_side_dash, 0);
}

TEST_F(SelfInterceptTest, NoTurningAtAllNeverEndsInAnEndlessLoop)
{
    // maxmoment 0: no turn ever changes the body; a ball to the side is never reached by
    // turning, only by a way without turns
    setServerParam("(server_param (maxmoment 0))");
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(0.0, 8.0), Vector2D(0.0, 0.0));
    const std::vector<InterceptInfo> list = predict(sc, roll(sc, 5), 30);
    ASSERT_FALSE(list.empty());
    for (const InterceptInfo& i : list) {
        EXPECT_TRUE(i.turnCycle() == 0 || i.turnCycle() == SelfInterceptV13::MAX_TURN_COUNT)
            << i.turnCycle();
    }
}

}  // namespace
