#include <src/chain_action/tackle_generator.h>

#include "support/action_test_fixture.h"

#include <vorn/common/server_param.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

class TackleGeneratorTest : public vorn_test::ActionTestFixture {
protected:
    // The agent at pos facing body, the ball ahead of it at distance 1.5 (tackleable, not
    // kickable), optionally rolling.
    void placeScene(const Vector2D& pos, double body, const Vector2D& ball_vel = Vector2D(0, 0))
    {
        SelfState self;
        self.pos = pos;
        self.body = body;
        setSelf(self);
        setBall(pos + Vector2D::polar2vector(1.5, body), ball_vel);
    }

    const TackleGenerator::TackleResult& best()
    {
        return TackleGenerator::instance().bestResult(world());
    }
};

TEST_F(TackleGeneratorTest, FortyDirectionsWithPowerFallingTowardsTheBack)
{
    placeScene(Vector2D(0.0, 0.0), 30.0);
    update();
    best();
    const TackleGenerator::Container& list = TackleGenerator::instance().candidates();
    ASSERT_EQ(40u, list.size());

    // The ball is straight ahead, so the power rate is tackle_power_rate itself.
    const double rate = vorn::ServerParam::i().tacklePowerRate();
    struct Case {
        std::size_t index;
        double rel_dir;
        double power;
    };
    for (const Case& c : { Case{ 0, -180.0, 50.0 }, Case{ 10, -90.0, 75.0 },
                           Case{ 20, 0.0, 100.0 }, Case{ 39, 171.0, 52.5 } }) {
        const TackleGenerator::TackleResult& r = list[c.index];
        EXPECT_NEAR(vorn::AngleDeg(30.0 + c.rel_dir).degree(), r.tackle_angle_.degree(), 1e-6)
            << c.index;
        EXPECT_NEAR(c.power * rate, r.ball_speed_, 1e-6) << c.index;
        EXPECT_NEAR(r.tackle_angle_.degree(), r.ball_move_angle_.degree(), 1e-6) << c.index;
    }
}

TEST_F(TackleGeneratorTest, SpeedAboveTheMaximumIsCappedAlongItsDirection)
{
    placeScene(Vector2D(0.0, 0.0), 0.0, Vector2D(1.0, 0.0));
    update();
    best();
    const TackleGenerator::TackleResult& forward = TackleGenerator::instance().candidates()[20];
    EXPECT_NEAR(0.0, forward.tackle_angle_.degree(), 1e-9);
    EXPECT_DOUBLE_EQ(vorn::ServerParam::i().ballSpeedMax(), forward.ball_speed_);
    EXPECT_NEAR(0.0, forward.ball_move_angle_.degree(), 1e-9);
}

TEST_F(TackleGeneratorTest, NoCandidateWhenKickableOrOutsidePlay)
{
    struct Case {
        const char* name;
        double ball_dist;
        const char* mode;
    };
    for (const Case& c : { Case{ "kickable", 0.5, "play_on" },
                           Case{ "free kick", 1.5, "free_kick_l" },
                           Case{ "kick-in", 1.5, "kick_in_r" } }) {
        SelfState self;
        setSelf(self);
        setBall(Vector2D(c.ball_dist, 0.0));
        setPlayMode(c.mode);
        update();
        const TackleGenerator::TackleResult& r = best();
        EXPECT_TRUE(TackleGenerator::instance().candidates().empty()) << c.name;
        EXPECT_EQ(std::numeric_limits<double>::lowest(), r.score_) << c.name;
        EXPECT_EQ(0.0, r.tackle_angle_.degree()) << c.name;
        EXPECT_EQ(0.0, r.ball_vel_.r()) << c.name;
    }
}

TEST_F(TackleGeneratorTest, ShotScoreOnlyWithinTwentyMetresOfTheirGoal)
{
    // 11 m from the goal centre: straight ahead into the goal mouth at full speed.
    placeScene(Vector2D(40.0, 0.0), 0.0);
    update();
    const TackleGenerator::TackleResult& near = best();
    EXPECT_GT(near.score_, 100000.0);
    EXPECT_LT(std::fabs(near.tackle_angle_.degree()), 20.0);

    // 25 m from the goal centre: no aim gets the shot score.
    placeScene(Vector2D(26.0, 0.0), 0.0);
    update();
    best();
    for (const TackleGenerator::TackleResult& r : TackleGenerator::instance().candidates()) {
        EXPECT_LE(r.score_, 10000.0) << r.tackle_angle_.degree();
    }
}

TEST_F(TackleGeneratorTest, TacklesIntoOurGoalScoreInTheOwnGoalBandAndLoseToClearing)
{
    // Facing our goal from 11 m out: the forward tackle goes into our goal at full speed.
    placeScene(Vector2D(-40.0, 0.0), 180.0);
    update();
    const TackleGenerator::TackleResult& chosen = best();
    const TackleGenerator::TackleResult& into_goal = TackleGenerator::instance().candidates()[20];
    EXPECT_GT(into_goal.score_, -8648.0);
    EXPECT_LT(into_goal.score_, 0.0);
    EXPECT_GT(chosen.score_, 0.0);
    EXPECT_GT(chosen.ball_vel_.x, -1e-9) << chosen.tackle_angle_.degree();
}

TEST_F(TackleGeneratorTest, AnOpponentNearTheBallPathLowersThatDirection)
{
    // Alone, the ball rolled straight up the field scores a high opponent rate; with an
    // opponent standing on that path the same direction scores lower.
    placeScene(Vector2D(0.0, 0.0), 0.0);
    update();
    best();
    const double free_score = TackleGenerator::instance().candidates()[20].score_;

    placeScene(Vector2D(0.0, 0.0), 0.0);
    PlayerState opp;
    opp.unum = 9;
    opp.pos = Vector2D(8.0, 0.0);
    addOpponent(opp);
    update();
    best();
    const double blocked_score = TackleGenerator::instance().candidates()[20].score_;
    EXPECT_LT(blocked_score, free_score);
}

}  // namespace
