// Other players' reach cycles: the lower bound, the count and tackle allowances, the
// goalie's catchable area and the final estimate. Server defaults: kickable area 1.085, a
// default player covers 0.6, 1.44, 2.376, 3.35, 4.34, 5.34, ... m in 1, 2, 3, ... full dashes
// (k - 2/3 (1 - 0.4^k)).

#include <vorn/player/player_intercept.h>

#include <vorn/common/player_type.h>
#include <vorn/common/server_param.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/player_object.h>

#include "player/intercept_scene.h"
#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::LEFT;
using vorn::PlayerIntercept;
using vorn::PlayerObject;
using vorn::RIGHT;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn_test::InterceptScene;

using PlayerInterceptTest = vorn_test::ServerParamFixture;

const vorn::PlayerType&
default_type()
{
    static const vorn::PlayerType s_type;
    return s_type;
}

// The ball at rest at ball_pos for n cycles.
std::vector<Vector2D>
resting_ball(const Vector2D& ball_pos, const std::size_t n)
{
    return std::vector<Vector2D>(n, ball_pos);
}

// A player facing the ball at the origin from (x, 0), seen count cycles ago.
PlayerObject&
add_aged(InterceptScene& sc, const vorn::SideID side, const double x, const int count)
{
    PlayerObject& p = sc.addPlayer(side, 5, Vector2D(x, 0.0), x > 0.0 ? 180.0 : 0.0);
    for (int i = 0; i < count; ++i) {
        p.update();
    }
    return p;
}

