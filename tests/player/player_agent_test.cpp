#include <vorn/player/player_agent.h>

#include <vorn/player/see_state.h>

#include <gtest/gtest.h>

namespace {

// Stands in for the decision layer: the client hooks do nothing.
class TestAgent : public vorn::PlayerAgent {
protected:
    bool initImpl(vorn::CmdLineParser&) override { return false; }
    bool handleStart() override { return false; }
    void handleMessage() override {}
    void handleTimeout(int, int) override {}
    void handleExit() override {}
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
