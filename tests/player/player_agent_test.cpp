/*
 * Drives a player agent end to end against a fake server on the loopback interface, covering
 * option parsing, the init handshake, how each message reaches its handler, the game clock,
 * compression, timeouts and exit signals. Most tests use the PlayerAgentServerTest fixture, whose
 * guards put back the process-wide parameters and logger, and follow one order of calls:
 * init_agent reads the options, handleStart connects and sends the init, and pump lets the agent
 * read every waiting datagram through handleMessage. Tests that need the client's own run loop
 * start it on a second thread with LoopThread, which ends a loop that hangs by recording an exit
 * signal. StreamCapture collects what is printed to standard output and standard error, so the
 * tests can search for the agent's exact lines. Table-driven tests build a fresh FakeServer,
 * client and agent for each case, so no case depends on another case's socket or state.
 */
#include <vorn/player/player_agent.h>

#include <vorn/common/basic_client.h>
#include <vorn/param/param_map.h>
#include <vorn/player/player_config.h>
#include <vorn/player/audio_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/common/player_param.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/see_state.h>
#include <vorn/player/visual_sensor.h>
#include <vorn/util/game_mode.h>

#include "support/ends_with.h"
#include "support/fake_server.h"
#include "support/line_count.h"
#include "support/scoped_debug_log.h"
#include "support/scoped_params.h"
#include "support/stream_capture.h"
#include "support/temp_file.h"
#include "support/test_player_agent.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using vorn::GameTime;
using vorn_test::FakeServer;
using vorn_test::StreamCapture;
using vorn_test::TestPlayerAgent;

// A default-built agent needs neither options nor a server. Its effector already points back at
// it, and the ordinary world model is valid. The fullstate world model stays invalid until a
// fullstate message is parsed, as FullstateAndHearMessagesReachTheirSensors shows, and the default
// config and see state give the values checked here.
TEST(PlayerAgentTest, ConstructionBindsTheEffectorAndLeavesTheFullstateModelInvalid)
{
    const TestPlayerAgent agent;
    EXPECT_EQ(&agent, agent.effector().agent());
    EXPECT_TRUE(agent.world().isValid());
    EXPECT_FALSE(agent.fullstateWorld().isValid());
    EXPECT_EQ("NORVEL_base", agent.config().teamName());
    EXPECT_EQ(100, agent.seeState().cyclesTillNextSee());
}

// Reads the options as the program does: argv[0] then the given arguments.
bool init_agent(TestPlayerAgent& agent, vorn::BasicClient& client,
                const std::vector<std::string>& args)
{
    // The pointers borrow from args, which outlives the init call below, so they stay valid for as
    // long as init reads them.
    std::vector<const char*> argv{"player"};
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    // Whatever init prints on standard output stays out of the test log. The capture ends when
    // this function returns.
    StreamCapture out(std::cout);
    // False means the options were refused, as with --help or an unsupported --version in
    // VersionsAndOfflineNumbers.
    return agent.init(&client, static_cast<int>(argv.size()), argv.data());
}

// The server sets the process-wide parameters, types and see mode: the guard puts them back
// before the agent is built and after it is gone.
class PlayerAgentServerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration. The agent and client therefore go
    // first, and these guards restore the parameters and logger only once nothing can still write
    // to them.
    vorn_test::ScopedParams M_params;
    vorn_test::ScopedDebugLog M_idle_log;  // an agent started with --debug opens the logger
    // Declared before the client and agent, so the server's socket is still open while they shut
    // down.
    FakeServer M_server;
    vorn::BasicClient M_client;
    TestPlayerAgent M_agent;

    // A failed bind stops the test here, before any later send fails for a less obvious reason.
    void SetUp() override { ASSERT_TRUE(M_server.ok()); }

    // Extra options are appended after host and port; serverArgs({"--server_wait_seconds", "1"})
    // gives six strings.
    std::vector<std::string> serverArgs(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args{"--host", "127.0.0.1", "--port",
                                      std::to_string(M_server.port())};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Options read, connected, init sent and taken by the server; returns the init text.
    std::string start(const std::vector<std::string>& more = {})
    {
        // ADD_FAILURE is used instead of ASSERT because gtest's ASSERT macros only work in
        // functions returning void. The empty result then makes the callers'
        // ASSERT_FALSE(start().empty()) stop the test.
        if (!init_agent(M_agent, M_client, serverArgs(more))) {
            ADD_FAILURE() << "options refused";
            return std::string();
        }
        StreamCapture out(std::cout);
        if (!M_agent.handleStart()) {
            ADD_FAILURE() << "start failed";
            return std::string();
        }
        // Callers treat an empty text as meaning no init arrived.
        return M_server.waitInit();
    }

    // Lets the agent read everything that waits.
    void pump()
    {
        // Loopback delivery is done when sendto returns; a short pause covers a busy host.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // One call reads everything queued. Two datagrams sent before a pump are therefore handled
        // in a single read, which the "parser used several steps" check depends on.
        M_agent.handleMessage();
    }

    // Started, identified as number 1 on the left and given the parameters (normal mode).
    void identify(const std::string& mode = "before_kick_off", bool synch = false,
                  const std::vector<std::string>& more = {})
    {
        ASSERT_FALSE(start(more).empty());
        StreamCapture err(std::cerr);
        // Uniform number 1 on the left side; the tests read our and their cards and types from
        // this side.
        ASSERT_TRUE(M_server.replyInit(1, 'l', mode));
        // synch decides whether the parameters turn on synchronous mode, which
        // SynchronousModeDecidesOnlyOnThink checks through ServerParam.
        ASSERT_TRUE(M_server.sendParameters(synch));
        pump();
        // A refused reply is reported on standard error, so the captured text explains this
        // failure.
        ASSERT_TRUE(M_client.isServerAlive()) << err.text();
        // Gathers what the agent has sent so far, the init and any settings, so later received()
        // counts start from there.
        M_server.collect();
    }
};

