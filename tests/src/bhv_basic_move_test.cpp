#include <src/bhv_basic_move.h>
#include <src/bhv_basic_offensive_kick.h>
#include <src/neck_offensive_intercept_neck.h>
#include <src/strategy.h>

#include "src/strategy_test_access.h"
#include "support/action_test_fixture.h"
#include "support/stream_capture.h"
#include "support/world_model_access.h"

#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_pass.h>
#include <vorn/action/kick_table.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/server_param.h>
#include <vorn/player/intercept_table.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

class BasicMoveTest : public vorn_test::ActionTestFixture {
protected:
    void SetUp() override
    {
        ActionTestFixture::SetUp();
        // Home positions are set by hand: no formation, whichever test read one before.
        StrategyTestAccess::formations(Strategy::i()).fill(nullptr);
    }

    Vector2D home() const { return Strategy::i().getPosition(world().self().unum()); }

    void placeSelf(const Vector2D& pos, double body)
    {
        SelfState self;
        self.pos = pos;
        self.body = body;
        setSelf(self);
    }

    bool neckIsTurnToBallOrScan() const
    {
        return dynamic_cast<vorn::Neck_TurnToBallOrScan*>(neckAction()) != nullptr;
    }

private:
    // Some tests update the process-wide strategy (situation, positions).
    StrategyTestAccess::Scoped M_keep_strategy;
};

TEST_F(BasicMoveTest, InterceptsWhenFirstToTheBallElseWalksHome)
{
    // Ball 2 m away, nobody else: ours within three cycles.
    placeSelf(Vector2D(0.0, 0.0), 0.0);
    setBall(Vector2D(2.0, 0.0));
    update();
    EXPECT_TRUE(Bhv_BasicMove().execute(&agent()));
    EXPECT_NE(nullptr, bodyCommand());
    EXPECT_NE(nullptr, dynamic_cast<Neck_OffensiveInterceptNeck*>(neckAction()));

    // Ball 10 m away with a teammate next to it: the teammate goes, we walk home.
    placeSelf(home() + Vector2D(-15.0, 0.0), 0.0);
    setBall(home() + Vector2D(-5.0, 0.0));
    PlayerState mate;
    mate.unum = 4;
    mate.pos = home() + Vector2D(-3.5, 0.0);
    addTeammate(mate);
    update();
    ASSERT_GT(world().interceptTable().selfReachCycle(), 3);
    ASSERT_FALSE(world().existKickableTeammate());
    EXPECT_TRUE(Bhv_BasicMove().execute(&agent()));
    ASSERT_NE(nullptr, dash());
    EXPECT_TRUE(neckIsTurnToBallOrScan());
}

TEST_F(BasicMoveTest, HomeToleranceGrowsWithTheBallDistance)
{
    // 1.5 m from home facing it; a teammate holds the ball so that nobody chases it.
    struct Case {
        double ball_dist;
        bool walks;  //!< dash towards home; otherwise it turns to the ball
    };
    for (const Case& c : { Case{ 5.0, true }, Case{ 30.0, false } }) {
        const Vector2D self_pos = home() + Vector2D(-1.5, 0.0);
        placeSelf(self_pos, 0.0);
        const Vector2D ball = self_pos + Vector2D(0.0, c.ball_dist);
        setBall(ball);
        PlayerState mate;
        mate.unum = 4;
        mate.pos = ball + Vector2D(0.5, 0.0);
        addTeammate(mate);
        update();
        ASSERT_TRUE(world().existKickableTeammate()) << c.ball_dist;
        EXPECT_TRUE(Bhv_BasicMove().execute(&agent())) << c.ball_dist;
        if (c.walks) {
            EXPECT_NE(nullptr, dash()) << c.ball_dist;
        } else {
            EXPECT_NE(nullptr, turn()) << c.ball_dist;
        }
    }
}

TEST_F(BasicMoveTest, TacklesFirstWhenAnOpponentHoldsTheBall)
{
    placeSelf(Vector2D(0.0, 0.0), 0.0);
    setBall(Vector2D(1.2, 0.0));
    PlayerState opp;
    opp.unum = 9;
    opp.pos = Vector2D(1.8, 0.0);
    addOpponent(opp);
    update();
    EXPECT_TRUE(Bhv_BasicMove().execute(&agent()));
    EXPECT_NE(nullptr, tackle());
}

