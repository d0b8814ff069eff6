#include <vorn/common/soccer_agent.h>

#include <vorn/common/basic_client.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/param/param_map.h>
#include <vorn/util/version.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads one option and answers init with the test's choice.
class OptionAgent : public vorn::SoccerAgent {
public:
    bool result = true;
    std::string team_name = "default";
    // Records whether M_client was already set when initImpl ran, so the test can tell that init
    // binds the client first.
    bool client_bound_in_impl = false;

protected:
    bool initImpl(vorn::CmdLineParser& cmd_parser) override
    {
        client_bound_in_impl = (M_client != nullptr);
        vorn::ParamMap options("Test options");
        options.add()("team_name", "t", &team_name, "team name");
        cmd_parser.parse(options);
        return result;
    }
    bool handleStart() override { return true; }
    void handleMessage() override {}
    void handleTimeout(int, std::int64_t) override {}
    void handleExit() override {}
};

}  // namespace

TEST(SoccerAgent, InitPrintsTheBannerAndReadsTheCommandLine)
{
    // A fresh client and agent each pass keep the failing case from inheriting the successful
    // one's state.
    for (bool result : {true, false}) {
        vorn::BasicClient client;
        client.setServerAlive(true);
        OptionAgent agent;
        agent.result = result;
        const char* argv[] = {"vorn_player", "--team_name", "NORVEL_test", nullptr};

        testing::internal::CaptureStdout();
        EXPECT_EQ(agent.init(&client, 3, argv), result);
        // An exact match means init prints the banner and nothing else.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), vorn::copyright());

        EXPECT_TRUE(agent.client_bound_in_impl);
        EXPECT_EQ(agent.team_name, "NORVEL_test");
        // A failed init stops the client before it starts.
        EXPECT_EQ(client.isServerAlive(), result);
    }
}
