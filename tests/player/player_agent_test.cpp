#include <vorn/player/player_agent.h>

#include <vorn/player/see_state.h>

#include <gtest/gtest.h>

namespace {

// Stands in for the decision layer: decides nothing.
class TestAgent : public vorn::PlayerAgent {
protected:
    void actionImpl() override {}
};

TEST(PlayerAgentTest, ConstructionBindsTheEffectorAndLeavesTheFullstateModelInvalid)
{
    const TestAgent agent;
    EXPECT_EQ(&agent, agent.effector().agent());
    EXPECT_TRUE(agent.world().isValid());
    EXPECT_FALSE(agent.fullstateWorld().isValid());
    EXPECT_EQ("NORVEL_base", agent.config().teamName());
    EXPECT_EQ(100, agent.seeState().cyclesTillNextSee());
}

}  // namespace