TEST_F(PlayerInterceptTest, CountAllowanceDiffersForTeammatesAndOpponents)
{
    // 5 m out, 3.915 m to run: five dashes. An opponent seen 2 cycles ago gets one cycle
    // off (ball seen now: min(0 + 1, 6)); a teammate gets none (min(0, 1)).
    InterceptScene sc;
    sc.setSelf(Vector2D(-30.0, 20.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    const std::vector<Vector2D> cache = resting_ball(Vector2D(0.0, 0.0), 6);
    const PlayerIntercept predictor(LEFT, sc.ball, cache);

    EXPECT_EQ(5, predictor.predict(add_aged(sc, RIGHT, 5.0, 0), default_type(), 1000));
    EXPECT_EQ(4, predictor.predict(add_aged(sc, RIGHT, 5.0, 2), default_type(), 1000));
    EXPECT_EQ(5, predictor.predict(add_aged(sc, LEFT, 5.0, 2), default_type(), 1000));
}

TEST_F(PlayerInterceptTest, TacklingPlayerNeedsMoreCycles)
{
    // tackle_cycles 10, tackle count 3: 10 - 3 - 2 = 5 more cycles
    InterceptScene sc;
    sc.setSelf(Vector2D(-30.0, 20.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    const std::vector<Vector2D> cache = resting_ball(Vector2D(0.0, 0.0), 31);
    const PlayerIntercept predictor(LEFT, sc.ball, cache);

    vorn::FullstateSensor::PlayerT rec;
    rec.side_ = LEFT;
    rec.unum_ = 4;
    rec.pos_.assign(5.0, 0.0);
    rec.body_ = 180.0;
    rec.tackle_ = true;
    PlayerObject tackling;
    tackling.updateByFullstate(rec, sc.self.pos(), sc.ball.pos());
    tackling.setPlayerType(0);
    rec.tackle_ = false;
    PlayerObject standing;
    standing.updateByFullstate(rec, sc.self.pos(), sc.ball.pos());
    standing.setPlayerType(0);
    for (int i = 0; i < 3; ++i) {
        tackling.update();
        standing.update();
    }
    ASSERT_TRUE(tackling.isTackling());
    ASSERT_EQ(3, tackling.tackleCount());

    EXPECT_EQ(5, predictor.predict(standing, default_type(), 1000));
    EXPECT_EQ(10, predictor.predict(tackling, default_type(), 1000));
}

TEST_F(PlayerInterceptTest, GoalieCatchesInEitherPenaltyArea)
{
    const double catchable = ServerParam::i().catchableArea();
    ASSERT_GT(catchable, 2.0);
    struct Case {
        const char* name;
        Vector2D ball;
        bool goalie;
        int cycle;
    };
    // 2 m from the ball: within the catchable area at once; with the kickable area 0.915 m
    // to run, two dashes
    const Case cases[] = {
        {"our penalty area", Vector2D(-47.0, 5.0), true, 0},
        {"their penalty area", Vector2D(47.0, -5.0), true, 0},
        {"outside both", Vector2D(-30.0, 5.0), true, 2},
        {"beside the area", Vector2D(-47.0, 21.0), true, 2},
        {"no goalie", Vector2D(47.0, -5.0), false, 2},
    };
    for (const Case& c : cases) {
        InterceptScene sc;
        sc.setSelf(Vector2D(0.0, 0.0), 0.0);
        sc.setBall(c.ball, Vector2D(0.0, 0.0));
        const std::vector<Vector2D> cache = resting_ball(c.ball, 6);
        const PlayerIntercept predictor(LEFT, sc.ball, cache);
        PlayerObject& p = sc.addPlayer(LEFT, 1, c.ball + Vector2D(2.0, 0.0), 180.0, c.goalie);
        EXPECT_EQ(c.cycle, predictor.predict(p, default_type(), 1000)) << c.name;
    }
}

TEST_F(PlayerInterceptTest, LowerBoundFollowsTheBallDirectionOfEachCall)
{
    // A goalie 6 m from the ball in our penalty area, facing it, runs 6 m less the catchable
    // area. Across the ball's line of travel the lower bound of 6 m at full speed starts the
    // search later than that run; along it the bound is 0. One predictor, the ball's velocity
    // changed between the calls: each answer is a fresh predictor's.
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    const Vector2D ball_pos(-47.0, 5.0);
    const std::vector<Vector2D> cache = resting_ball(ball_pos, 30);
    sc.setBall(ball_pos, Vector2D(0.0, 1.0));
    const PlayerIntercept predictor(LEFT, sc.ball, cache);
    PlayerObject& goalie = sc.addPlayer(LEFT, 1, ball_pos + Vector2D(0.0, 6.0), -90.0, true);

    const int along = predictor.predict(goalie, default_type(), 1000);
    EXPECT_EQ(along, PlayerIntercept(LEFT, sc.ball, cache).predict(goalie, default_type(), 1000));

    sc.setBall(ball_pos, Vector2D(1.0, 0.0));
    const int across = predictor.predict(goalie, default_type(), 1000);
    EXPECT_EQ(across, PlayerIntercept(LEFT, sc.ball, cache).predict(goalie, default_type(), 1000));
    EXPECT_GT(across, along);

    sc.setBall(ball_pos, Vector2D(0.0, -0.5));
    EXPECT_EQ(along, predictor.predict(goalie, default_type(), 1000));
}

TEST_F(PlayerInterceptTest, FinalEstimate)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, -40.0), 0.0);
    sc.setBall(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
    const std::vector<Vector2D> cache = resting_ball(Vector2D(0.0, 0.0), 6);
    const PlayerIntercept predictor(LEFT, sc.ball, cache);

    // max_cycle below the lower bound (3): the final estimate, 3 dashes but not below the
    // 6 cached positions
    PlayerObject& near = sc.addPlayer(LEFT, 2, Vector2D(0.0, 3.0), -90.0);
    EXPECT_EQ(6, predictor.predict(near, default_type(), 2));

    // 20 m out: a teammate runs 18.915 m (20 dashes); an opponent 60 m from the agent runs
    // 1.8 m less (18 dashes)
    PlayerObject& mate = sc.addPlayer(LEFT, 3, Vector2D(0.0, 20.0), -90.0);
    PlayerObject& opp = sc.addPlayer(RIGHT, 3, Vector2D(0.0, 20.0), -90.0);
    EXPECT_EQ(20, predictor.predict(mate, default_type(), 1000));
    EXPECT_EQ(18, predictor.predict(opp, default_type(), 1000));
}

TEST_F(PlayerInterceptTest, OnlyCycleZeroWithOneCachedPosition)
{
    InterceptScene sc;
    sc.setSelf(Vector2D(0.0, 0.0), 0.0);
    sc.setBall(Vector2D(0.5, 0.0), Vector2D(0.0, 0.0));
    const std::vector<Vector2D> one = resting_ball(Vector2D(0.5, 0.0), 1);
    const PlayerIntercept predictor(RIGHT, sc.ball, one);
    // within the kickable area now
    EXPECT_EQ(0, predictor.predict(sc.addPlayer(LEFT, 2, Vector2D(1.2, 0.0), 180.0),
                                   default_type(), 1000));
    // otherwise at least one cycle (the final estimate)
    EXPECT_EQ(1, predictor.predict(sc.addPlayer(LEFT, 3, Vector2D(1.9, 0.0), 180.0),
                                   default_type(), 1000));

    const std::vector<Vector2D> none;
    const PlayerIntercept empty(RIGHT, sc.ball, none);
    EXPECT_EQ(1000, empty.predict(sc.addPlayer(LEFT, 4, Vector2D(3.0, 0.0), 180.0),
                                  default_type(), 1000));
}

}  // namespace