TEST_F(PlayerAgentServerTest, InitTextsFollowTheOptions)
{
    struct Case {
        std::vector<std::string> args;
        std::string init;
    };
    // Reconnect 0 gives a plain init, so only a positive number turns the init into a reconnect
    // request.
    const Case cases[] = {
        {{}, "(init NORVEL_base (version 14))"},
        {{"--goalie"}, "(init NORVEL_base (version 14) (goalie))"},
        {{"--version", "8", "--team_name", "TEAM"}, "(init TEAM (version 8))"},
        {{"--reconnect", "3"}, "(reconnect NORVEL_base 3)"},
        {{"--reconnect", "0"}, "(init NORVEL_base (version 14))"},
    };
    // Each case needs its own server and agent because an agent sends its init once per start.
    for (const Case& c : cases) {
        FakeServer server;
        ASSERT_TRUE(server.ok());
        vorn::BasicClient client;
        TestPlayerAgent agent;
        std::vector<std::string> args{"--host", "127.0.0.1", "--port",
                                      std::to_string(server.port())};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_TRUE(init_agent(agent, client, args)) << c.init;
        StreamCapture out(std::cout);
        ASSERT_TRUE(agent.handleStart());
        EXPECT_EQ(c.init, server.waitInit()) << c.init;
    }
}

TEST_F(PlayerAgentServerTest, OneSettingsMessageFollowsTheInitReply)
{
    struct Case {
        std::vector<std::string> args;
        std::string settings;  // empty: nothing is sent
    };
    // Every setting the options ask for travels in one datagram, in this order: synch_see, the two
    // ear requests, clang, compression. Hearing opponents while the clang range is 0 to 0 leaves
    // nothing to send, and compression 0 sends no compression request.
    const Case cases[] = {
        {{}, "(ear (off opp))(clang (ver 7 8))"},
        {{"--synch_see", "true", "--use_communication", "false", "--compression", "9"},
         "(synch_see)(ear (off opp))(ear (off our))(clang (ver 7 8))(compression 9)"},
        {{"--hear_opponent_audio", "true", "--clang_min", "0", "--clang_max", "0"}, ""},
        {{"--compression", "0"}, "(ear (off opp))(clang (ver 7 8))"},
    };
    for (const Case& c : cases) {
        FakeServer server;
        ASSERT_TRUE(server.ok());
        vorn::BasicClient client;
        TestPlayerAgent agent;
        std::vector<std::string> args{"--host", "127.0.0.1", "--port",
                                      std::to_string(server.port())};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_TRUE(init_agent(agent, client, args));
        {
            StreamCapture out(std::cout);
            ASSERT_TRUE(agent.handleStart());
        }
        ASSERT_FALSE(server.waitInit().empty());
        StreamCapture err(std::cerr);
        // The reply sets unum 7 on the right, which the last three checks read back from the world
        // model and the config.
        ASSERT_TRUE(server.replyInit(7, 'r', "before_kick_off"));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        agent.handleMessage();
        server.collect();
        // The first datagram is always the init, so the expected list is the init followed by the
        // settings, if any.
        std::vector<std::string> expected{server.received().front().text};
        if (!c.settings.empty()) {
            expected.push_back(c.settings);
        }
        EXPECT_EQ(expected, server.texts()) << c.settings;
        EXPECT_NE(err.text().find("NORVEL_base: init ok.  unum: 7 side: r"), std::string::npos);
        EXPECT_EQ(7, agent.world().self().unum());
        EXPECT_EQ(vorn::RIGHT, agent.world().ourSide());
        EXPECT_EQ(7, agent.config().playerNumber());
    }
}

TEST_F(PlayerAgentServerTest, ReconnectReplyTakesTheReconnectNumber)
{
    // The reconnect reply carries no number, so the unum comes from --reconnect 3.
    ASSERT_EQ("(reconnect NORVEL_base 3)", start({"--reconnect", "3"}));
    StreamCapture err(std::cerr);
    ASSERT_TRUE(M_server.send("(reconnect l before_kick_off)"));
    pump();
    EXPECT_TRUE(M_client.isServerAlive());
    EXPECT_EQ(3, M_agent.world().self().unum());
    EXPECT_EQ(vorn::LEFT, M_agent.world().ourSide());
    EXPECT_NE(err.text().find("NORVEL_base: reconnected as number:3  side: l"),
              std::string::npos);
}

TEST_F(PlayerAgentServerTest, BadInitReplyIsRefusedAndEndsTheRun)
{
    // Out-of-range numbers (0, 12, -3), a missing number, an unknown side and a missing play mode
    // are all refused, while 1, 2, 3, 5 and 7 are accepted elsewhere in this file.
    const std::string replies[] = {
        "(init l 0 before_kick_off)", "(init l 12 before_kick_off)",
        "(init l -3 before_kick_off)", "(init l before_kick_off)",
        "(init x 4 before_kick_off)", "(init l 4)",
    };
    for (const std::string& reply : replies) {
        FakeServer server;
        ASSERT_TRUE(server.ok());
        vorn::BasicClient client;
        TestPlayerAgent agent;
        ASSERT_TRUE(init_agent(agent, client,
                               {"--host", "127.0.0.1", "--port", std::to_string(server.port())}));
        {
            StreamCapture out(std::cout);
            ASSERT_TRUE(agent.handleStart());
        }
        ASSERT_FALSE(server.waitInit().empty());
        StreamCapture err(std::cerr);
        ASSERT_TRUE(server.send(reply));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        agent.handleMessage();
        // A refused reply marks the server as not alive, which ends the run.
        EXPECT_FALSE(client.isServerAlive()) << reply;
        EXPECT_NE(err.text().find("***ERROR***"), std::string::npos) << reply;
        EXPECT_NE(err.text().find("[" + reply + "]"), std::string::npos) << err.text();
        // The unum keeps its unset value of -1 because nothing from the reply is stored.
        EXPECT_EQ(-1, agent.world().self().unum()) << reply;
        server.collect();
        // Only the init: no settings and no bye follow a refused reply.
        EXPECT_EQ(1u, server.received().size()) << "nothing but the init: " << reply;
    }
}

