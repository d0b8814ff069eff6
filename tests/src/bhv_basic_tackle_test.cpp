#include <src/bhv_basic_tackle.h>
#include <src/bhv_danger_area_tackle.h>
#include <src/chain_action/tackle_generator.h>

#include "support/action_test_fixture.h"

#include <vorn/action/neck_turn_to_point.h>
#include <vorn/common/card.h>
#include <vorn/player/world_model.h>

#include <gtest/gtest.h>

#include <string>

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

class BasicTackleTest : public vorn_test::ActionTestFixture {
protected:
    // The agent at pos facing body; the ball at ball_dist ahead of its body; an opponent
    // holding the ball when opp_holds.
    void placeScene(const Vector2D& pos, double body, double ball_dist, bool opp_holds)
    {
        SelfState self;
        self.pos = pos;
        self.body = body;
        setSelf(self);
        const Vector2D ball = pos + Vector2D::polar2vector(ball_dist, body);
        setBall(ball);
        if (opp_holds) {
            PlayerState opp;
            opp.unum = 9;
            opp.pos = ball + Vector2D::polar2vector(0.6, body);
            addOpponent(opp);
        }
    }

    void setSelfCard(vorn::Card card)
    {
        const_cast<vorn::WorldModel&>(world()).setCard(world().ourSide(), world().self().unum(),
                                                       card);
    }
};

TEST_F(BasicTackleTest, FoulOptionRaisesTheProbabilityOutsideOurPenaltyAreaWithoutACard)
{
    // At 1.6 m straight ahead: tackle probability about 0.74, foul probability about 0.89.
    struct Case {
        const char* name;
        Vector2D pos;
        vorn::Card card;
        bool tackles;
    };
    for (const Case& c : {
             Case{ "midfield, no card", Vector2D(-20.0, 0.0), vorn::NO_CARD, true },
             Case{ "midfield, yellow card", Vector2D(-20.0, 0.0), vorn::YELLOW, false },
             Case{ "inside our penalty area", Vector2D(-46.0, 0.0), vorn::NO_CARD, false },
         }) {
        placeScene(c.pos, 0.0, 1.6, true);
        update();
        setSelfCard(c.card);
        ASSERT_LT(world().self().tackleProbability(), 0.8) << c.name;
        ASSERT_GT(world().self().foulProbability(), 0.8) << c.name;

        EXPECT_EQ(c.tackles, Bhv_BasicTackle(0.8, 80.0).execute(&agent())) << c.name;
        if (c.tackles) {
            ASSERT_NE(nullptr, tackle()) << c.name;
            EXPECT_TRUE(tackle()->tackleFoul()) << c.name;
        } else {
            EXPECT_EQ(nullptr, tackle()) << c.name;
        }
    }
}

TEST_F(BasicTackleTest, TacklesOnlyWhenNecessary)
{
    // Ball 1.2 m ahead, nobody else: we are first to it, so no tackle.
    placeScene(Vector2D(0.0, 0.0), 0.0, 1.2, false);
    update();
    EXPECT_FALSE(Bhv_BasicTackle(0.8, 80.0).execute(&agent()));
    EXPECT_EQ(nullptr, tackle());

    // The same ball held by an opponent: tackle; in midfield the foul (0.99) is likelier than
    // the plain tackle (0.95), so it fouls.
    placeScene(Vector2D(0.0, 0.0), 0.0, 1.2, true);
    update();
    EXPECT_TRUE(Bhv_BasicTackle(0.8, 80.0).execute(&agent()));
    ASSERT_NE(nullptr, tackle());
    EXPECT_TRUE(tackle()->tackleFoul());
    EXPECT_NE(nullptr, neckAction());
}

TEST_F(BasicTackleTest, GeneratorWithoutCandidatesTacklesInGlobalDirectionZero)
{
    // An opponent at the ball makes the tackle necessary, but the generator makes no
    // candidate while we can kick the ball, or outside play-on: the cleared result is used,
    // global direction 0, that is 60 degrees to the right of our body.
    struct Case {
        const char* name;
        const char* mode;
        double ball_dist;
    };
    for (const Case& c : { Case{ "ball at our feet", "play_on", 0.6 },
                           Case{ "their free kick", "free_kick_r", 1.2 } }) {
        SCOPED_TRACE(c.name);
        placeScene(Vector2D(0.0, 0.0), 60.0, c.ball_dist, true);
        setPlayMode(c.mode);
        update();
        ASSERT_TRUE(world().existKickableOpponent());
        ASSERT_GE(world().self().tackleProbability(), 0.8);

        EXPECT_TRUE(Bhv_BasicTackle(0.8, 80.0).execute(&agent()));
        ASSERT_TRUE(TackleGenerator::instance().candidates().empty());
        ASSERT_NE(nullptr, tackle());
        EXPECT_NEAR(-60.0, tackle()->tacklePowerOrDir(), 1e-6);
        EXPECT_NE(nullptr, dynamic_cast<vorn::Neck_TurnToPoint*>(neckAction()));
    }
}

