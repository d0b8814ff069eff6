#ifndef VORN_TESTS_SUPPORT_TEST_PLAYER_AGENT_H
#define VORN_TESTS_SUPPORT_TEST_PLAYER_AGENT_H

// A player agent for the tests: its decision registers nothing and only records when it ran;
// the client hooks are public so that a test can drive the agent step by step.

#include <vorn/common/game_time.h>
#include <vorn/player/player_agent.h>

#include <vector>

namespace vorn_test {

class TestPlayerAgent : public vorn::PlayerAgent {
public:
    using vorn::PlayerAgent::handleExit;
    using vorn::PlayerAgent::handleMessage;
    using vorn::PlayerAgent::handleStart;
    using vorn::PlayerAgent::handleTimeout;

    std::vector<vorn::GameTime> decisions;  //!< the world model's time at each decision
    int server_params = 0;                  //!< calls of each parameter hook
    int player_params = 0;
    int player_types = 0;

protected:
    void actionImpl() override { decisions.push_back(world().time()); }
    void handleServerParam() override { ++server_params; }
    void handlePlayerParam() override { ++player_params; }
    void handlePlayerType() override { ++player_types; }
};

}  // namespace vorn_test

#endif