TEST_F(PlayerAgentServerTest, ReconnectReplyWithoutANumberEndsTheRun)
{
    // The reply does not fit the request: no reconnect number was given.
    ASSERT_EQ("(init NORVEL_base (version 14))", start());
    StreamCapture err(std::cerr);
    ASSERT_TRUE(M_server.send("(reconnect l before_kick_off)"));
    pump();
    // Without --reconnect, a reconnect reply is treated as not matching the request and ends the
    // run.
    EXPECT_FALSE(M_client.isServerAlive());
    EXPECT_NE(err.text().find("NORVEL_base: parsed reconnect, but reconect number is not "
                              "specified??"),
              std::string::npos);
}

TEST_F(PlayerAgentServerTest, UnknownPlayModeInTheInitReplyBecomesPlayOn)
{
    ASSERT_FALSE(start().empty());
    StreamCapture err(std::cerr);
    ASSERT_TRUE(M_server.send("(init l 2 no_such_mode)"));
    pump();
    EXPECT_TRUE(M_client.isServerAlive());
    EXPECT_NE(err.text().find(" Unknown playmode string. [no_such_mode]"), std::string::npos);
    // play_on runs the clock: every new cycle restarts the stopped count.
    StreamCapture out(std::cout);
    // Both messages are of cycle 1. With the clock running, the second one adds no stopped count,
    // so the time stays (1, 0).
    ASSERT_TRUE(M_server.sendSenseBody(1));
    ASSERT_TRUE(M_server.sendSenseBody(1));
    pump();
    EXPECT_EQ(GameTime(1, 0), M_agent.world().time());
}

TEST_F(PlayerAgentServerTest, StoppedClockCountsSenseBodies)
{
    // before_kick_off stops the clock, so repeated cycle numbers advance the second field of
    // GameTime.
    identify();
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);

    // The first timed message while the clock stands: (0, 1); the see of the cycle decides.
    ASSERT_TRUE(M_server.sendSenseBody(0));
    ASSERT_TRUE(M_server.sendSee(0));
    pump();
    EXPECT_EQ(GameTime(0, 1), M_agent.world().time());
    ASSERT_EQ(1u, M_agent.decisions.size());
    EXPECT_EQ(GameTime(0, 1), M_agent.decisions.back());

    // A see of the same cycle does not move a stopped clock.
    ASSERT_TRUE(M_server.sendSee(0));
    pump();
    EXPECT_EQ(GameTime(0, 1), M_agent.world().seeTime());

    // At (0, 2) the decision made at (0, 1) is only one step back, so nothing is reported yet.
    ASSERT_TRUE(M_server.sendSenseBody(0));
    pump();
    EXPECT_EQ(GameTime(0, 2), M_agent.world().time());
    EXPECT_EQ(std::string::npos, out.text().find("missed last action"));

    ASSERT_TRUE(M_server.sendSenseBody(0));
    pump();
    EXPECT_EQ(GameTime(0, 3), M_agent.world().time());
    EXPECT_NE(out.text().find("NORVEL_base 1: [0, 3] missed last action?(1) last decision=[0, 1]"),
              std::string::npos)
        << out.text();
    // No see arrived after the first one, so no second decision was made.
    EXPECT_EQ(1u, M_agent.decisions.size());

    // The next cycle number while the clock stands restarts the count; a jump is reported.
    ASSERT_TRUE(M_server.sendSenseBody(5));
    pump();
    EXPECT_EQ(GameTime(5, 0), M_agent.world().time());
    EXPECT_NE(out.text().find("NORVEL_base 1: [5, 0] Stop Mode: previous server time is "
                              "incorrect?? [0, 3] -> 5"),
              std::string::npos)
        << out.text();
}

TEST_F(PlayerAgentServerTest, RunningClockReportsSkippedCyclesAndMissedDecisions)
{
    // play_on runs the clock, so every time here has a stopped count of 0.
    identify("play_on");
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);

    ASSERT_TRUE(M_server.sendSenseBody(10));
    ASSERT_TRUE(M_server.sendSee(10));
    pump();
    ASSERT_EQ(1u, M_agent.decisions.size());
    EXPECT_EQ(GameTime(10, 0), M_agent.decisions.back());

    // A repeated cycle number leaves the clock as it is.
    ASSERT_TRUE(M_server.sendSenseBody(10));
    pump();
    EXPECT_EQ(GameTime(10, 0), M_agent.world().time());

    const std::size_t before = out.text().size();
    ASSERT_TRUE(M_server.sendSenseBody(11));
    ASSERT_TRUE(M_server.sendSee(11));
    pump();
    // A consecutive cycle with a decision in it prints nothing, so the output length is unchanged.
    EXPECT_EQ(before, out.text().size()) << "the next cycle, decided: " << out.text();
    ASSERT_EQ(2u, M_agent.decisions.size());

    // Cycle 12 never came. Going from 11 to 13 prints both the skipped time and the missed action,
    // and the missed-action line names the decision made at [11, 0].
    ASSERT_TRUE(M_server.sendSenseBody(13));
    pump();
    const std::string text = out.text().substr(before);
    EXPECT_NE(text.find("NORVEL_base 1: [13, 0] skipped server time?? [11, 0] -> 13"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("NORVEL_base 1: [13, 0] missed last action?(2) last decision=[11, 0]"),
              std::string::npos)
        << text;

    // Two cycles handled in one read: the parser's line.
    ASSERT_TRUE(M_server.sendSenseBody(14));
    ASSERT_TRUE(M_server.sendSenseBody(15));
    pump();
    EXPECT_NE(out.text().find("NORVEL_base 1: parser used several steps -- Missed an action?"
                              "  sensory counts= 2  start_time= [13, 0]  end_time= [15, 0]"),
              std::string::npos)
        << out.text();
}