TEST_F(BasicTackleTest, OldRuleTacklesAlongTheBodyByTheThreshold)
{
    struct Case {
        double body;
        bool tackles;
        double power;
    };
    for (const Case& c : { Case{ 70.0, true, 100.0 }, Case{ 110.0, true, -50.0 },
                           Case{ 90.0, false, 0.0 }, Case{ -170.0, true, -50.0 } }) {
        setPlayerOption("version", "11");
        placeScene(Vector2D(0.0, 0.0), c.body, 1.0, true);
        update();
        EXPECT_EQ(c.tackles, Bhv_BasicTackle(0.8, 80.0).execute(&agent())) << c.body;
        if (c.tackles) {
            ASSERT_NE(nullptr, tackle()) << c.body;
            EXPECT_DOUBLE_EQ(c.power, tackle()->tacklePowerOrDir()) << c.body;
        } else {
            EXPECT_EQ(nullptr, tackle()) << c.body;
        }
    }
}

TEST_F(BasicTackleTest, VersionTwelveRuleRefusesBackwardsAndRepeatsItsResultInTheCycle)
{
    setPlayerOption("version", "13");

    // Facing up the field with the ball held ahead: a forward direction exists.
    placeScene(Vector2D(0.0, 0.0), 0.0, 1.0, true);
    update();
    ASSERT_TRUE(Bhv_BasicTackle(0.8, 80.0).execute(&agent()));
    ASSERT_NE(nullptr, tackle());
    const double dir = tackle()->tacklePowerOrDir();
    EXPECT_LE(std::abs(dir), 90.0);

    // A second call in the same cycle repeats the stored tackle.
    EXPECT_TRUE(Bhv_BasicTackle(0.8, 80.0).execute(&agent()));
    ASSERT_NE(nullptr, tackle());
    EXPECT_DOUBLE_EQ(dir, tackle()->tacklePowerOrDir());
}

TEST_F(BasicTackleTest, VersionTwelveRuleAimsIntoTheGoalMouthNearTheirGoal)
{
    setPlayerOption("version", "13");
    // 12 m before their goal, facing 40 degrees up: a faster direction exists along the body,
    // but the one into the goal mouth wins by its bonus.
    placeScene(Vector2D(40.0, 0.0), 40.0, 1.0, true);
    update();
    ASSERT_TRUE(Bhv_BasicTackle(0.8, 80.0).execute(&agent()));
    ASSERT_NE(nullptr, tackle());
    const double global = vorn::AngleDeg(40.0 + tackle()->tacklePowerOrDir()).degree();
    EXPECT_LT(std::abs(global), 20.0);
}

class DangerAreaTackleTest : public BasicTackleTest {};

TEST_F(DangerAreaTackleTest, WideAndCentralDirections)
{
    struct Case {
        const char* version;
        Vector2D pos;
        double body;
        bool tackles;
        double value;
    };
    for (const Case& c : {
             // wide (|y| > 12.01): forwards unless facing inwards or backwards
             Case{ "14", Vector2D(-40.0, 15.0), 45.0, true, 0.0 },
             Case{ "14", Vector2D(-40.0, 15.0), -45.0, true, 180.0 },
             Case{ "14", Vector2D(-40.0, -15.0), 5.0, true, 0.0 },
             Case{ "14", Vector2D(-40.0, -15.0), 175.0, true, 180.0 },
             // central: forwards, backwards, or sideways by the ball's side
             Case{ "14", Vector2D(-40.0, 0.0), 30.0, true, 0.0 },
             Case{ "14", Vector2D(-40.0, 0.0), 150.0, true, 180.0 },
             Case{ "14", Vector2D(-40.0, 2.0), 90.0, true, 0.0 },
             Case{ "14", Vector2D(-40.0, -4.0), 90.0, true, 180.0 },
             // older protocol: a power along the body
             Case{ "11", Vector2D(-40.0, 15.0), -45.0, true, -50.0 },
             Case{ "11", Vector2D(-40.0, 0.0), 30.0, true, 100.0 },
         }) {
        setPlayerOption("version", c.version);
        placeScene(c.pos, c.body, 1.0, true);
        update();
        const std::string label = std::string(c.version) + " body " + std::to_string(c.body);
        ASSERT_TRUE(world().existKickableOpponent()) << label;
        EXPECT_EQ(c.tackles, Bhv_DangerAreaTackle(0.5).execute(&agent())) << label;
        ASSERT_NE(nullptr, tackle()) << label;
        EXPECT_DOUBLE_EQ(c.value, tackle()->tacklePowerOrDir()) << label;
        EXPECT_FALSE(tackle()->tackleFoul()) << label;
    }
}

TEST_F(DangerAreaTackleTest, NeedsAnOpponentAtTheBallAndEnoughProbability)
{
    placeScene(Vector2D(-40.0, 0.0), 0.0, 1.0, false);
    update();
    EXPECT_FALSE(Bhv_DangerAreaTackle(0.5).execute(&agent()));
    EXPECT_EQ(nullptr, tackle());

    placeScene(Vector2D(-40.0, 0.0), 0.0, 1.9, true);
    update();
    ASSERT_LT(world().self().tackleProbability(), 0.85);
    EXPECT_FALSE(Bhv_DangerAreaTackle(0.85).execute(&agent()));
    EXPECT_EQ(nullptr, tackle());
}

}  // namespace