// An opponent keeps the ball 4 m behind us, out of our three-cycle reach, with nobody of ours
// nearer. However long the ball stays in that spot, the basic move does not go for it: the
// opponent gets there first, so we keep walking home.
TEST_F(BasicMoveTest, DoesNotChaseABallAnOpponentKeepsInOneSpot)
{
    const long drop = vorn::ServerParam::i().dropBallTime();
    ASSERT_GT(drop, 0);
    const Vector2D ball(-23.0, 1.0);
    const auto scene = [&]() {
        placeSelf(ball + Vector2D(4.0, 0.0), 90.0);
        setBall(ball);
        PlayerState holder;
        holder.unum = 11;
        holder.pos = ball + Vector2D(-0.6, 0.0);
        addOpponent(holder);
        update();
        StrategyTestAccess::positions(Strategy::instance())[world().self().unum() - 1]
            = Vector2D(-19.0, 15.0);
        // without formations the update only reports that there is none
        vorn_test::StreamCapture capture(std::cerr);
        Strategy::instance().update(world());
    };
    for (long n = 0; n <= drop; ++n) {
        SCOPED_TRACE(n);
        scene();
        ASSERT_TRUE(world().existKickableOpponent());
        ASSERT_GT(world().interceptTable().selfReachCycle(), 3);
        ASSERT_TRUE(Bhv_BasicMove().execute(&agent()));
        const std::string move = bodyText();
        ASSERT_NE(nullptr, dash()) << move;  // towards home, the body already faces it
        ASSERT_NE(nullptr, dynamic_cast<vorn::Neck_TurnToBall*>(neckAction()));

        scene();
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(&agent());
        ASSERT_NE(move, bodyText());
    }
}

class BasicOffensiveKickTest : public BasicMoveTest {
protected:
    void SetUp() override
    {
        BasicMoveTest::SetUp();
        vorn::KickTable::instance().createTables();  // the pass kick plans with it
    }

    // We hold the ball at pos with a teammate at mate_rel from us, an opponent at opp_pos,
    // and two far defenders that put the offside line at x 45.
    void placeScene(const Vector2D& pos, const Vector2D* opp_pos, const Vector2D& mate_rel)
    {
        placeSelf(pos, 0.0);
        setBall(pos + Vector2D(0.5, 0.0));
        PlayerState mate;
        mate.unum = 9;
        mate.pos = pos + mate_rel;
        addTeammate(mate);
        if (opp_pos) {
            PlayerState opp;
            opp.unum = 5;
            opp.pos = *opp_pos;
            addOpponent(opp);
        }
        for (const double y : { -33.5, 33.5 }) {
            PlayerState deep;
            deep.unum = (y < 0.0 ? 2 : 3);
            deep.pos = Vector2D(45.0, y);
            deep.body = 180.0;
            addOpponent(deep);
        }
        update();
        vorn::WorldModelTestAccess::dirCount(const_cast<vorn::WorldModel&>(world())).fill(0);
    }
};

TEST_F(BasicOffensiveKickTest, PassesOnlyWhenPressedFromTheFront)
{
    struct Case {
        const char* name;
        Vector2D pos;
        bool has_opp;
        Vector2D opp_rel;
    };
    for (const Case& c : {
             Case{ "no opponent near", Vector2D(0.0, 0.0), true, Vector2D(2.0, 5.0) },
             Case{ "opponent level with us", Vector2D(0.0, 0.0), true, Vector2D(1.0, 1.5) },
             Case{ "opponent behind", Vector2D(0.0, 0.0), true, Vector2D(-1.5, 1.0) },
             Case{ "beyond x 32", Vector2D(33.0, 0.0), true, Vector2D(2.0, 1.0) },
             Case{ "no opponent at all", Vector2D(0.0, 0.0), false, Vector2D() },
         }) {
        const Vector2D opp = c.pos + c.opp_rel;
        placeScene(c.pos, c.has_opp ? &opp : nullptr, Vector2D(12.0, -8.0));
        EXPECT_FALSE(Bhv_BasicOffensiveKick().execute(&agent())) << c.name;
        EXPECT_EQ(nullptr, kick()) << c.name;
    }
}

TEST_F(BasicOffensiveKickTest, PressedFromTheFrontPassesToAFreeTeammate)
{
    const Vector2D opp(2.0, 1.0);
    placeScene(Vector2D(0.0, 0.0), &opp, Vector2D(12.0, -8.0));
    Vector2D target;
    ASSERT_TRUE(vorn::Body_Pass::get_best_pass(world(), &target, nullptr, nullptr));
    EXPECT_TRUE(Bhv_BasicOffensiveKick().execute(&agent()));
    EXPECT_NE(nullptr, kick());
}

TEST_F(BasicOffensiveKickTest, NoPassBackwards)
{
    const Vector2D opp(2.0, 1.0);
    placeScene(Vector2D(0.0, 0.0), &opp, Vector2D(-12.0, -8.0));
    EXPECT_FALSE(Bhv_BasicOffensiveKick().execute(&agent()));
    EXPECT_EQ(nullptr, kick());
}

}  // namespace