TEST_F(PlayerAgentServerTest, SynchronousModeDecidesOnlyOnThink)
{
    // true makes the parameters switch on synchronous mode, which the next line confirms.
    identify("play_on", true);
    ASSERT_TRUE(vorn::ServerParam::i().synchMode());
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);

    ASSERT_TRUE(M_server.sendSenseBody(1));
    ASSERT_TRUE(M_server.sendSee(1));
    pump();
    // In synchronous mode, a see alone does not trigger a decision.
    EXPECT_TRUE(M_agent.decisions.empty());

    ASSERT_TRUE(M_server.sendThink());
    pump();
    ASSERT_EQ(1u, M_agent.decisions.size());
    // "(think)" decides even when the clock did not advance.
    ASSERT_TRUE(M_server.sendThink());
    pump();
    EXPECT_EQ(2u, M_agent.decisions.size());
}

TEST_F(PlayerAgentServerTest, EachMessageReachesItsHandler)
{
    identify();
    // identify sent one server_param message, one player_param message and 18 player types, and
    // each reached its own handler.
    EXPECT_EQ(1, M_agent.server_params);
    EXPECT_EQ(1, M_agent.player_params);
    EXPECT_EQ(18, M_agent.player_types);
    EXPECT_FALSE(vorn::ServerParam::i().synchMode());
    EXPECT_EQ(18, static_cast<int>(vorn::PlayerTypeSet::i().playerTypeMap().size()));

    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);

    ASSERT_TRUE(M_server.sendSenseBody(0));
    pump();
    EXPECT_EQ(GameTime(0, 1), M_agent.bodySensor().time());
    ASSERT_TRUE(M_server.sendSee(0));
    pump();
    EXPECT_EQ(GameTime(0, 1), M_agent.visualSensor().time());
    EXPECT_EQ(GameTime(0, 1), M_agent.world().seeTime());

    ASSERT_TRUE(M_server.sendReferee(0, "play_on"));
    pump();
    EXPECT_EQ(vorn::GameMode::PlayOn, M_agent.world().gameMode().type());

    ASSERT_TRUE(M_server.sendReferee(3, "yellow_card_r_5"));
    ASSERT_TRUE(M_server.sendReferee(3, "red_card_l_4"));
    pump();
    // We are on the left, so a card for the right side's 5 is stored as theirs, and a card for the
    // left side's 4 is stored as ours.
    EXPECT_EQ(vorn::YELLOW, M_agent.world().theirCard(5));
    EXPECT_EQ(vorn::RED, M_agent.world().ourCard(4));
    EXPECT_EQ(vorn::NO_CARD, M_agent.world().ourCard(5));

    // With two numbers, the change sets the type of our player 3. With only a number, the test
    // expects the opponents' entry for 6 to stay -1.
    ASSERT_TRUE(M_server.send("(change_player_type 3 5)"));
    ASSERT_TRUE(M_server.send("(change_player_type 6)"));
    pump();
    EXPECT_EQ(5, M_agent.world().ourPlayerTypeId(3));
    EXPECT_EQ(-1, M_agent.world().theirPlayerTypeId(6));

    // None of these five messages may end the run. Each one prints a line that is checked below.
    ASSERT_TRUE(M_server.send("(ok nonsense)"));
    ASSERT_TRUE(M_server.send("(error illegal_command_form)"));
    ASSERT_TRUE(M_server.send("(warning message_not_null_terminated)"));
    ASSERT_TRUE(M_server.send("(hear 3 somebody hello)"));
    ASSERT_TRUE(M_server.send("(foo)"));
    pump();
    // From here on the client expects compressed messages.
    ASSERT_TRUE(M_server.send("(ok compression 9)"));
    pump();
    // Messages read after the referee message of cycle 3 carry [3, 0] in their lines.
    const std::string e = err.text();
    EXPECT_NE(e.find("NORVEL_base 1: [0, 1] set compression level 9"), std::string::npos) << e;
    // The world model's time, except where the agent's clock is printed.
    EXPECT_NE(e.find("NORVEL_base 1: [3, 0] recv unsupported or illegal ok message [(ok nonsense)]"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find(" recv error message [(error illegal_command_form)]"), std::string::npos)
        << e;
    EXPECT_NE(e.find("]recv warning message [(warning message_not_null_terminated)]"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find(" Received unsupported hear message [(hear 3 somebody hello)]"),
              std::string::npos)
        << e;
    EXPECT_NE(out.text().find("NORVEL_base 1: [0, 1] Received unsupported message : [(foo)]"),
              std::string::npos)
        << out.text();
}

TEST_F(PlayerAgentServerTest, FullstateAndHearMessagesReachTheirSensors)
{
    // The fullstate message is only parsed when --debug_fullstate is true.
    identify("play_on", false, {"--debug_fullstate", "true"});
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);

    ASSERT_TRUE(M_server.send(
        "(fullstate 3 (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
        " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
        " (score 0 0) ((b) 0.5 -1.25 0.1 -0.2)"
        " ((p l 1 g 0) -50 0 0 0 0 0 (stamina 8000 1 1 130600)))"));
    pump();
    EXPECT_EQ(GameTime(3, 0), M_agent.fullstateSensor().time());
    EXPECT_TRUE(M_agent.fullstateWorld().isValid());

    // We are on the left, so only the left coach's words are stored as the freeform message. The
    // right coach's words are not stored, the plain coach's become the trainer message, and the
    // agent's own message is dropped without printing anything.
    ASSERT_TRUE(M_server.send("(hear 4 online_coach_left hold the line)"));
    ASSERT_TRUE(M_server.send("(hear 4 online_coach_right attack now)"));
    ASSERT_TRUE(M_server.send("(hear 4 coach kick off soon)"));
    ASSERT_TRUE(M_server.send("(hear 4 self \"abc\")"));
    pump();
    EXPECT_EQ("hold the line", M_agent.audioSensor().freeformMessage());
    EXPECT_EQ(GameTime(4, 0), M_agent.audioSensor().freeformMessageTime());
    EXPECT_EQ("kick off soon", M_agent.audioSensor().trainerMessage());
    EXPECT_TRUE(err.text().empty()) << err.text();
}

