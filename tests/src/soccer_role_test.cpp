/*
 * Checks that roles are created by their registered names, that unknown or empty names give no
 * role, and that an rcss::RegHolder can register another creator under a name only while it lives.
 * With the ball in the agent's kick range, a created role's execute() is checked for taking the
 * kick step, seen through a Neck_TurnToReceiver neck, unless a teammate is nearer the ball. The
 * keepaway taker kicks anyway. Roles accept execution in play-on and refuse it in a kick-in.
 */
#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/neck_turn_to_receiver.h>
#include <vorn/player/neck_action.h>
#include <src/soccer_role.h>

#include <src/role_center_back.h>
#include <src/role_goalie.h>
#include <src/role_keepaway_taker.h>
#include <src/role_sample.h>
#include <src/strategy.h>

#include "support/action_test_fixture.h"

#include <vorn/action/kick_table.h>

#include <gtest/gtest.h>

#include <string>

using vorn::Vector2D;
using vorn_test::PlayerState;
using vorn_test::SelfState;

namespace {

TEST(SoccerRoleRegistry, EveryRoleIsRegisteredByItsName)
{
    for (const char* name : { "Goalie", "CenterBack", "CenterForward", "DefensiveHalf",
                              "OffensiveHalf", "Sample", "SideBack", "SideForward", "SideHalf",
                              "KeepawayKeeper", "KeepawayTaker" }) {
        EXPECT_NE(nullptr, SoccerRole::create(name)) << name;
    }
    EXPECT_EQ(nullptr, SoccerRole::create("Libero"));
    EXPECT_EQ(nullptr, SoccerRole::create(""));
    // Beyond being non-null, the created objects must be of the registered classes.
    EXPECT_NE(nullptr, dynamic_cast<RoleCenterBack*>(SoccerRole::create("CenterBack").get()));
    EXPECT_NE(nullptr, dynamic_cast<RoleGoalie*>(SoccerRole::create("Goalie").get()));
}

TEST(SoccerRoleRegistry, AHolderShadowsTheNameUntilItIsDestroyed)
{
    {
        // Registering RoleSample's creator under RoleCenterBack::NAME shadows the real creator for
        // as long as the holder lives; leaving the block destroys it and the center back returns.
        const rcss::RegHolder holder
            = SoccerRole::creators().autoReg(&RoleSample::create, RoleCenterBack::NAME);
        EXPECT_NE(nullptr, dynamic_cast<RoleSample*>(SoccerRole::create("CenterBack").get()));
    }
    EXPECT_NE(nullptr, dynamic_cast<RoleCenterBack*>(SoccerRole::create("CenterBack").get()));
}

class SoccerRoleTest : public vorn_test::ActionTestFixture {
protected:
    // The kick step reads the process-wide planner, which has searched nothing here.
    void SetUp() override
    {
        vorn_test::ActionTestFixture::SetUp();
        vorn::KickTable::instance().createTables();
        // The chain holder is a process-wide instance, so clearing it keeps a chain left by an
        // earlier test out of this one.
        ActionChainHolder::instance().clear();
    }

    // The ball 0.5 m ahead of us; a teammate at mate_dist from the ball beyond it.
    void placeScene(double mate_dist)
    {
        SelfState self;
        setSelf(self);
        setBall(Vector2D(0.5, 0.0));
        PlayerState mate;
        mate.unum = 4;
        mate.pos = Vector2D(0.5 + mate_dist, 0.0);
        addTeammate(mate);
        update();
    }
};

TEST_F(SoccerRoleTest, TakesTheKickStepUnlessANearerTeammateCanKick)
{
    struct Case {
        const char* name;
        double mate_dist;
        bool kicks;
    };
    // The ball is 0.5 m from the agent. A teammate 0.3 m from the ball is nearer and takes the
    // kick, one at 0.5 m ties and the agent still kicks, and one at 3.0 m is out of reach.
    for (const Case& c : { Case{ "nearer teammate", 0.3, false },
                           Case{ "teammate as near", 0.5, true },
                           Case{ "teammate out of reach", 3.0, true } }) {
        placeScene(c.mate_dist);
        // Asserted first, so that a no-kick result can only come from the teammate rule.
        ASSERT_TRUE(world().self().isKickable()) << c.name;
        EXPECT_TRUE(SoccerRole::create("CenterBack")->execute(&agent())) << c.name;
        // The kick step hands the ball to the planner's chain, whose executor looks for the
        // receiver; the move step keeps the basic move's neck.
        EXPECT_EQ(c.kicks, dynamic_cast<Neck_TurnToReceiver*>(neckAction()) != nullptr)
            << c.name;
    }
}

TEST_F(SoccerRoleTest, KeepawayTakerClearsWhateverItsTeammatesDo)
{
    placeScene(0.3);
    ASSERT_TRUE(world().existKickableTeammate());
    // With the same nearer teammate that stops the center back, the keepaway taker still issues a
    // kick.
    EXPECT_TRUE(SoccerRole::create("KeepawayTaker")->execute(&agent()));
    EXPECT_NE(nullptr, kick());
}

TEST_F(SoccerRoleTest, RolesDecideInPlayOnOnly)
{
    SelfState self;
    setSelf(self);
    setBall(Vector2D(5.0, 0.0));
    update();
    const SoccerRole::Ptr role = SoccerRole::create("SideHalf");
    EXPECT_TRUE(role->acceptExecution(world()));
    setPlayMode("kick_in_l");
    EXPECT_FALSE(role->acceptExecution(world()));
}

}  // namespace