TEST_F(PlayerAgentServerTest, TeammateMessagesAreHeardOnlyWithCommunication)
{
    // The same teammate message is sent twice, once with communication on and once with it off.
    for (const bool communication : {true, false}) {
        FakeServer server;
        ASSERT_TRUE(server.ok());
        vorn::BasicClient client;
        TestPlayerAgent agent;
        ASSERT_TRUE(init_agent(agent, client,
                               {"--host", "127.0.0.1", "--port", std::to_string(server.port()),
                                "--use_communication", communication ? "true" : "false"}));
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        ASSERT_TRUE(agent.handleStart());
        ASSERT_FALSE(server.waitInit().empty());
        ASSERT_TRUE(server.replyInit(1, 'l', "play_on"));
        ASSERT_TRUE(server.send("(hear 4 -30 our 7 \"Pf2ZsA\")"));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        agent.handleMessage();
        // (-1, 0) is the unset time, meaning the message was never stored.
        EXPECT_EQ(communication ? GameTime(4, 0) : GameTime(-1, 0),
                  agent.audioSensor().teammateMessageTime())
            << communication;
    }
}

TEST_F(PlayerAgentServerTest, UnknownRefereeWordLeavesTheWorldsPlayMode)
{
    // The mode before_kick_off is kept by both bad referee messages, which is what the play_on
    // check at the end of this test relies on.
    identify("before_kick_off");
    StreamCapture err(std::cerr);
    ASSERT_TRUE(M_server.sendReferee(0, "no_such_word"));
    ASSERT_TRUE(M_server.sendReferee(0, "yellow_card_x"));
    pump();
    EXPECT_NE(err.text().find(" Unknown playmode string. [no_such_word]"), std::string::npos)
        << err.text();
    EXPECT_NE(err.text().find(" could not parse the yellow card message [(hear 0 referee "
                              "yellow_card_x)]"),
              std::string::npos)
        << err.text();
    // Neither message changes the play mode to play_on.
    EXPECT_NE(vorn::GameMode::PlayOn, M_agent.world().gameMode().type());
    // Parse errors in referee messages are only reported; they do not end the run.
    EXPECT_TRUE(M_client.isServerAlive());
}

TEST_F(PlayerAgentServerTest, TimedMessageWithoutAValidCycleIsIgnored)
{
    identify();
    // Both times are read before the bad messages are sent, so every loop turn compares against
    // the same values.
    const GameTime before = M_agent.world().time();
    const GameTime body_before = M_agent.bodySensor().time();
    // No number, a negative one, and the largest one (whose successor overflowed the clock).
    for (const char* cycle : { "x", "-5", "9223372036854775807" }) {
        StreamCapture err(std::cerr);
        const std::string msg = std::string("(sense_body ") + cycle + " (view_mode high normal))";
        ASSERT_TRUE(M_server.send(msg));
        pump();
        EXPECT_NE(err.text().find(std::string("NORVEL_base 1: time parse error in [(sense_body ")
                                  + cycle),
                  std::string::npos)
            << err.text();
        // A time parse error leaves both the world model's clock and the body sensor's clock where
        // they were.
        EXPECT_EQ(before, M_agent.world().time()) << cycle;
        EXPECT_EQ(body_before, M_agent.bodySensor().time()) << cycle;
    }
}

TEST_F(PlayerAgentServerTest, SlowDownFactorBelowOneIsTakenAsOne)
{
    identify();
    StreamCapture err(std::cerr);
    ASSERT_TRUE(M_server.send("(server_param (slow_down_factor 0))"));
    ASSERT_TRUE(M_server.send("(server_param (slow_down_factor -2))"));
    pump();
    // Both 0 and -2 are stored as 1.
    EXPECT_EQ(1, vorn::ServerParam::i().slowDownFactor());
    // Said once in the process.
    const std::string e = err.text();
    const std::size_t first = e.find("slow_down_factor");
    EXPECT_EQ(std::string::npos, first == std::string::npos ? 0 : e.find("slow_down_factor",
                                                                           first + 1))
        << e;
    // One server_param message from identify plus the two sent here.
    EXPECT_EQ(3, M_agent.server_params);
}

TEST_F(PlayerAgentServerTest, StrangerIsIgnoredAndTimeOverEndsWithBye)
{
    ASSERT_TRUE(init_agent(M_agent, M_client, serverArgs()));
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);

    // The client's own loop: start, messages, timeouts, exit.
    int status = -1;
    // client.run performs start, reading, timeouts and finalize by itself. Its return value is the
    // exit status checked at the end.
    std::thread loop([this, &status] { status = M_client.run(&M_agent); });

    bool bye = false;
    if (M_server.waitInit() == "(init NORVEL_base (version 14))") {
        EXPECT_TRUE(M_server.replyInit(1, 'l', "play_on"));
        EXPECT_TRUE(M_server.sendParameters());
        // A time_over from a sender other than the server must not end the game.
        EXPECT_TRUE(M_server.sendFromStranger("(hear 5 referee time_over)"));
        EXPECT_TRUE(M_server.sendSenseBody(5));
        // The sense_body goes through normally, and no bye is sent in reply to the stranger.
        M_server.collect(50);
        EXPECT_EQ(0, M_server.count("(bye)"));
        EXPECT_TRUE(M_client.isServerAlive());

        EXPECT_TRUE(M_server.sendReferee(6, "time_over"));
        // The server's own time_over ends the loop, which says (bye).
        bye = M_server.waitFor("(bye)", 2000);
    }
    if (!bye) {
        vorn::BasicClient::recordExitSignal(15);  // ends the loop of a failed test
    }
    loop.join();
    // The exit signal is process-wide, so it is cleared after the join; otherwise a later test's
    // loop would end at once.
    vorn::BasicClient::clearExitSignal();

    EXPECT_TRUE(bye);
    EXPECT_FALSE(M_client.isServerAlive());
    M_server.collect();
    // Exactly one bye, even though finalize runs after the time_over handler.
    EXPECT_EQ(1, M_server.count("(bye)")) << "finalize sends no second bye";
    EXPECT_NE(out.text().find("NORVEL_base 1: finished."), std::string::npos) << out.text();
    EXPECT_EQ(0, status);
}

// Runs the client's loop in a thread; stop() waits for its end, at most max_msec, and ends a
// loop that is still running with a recorded exit signal (a failed test).
class LoopThread {
public:
    // M_thread is declared last, so it is constructed after M_done and M_status and never writes
    // to an uninitialised member.
    LoopThread(vorn::BasicClient& client, TestPlayerAgent& agent)
        : M_thread([this, &client, &agent] {
              M_status = client.run(&agent);
              M_done = true;
          })
    {
    }
    // stop(0) records an exit signal if the loop is still running and joins it. Without this,
    // destroying a joinable std::thread would call std::terminate.
    ~LoopThread() { stop(0); }

    // Sends sig to the loop's thread, as the system does to a player's only thread.
    void signal(int sig) { ::pthread_kill(M_thread.native_handle(), sig); }

    // True when the loop ended by itself within max_msec.
    bool stop(int max_msec)
    {
        // After an earlier stop the thread is already joined, so a second call, such as the one in
        // the destructor, returns true at once.
        if (!M_thread.joinable()) {
            return true;
        }
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(max_msec);
        // The loop polls every 5 ms. With max_msec 0 the deadline has already passed, so it does
        // not wait at all.
        while (!M_done && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The flag is read once, so the returned answer matches the decision to record a signal.
        const bool by_itself = M_done;
        if (!by_itself) {
            // The recorded signal makes client.run return, so the join below cannot block forever.
            vorn::BasicClient::recordExitSignal(SIGTERM);
        }
        M_thread.join();
        // The flag is cleared after the join, so the next loop in the process does not see it.
        vorn::BasicClient::clearExitSignal();
        return by_itself;
    }

    int status() const { return M_status; }

private:
    // Atomic because the loop's thread writes it while stop polls it from the test thread.
    std::atomic<bool> M_done{false};
    // Meant to be read after stop has joined the thread.
    int M_status = -1;
    std::thread M_thread;
};

TEST_F(PlayerAgentServerTest, SilentServerEndsTheRunAfterTheWait)
{
    // With a one-second wait, the loop gives up on a silent server after about that long.
    ASSERT_TRUE(init_agent(M_agent, M_client, serverArgs({"--server_wait_seconds", "1"})));
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    const auto start = std::chrono::steady_clock::now();
    LoopThread loop(M_client, M_agent);
    ASSERT_FALSE(M_server.waitInit().empty());
    ASSERT_TRUE(M_server.replyInit(3, 'l', "play_on"));
    ASSERT_TRUE(M_server.sendParameters());
    ASSERT_TRUE(M_server.sendSenseBody(1));
    // Then nothing more.
    EXPECT_TRUE(loop.stop(5000));
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_GE(took, std::chrono::milliseconds(1000));
    EXPECT_EQ(0, loop.status());
    EXPECT_NE(out.text().find("NORVEL_base 3: waited 1 seconds. server down??"), std::string::npos)
        << out.text();
    M_server.collect();
    // When the server is thought gone, no bye is sent.
    EXPECT_EQ(0, M_server.count("(bye)")) << "no goodbye to a server that is gone";
}

TEST_F(PlayerAgentServerTest, CompressionOnDeflatesBothWays)
{
    // Synchronous mode is on, so the decision below is triggered by the think message and the
    // agent's only reply is its command.
    identify("play_on", true, {"--compression", "3"});
    ASSERT_FALSE(M_server.texts().empty());
    EXPECT_NE(M_server.texts().back().find("(compression 3)"), std::string::npos);
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);

    // The server confirms in plain text and deflates everything from then on, both ways.
    ASSERT_TRUE(M_server.send("(ok compression 3)"));
    pump();
    // The fake server starts deflating only after the plain-text ok, matching the switch the
    // client makes on reading that ok.
    M_server.setCompression(3);
    const std::size_t before = M_server.received().size();
    ASSERT_TRUE(M_server.sendSenseBody(1));
    ASSERT_TRUE(M_server.sendSee(1));
    ASSERT_TRUE(M_server.sendThink());
    pump();
    M_server.collect();

    ASSERT_EQ(1u, M_agent.decisions.size()) << err.text();
    EXPECT_EQ(GameTime(1, 0), M_agent.decisions.front());
    EXPECT_EQ(1, M_agent.world().self().senseBodyTime().cycle()) << "the sense_body was read";
    // Exactly one datagram came back after the deflated messages: the turn and done of the
    // decision.
    ASSERT_EQ(before + 1, M_server.received().size());
    const FakeServer::Datagram& done = M_server.received().back();
    EXPECT_EQ("(turn 0)(done)", done.text);
    // A plain-text datagram is the text plus one terminating byte, so any other size means the
    // agent deflated it.
    EXPECT_NE(done.text.size() + 1, done.size) << "sent as plain text";
    EXPECT_EQ(err.text().find("dropped"), std::string::npos) << err.text();
}

TEST_F(PlayerAgentServerTest, ExitSignalSaysByeFlushesTheLogsAndEndsWithStatusOne)
{
    vorn_test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string offline_log = dir.file("sig-5.ocl");
    const std::string debug_log = dir.file("sig-5.log");

    // installExitSignalHandlers changes the process-wide handlers, so the old ones are saved here
    // and put back after the loop has ended.
    struct sigaction old_int {}, old_term {}, old_hup {};
    ::sigaction(SIGINT, nullptr, &old_int);
    ::sigaction(SIGTERM, nullptr, &old_term);
    ::sigaction(SIGHUP, nullptr, &old_hup);
    ASSERT_EQ(0, vorn::BasicClient::installExitSignalHandlers());

    // The team name and unum 5 give the log file names sig-5.ocl and sig-5.log in the temporary
    // directory.
    ASSERT_TRUE(init_agent(M_agent, M_client,
                           serverArgs({"--team_name", "sig", "--offline_logging", "--debug",
                                       "--debug_sensor", "--log_dir", dir.path()})));
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    int status = -1;
    bool bye = false;
    {
        LoopThread loop(M_client, M_agent);
        if (!M_server.waitInit().empty()) {
            EXPECT_TRUE(M_server.replyInit(5, 'l', "play_on"));
            EXPECT_TRUE(M_server.sendParameters());
            EXPECT_TRUE(M_server.sendSenseBody(1));
            EXPECT_TRUE(M_server.sendSee(1));
            M_server.collect(50);
            // The last words before the signal: no decision follows them.
            EXPECT_TRUE(M_server.sendReferee(1, "foul_charge_r"));
            M_server.collect(50);
            loop.signal(SIGTERM);
            bye = M_server.waitFor("(bye)", 2000);
        }
        // The signal ends the loop by itself, so stop returns true well within 2000 ms.
        EXPECT_TRUE(loop.stop(2000));
        status = loop.status();
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGTERM, &old_term, nullptr);
    ::sigaction(SIGHUP, &old_hup, nullptr);

    // An exit by signal returns 1, while a normal end returns 0, as in
    // StrangerIsIgnoredAndTimeOverEndsWithBye.
    EXPECT_EQ(1, status);
    EXPECT_TRUE(bye);
    EXPECT_NE(err.text().find("Killed. Exiting..."), std::string::npos) << err.text();
    EXPECT_NE(out.text().find("sig 5: finished."), std::string::npos) << out.text();
    // Both logs hold what came last, although the client still exists.
    EXPECT_NE(vorn_test::file_text(offline_log).find("(hear 1 referee foul_charge_r)"),
              std::string::npos);
    EXPECT_NE(vorn_test::file_text(debug_log).find("receive referee [(hear 1 referee foul_charge_r)]"),
              std::string::npos);
}

TEST_F(PlayerAgentServerTest, NothingIsDecidedAfterTheByeOfTimeOver)
{
    identify("play_on", true);
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    // The end of the game and the next cycle's messages wait together.
    ASSERT_TRUE(M_server.sendReferee(1, "time_over"));
    ASSERT_TRUE(M_server.sendSenseBody(1));
    ASSERT_TRUE(M_server.sendSee(1));
    ASSERT_TRUE(M_server.sendThink());
    pump();
    M_server.collect();

    EXPECT_FALSE(M_client.isServerAlive());
    EXPECT_TRUE(M_agent.decisions.empty());
    ASSERT_FALSE(M_server.texts().empty());
    EXPECT_EQ("(bye)", M_server.texts().back());
    // Exactly one bye, and it is the agent's last datagram.
    EXPECT_EQ(1, M_server.count("(bye)"));
}

TEST_F(PlayerAgentServerTest, InitReplyPlayModeReachesTheWorldModel)
{
    struct Case {
        std::string mode;
        vorn::GameMode::Type type;
        vorn::SideID side;
    };
    // kick_off_r becomes KickOff_ with the right side, while the other two modes have no side.
    const Case cases[] = {
        {"play_on", vorn::GameMode::PlayOn, vorn::NEUTRAL},
        {"kick_off_r", vorn::GameMode::KickOff_, vorn::RIGHT},
        {"before_kick_off", vorn::GameMode::BeforeKickOff, vorn::NEUTRAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FakeServer server;
        ASSERT_TRUE(server.ok());
        vorn::BasicClient client;
        TestPlayerAgent agent;
        ASSERT_TRUE(init_agent(agent, client,
                               {"--host", "127.0.0.1", "--port", std::to_string(server.port())}));
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        ASSERT_TRUE(agent.handleStart());
        ASSERT_FALSE(server.waitInit().empty());
        ASSERT_TRUE(server.replyInit(2, 'r', c.mode));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        agent.handleMessage();
        ASSERT_TRUE(client.isServerAlive()) << err.text();
        // Before any referee message.
        EXPECT_EQ(c.type, agent.world().gameMode().type());
        EXPECT_EQ(c.side, agent.world().gameMode().side());
    }
}

TEST(PlayerAgentOptionsTest, ConfigFileFirstThenTheCommandLine)
{
    // The file sets both the port and the team name. The cases vary only where --port stands
    // relative to --player-config.
    vorn_test::TempFile file("port: 6001\nteam_name : FROM_FILE\n");
    struct Case {
        std::vector<std::string> args;
        int port;
        std::string team;
    };
    const Case cases[] = {
        {{"--player-config", file.path()}, 6001, "FROM_FILE"},
        {{"--player-config", file.path(), "--port", "6002"}, 6002, "FROM_FILE"},
        {{"--port", "6003", "--player-config", file.path()}, 6003, "FROM_FILE"},
    };
    for (const Case& c : cases) {
        vorn::BasicClient client;
        TestPlayerAgent agent;
        ASSERT_TRUE(init_agent(agent, client, c.args));
        EXPECT_EQ(c.port, agent.config().port());
        EXPECT_EQ(c.team, agent.config().teamName());
    }
}

TEST(PlayerAgentOptionsTest, VersionsAndOfflineNumbers)
{
    struct Case {
        std::vector<std::string> args;
        bool accepted;
        vorn::BasicClient::Mode mode;
    };
    // Versions 8 and 14.9 are accepted, while 15 and 7.9 are refused. Offline client numbers 12
    // and 0 are accepted but leave the client online, only 11 switches it to offline mode, and
    // --help refuses to run.
    const Case cases[] = {
        {{"--version", "15"}, false, vorn::BasicClient::ONLINE},
        {{"--version", "7.9"}, false, vorn::BasicClient::ONLINE},
        {{"--version", "8"}, true, vorn::BasicClient::ONLINE},
        {{"--version", "14.9"}, true, vorn::BasicClient::ONLINE},
        {{"--offline_client_number", "12"}, true, vorn::BasicClient::ONLINE},
        {{"--offline_client_number", "0"}, true, vorn::BasicClient::ONLINE},
        {{"--offline_client_number", "11"}, true, vorn::BasicClient::OFFLINE},
        {{"--help"}, false, vorn::BasicClient::ONLINE},
    };
    for (const Case& c : cases) {
        vorn::BasicClient client;
        TestPlayerAgent agent;
        StreamCapture err(std::cerr);
        EXPECT_EQ(c.accepted, init_agent(agent, client, c.args)) << c.args.front();
        EXPECT_EQ(c.mode, client.clientMode()) << c.args.front();
    }
}

TEST(PlayerAgentOptionsTest, StartWithoutHostOrWithABadHostEndsTheRun)
{
    // A label longer than 63 characters fails inside the resolver without a network query.
    const std::string bad_host = std::string(70, 'a') + ".invalid";
    struct Case {
        std::string host;
        std::string line;
    };
    const Case cases[] = {
        {"", "NORVEL_base: ***ERROR*** server host name is empty"},
        {bad_host, "***ERROR*** BasicSocket::setAddr() failed to find host [" + bad_host
                       + "]\nBasicSocket. error "},
    };
    for (const Case& c : cases) {
        vorn::BasicClient client;
        TestPlayerAgent agent;
        // The options accept an empty host; the failure only appears when the agent starts.
        ASSERT_TRUE(init_agent(agent, client, {"--host", c.host}));
        StreamCapture err(std::cerr);
        StreamCapture out(std::cout);
        EXPECT_FALSE(agent.handleStart());
        EXPECT_FALSE(client.isServerAlive());
        EXPECT_TRUE(agent.startFailed());
        EXPECT_FALSE(agent.initReplyReceived());
        // rfind with position 0 returning 0 means the captured text starts with the expected line.
        EXPECT_EQ(err.text().rfind(c.line, 0), 0u) << err.text();
        if (!c.host.empty()) {
            // The socket's two lines, the client's, then the agent's.
            EXPECT_TRUE(vorn_test::endsWith(
                err.text(), "\nBasicClinet::connectTo() Failed to create connection.\n"
                            "NORVEL_base: ***ERROR*** Failed to connect to ["
                                + c.host + "]\n"))
                << err.text();
            // A bad host gives four lines in total. An empty host stops before any connection
            // attempt, so it gives one line.
            EXPECT_EQ(vorn_test::line_count(err.text()), 4u) << err.text();
        } else {
            EXPECT_EQ(vorn_test::line_count(err.text()), 1u) << err.text();
        }
    }
}

TEST_F(PlayerAgentServerTest, RefusedInitEndsTheStartAtOnce)
{
    const std::string refusals[] = {
        "(error no_more_team_or_player_or_goalie)",
        "(error illegal_teamname)",
    };
    for (const std::string& reply : refusals) {
        FakeServer server;
        ASSERT_TRUE(server.ok());
        vorn::BasicClient client;
        TestPlayerAgent agent;
        ASSERT_TRUE(init_agent(agent, client,
                               {"--host", "127.0.0.1", "--port", std::to_string(server.port())}));
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        ASSERT_TRUE(agent.handleStart());
        ASSERT_FALSE(server.waitInit().empty());
        // The refusal comes from the port the init was sent to, before any init reply has been
        // received.
        ASSERT_TRUE(server.sendFromInitPort(reply));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        agent.handleMessage();
        EXPECT_FALSE(client.isServerAlive()) << reply;
        EXPECT_TRUE(agent.startFailed()) << reply;
        EXPECT_FALSE(agent.initReplyReceived()) << reply;
        // The usual line of an error message, then what it means before the init reply.
        EXPECT_TRUE(vorn_test::endsWith(err.text(), " recv error message [" + reply
                                                         + "]\n***ERROR*** the server refused "
                                                           "the player: "
                                                         + reply + "\n"))
            << err.text();
        EXPECT_EQ(vorn_test::line_count(err.text()), 2u) << err.text();
        // After a refusal, handleExit sends no bye, so the init stays the only datagram the server
        // received.
        agent.handleExit();
        server.collect();
        EXPECT_EQ(1u, server.received().size()) << "no goodbye after a refusal: " << reply;
    }
}

TEST_F(PlayerAgentServerTest, ErrorAfterTheInitReplyIsOnlyReported)
{
    identify("play_on");
    // The init reply has been received, so a later error message is only printed.
    EXPECT_TRUE(M_agent.initReplyReceived());
    StreamCapture err(std::cerr);
    ASSERT_TRUE(M_server.send("(error unknown_command)"));
    pump();
    EXPECT_TRUE(M_client.isServerAlive());
    EXPECT_FALSE(M_agent.startFailed());
    EXPECT_NE(err.text().find("recv error message [(error unknown_command)]"), std::string::npos)
        << err.text();
}

TEST_F(PlayerAgentServerTest, SilenceBeforeTheInitReplyIsNotAStart)
{
    ASSERT_TRUE(init_agent(M_agent, M_client, serverArgs({"--server_wait_seconds", "1"})));
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    LoopThread loop(M_client, M_agent);
    ASSERT_FALSE(M_server.waitInit().empty());
    // With no init reply the loop still ends by itself after the wait and returns 0, and a server
    // that never answered does not count as a failed start.
    EXPECT_TRUE(loop.stop(5000));
    EXPECT_EQ(0, loop.status());
    EXPECT_FALSE(M_agent.initReplyReceived());
    EXPECT_FALSE(M_agent.startFailed()) << "the program names the address";
}

}  // namespace
