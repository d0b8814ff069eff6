/*
 * Exercises BasicClient over real loopback UDP sockets. LoopbackPeer stands in for the server's
 * first port and for the per-player port that answers the init. ScriptedAgent drives run() through
 * lambda hooks and logs each hook call in events. The helpers connect, send the init and read the
 * reply, so the client locks onto the port that answered, and most tests build on that state. The
 * tests cover the NUL on sends, which sources are read before and after the init reply, the size
 * limit, interval rules and the timeout grid, exit by signal, compression both ways with bad input
 * dropped, and the offline log written online and replayed offline. Stderr is captured to pin how
 * many lines each fault reports.
 */
#include <vorn/common/basic_client.h>

#include <vorn/common/soccer_agent.h>
#include <vorn/gz/gz_compressor.h>
#include <vorn/gz/gz_decompressor.h>
#include <vorn/time/time_stamp.h>

#include "support/fixture_lines.h"
#include "support/line_count.h"
#include "support/loopback_peer.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using vorn::BasicClient;
using vorn_test::LoopbackPeer;

namespace {

// An agent whose hooks are the test's lambdas; it records every call.
class ScriptedAgent : public vorn::SoccerAgent {
public:
    // Each hook defaults to a no-op or to accepting, so a test sets only the hooks it needs.
    std::function<bool()> on_start = [] { return true; };
    std::function<bool()> on_start_offline = [] { return true; };
    std::function<void()> on_message = [] {};
    std::function<void()> on_message_offline = [] {};
    std::function<void(int, std::int64_t)> on_timeout = [](int, std::int64_t) {};
    std::vector<std::string> events;
    std::vector<std::int64_t> waited;  // waited_msec of each timeout
    // When set, the agent's own nextTimeoutMSec (given the count and the interval).
    std::function<std::int64_t(int, long)> next_timeout;
    // Incremented on each handleExit call, alongside the exit event.
    int exits = 0;

protected:
    bool initImpl(vorn::CmdLineParser&) override { return true; }
    bool handleStart() override
    {
        events.push_back("start");
        return on_start();
    }
    bool handleStartOffline() override
    {
        events.push_back("start offline");
        return on_start_offline();
    }
    void handleMessage() override
    {
        events.push_back("message");
        on_message();
    }
    // Offline messages are not added to events, so replay tests collect their texts themselves and
    // events shows only start offline and exit.
    void handleMessageOffline() override { on_message_offline(); }
    void handleTimeout(int count, std::int64_t waited_msec) override
    {
        // The count goes into the event text, so expected sequences show how many intervals
        // passed, as in timeout 15.
        events.push_back("timeout " + std::to_string(count));
        waited.push_back(waited_msec);
        on_timeout(count, waited_msec);
    }
    std::int64_t nextTimeoutMSec(int count, long interval_msec,
                                 const vorn::TimeStamp& wait_start) override
    {
        // Without a test override this falls back to SoccerAgent's own schedule. Only the sleep
        // test changes when timeouts are due.
        return next_timeout ? next_timeout(count, interval_msec)
                            : SoccerAgent::nextTimeoutMSec(count, interval_msec, wait_start);
    }
    void handleExit() override
    {
        events.push_back("exit");
        ++exits;
    }
};

// The client's sockets never block: poll recvMessage until something comes or time is up.
int recv_within(BasicClient& client, int msec = 1000)
{
    // Uses steady_clock, so a change of the wall clock cannot stretch or cut the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
    for (;;) {
        const int n = client.recvMessage();
        // Returns at the first non-zero result, which can be -1 on error as well as a byte count.
        // A 0 after the deadline means nothing came.
        if (n != 0 || std::chrono::steady_clock::now() > end) {
            return n;
        }
        ::usleep(1000);
    }
}

// The server ends each text with one NUL byte, and the client's sends carry one too; this builds
// that wire form.
std::string with_nul(const std::string& text)
{
    return text + std::string(1, '\0');
}

std::string temp_path(const std::string& name)
{
    // The process id in the name keeps parallel test runs from sharing a path.
    return testing::TempDir() + "vorn_basic_client_" + std::to_string(::getpid()) + "_" + name;
}

// Connects a client to server and returns the client's port, learned from a first command.
int connect_and_hello(BasicClient& client, const LoopbackPeer& server)
{
    // Connects with an interval of 10 ms, the smallest that setIntervalMSec accepts.
    if (!client.connectTo("127.0.0.1", server.port(), 10)) {
        return 0;
    }
    client.sendMessage("(init NORVEL_base (version 15))");
    LoopbackPeer::Datagram first;
    // The init's source port is the client's own port, which peers send to from then on. A 0 means
    // nothing arrived.
    return server.receive(&first) ? first.port : 0;
}

// Connects a client to server and lets the server's port answer the init, so that the
// server's datagrams are heard from then on; returns the client's port.
int connect_and_join(BasicClient& client, const LoopbackPeer& server)
{
    const int client_port = connect_and_hello(client, server);
    // Until the init reply is read, the client reads nothing else from the server. The reply must
    // therefore be sent and read here before the port can carry other messages.
    if (client_port == 0 || !server.sendTo(client_port, with_nul("(init l 1 before_kick_off)"))
        || recv_within(client) <= 0) {
        return 0;
    }
    return client_port;
}

// The agent joins through the client when it starts (the client's port goes to *client_port)
// and records every message it reads.
void join_and_record(ScriptedAgent& agent, BasicClient& client, const LoopbackPeer& server,
                     int* client_port)
{
    // Connecting inside the start hook puts the join before run()'s loop. A port of 0 makes the
    // hook return false.
    agent.on_start = [&client, &server, client_port] {
        *client_port = connect_and_join(client, server);
        return *client_port != 0;
    };
    // Drains every queued datagram in one hook call, so each text read appears in events right
    // after its message event.
    agent.on_message = [&agent, &client] {
        while (client.recvMessage() > 0) {
            agent.events.push_back(client.message());
        }
    };
}

}  // namespace

TEST(BasicClient, SendsTheTerminatorAndReadsTextUpToIt)
{
    LoopbackPeer server;
    LoopbackPeer player_port;
    BasicClient client;
    // Before connectTo there is no server, so the client reports it as not alive.
    EXPECT_FALSE(client.isServerAlive());
    ASSERT_TRUE(client.connectTo("127.0.0.1", server.port(), 10));
    EXPECT_TRUE(client.isServerAlive());

    const std::string init = "(init NORVEL_base (version 15))";
    // The returned byte count is the text length plus the added NUL.
    EXPECT_EQ(client.sendMessage(init.c_str()), static_cast<int>(init.size()) + 1);
    LoopbackPeer::Datagram got;
    ASSERT_TRUE(server.receive(&got));
    EXPECT_EQ(got.bytes, with_nul(init));

    // Nothing waiting: 0 and the last text stays empty.
    EXPECT_EQ(client.recvMessage(), 0);
    EXPECT_STREQ(client.message(), "");

    // Bytes after the NUL are received and counted in the return value, but message() stops at the
    // NUL.
    const std::string reply = with_nul("(init l 3 before_kick_off)") + "junk";
    // A different peer answers, as the server does from a per-player port.
    ASSERT_TRUE(player_port.sendTo(got.port, reply));
    EXPECT_EQ(recv_within(client), static_cast<int>(reply.size()));
    EXPECT_STREQ(client.message(), "(init l 3 before_kick_off)");

    // Commands now go to the port that answered the init.
    EXPECT_EQ(client.sendMessage("(turn 30)"), 10);
    ASSERT_TRUE(player_port.receive(&got));
    EXPECT_EQ(got.bytes, with_nul("(turn 30)"));
    // Once the reply port is known, the first port gets nothing more.
    EXPECT_TRUE(server.quiet());
}

TEST(BasicClient, PortComesOnlyFromTheServersInitOrReconnectReply)
{
    // Both a first init reply and a reconnect reply set the command port.
    for (const char* reply : {"(init l 3 before_kick_off)", "(reconnect l 5 play_on)"}) {
        SCOPED_TRACE(reply);
        LoopbackPeer server;
        LoopbackPeer player_port;
        LoopbackPeer same_host;
        // A second loopback address lets the client tell a peer on another host from another port
        // on the same host.
        LoopbackPeer stranger("127.0.0.2");
        ASSERT_TRUE(stranger.ok());
        BasicClient client;
        const int client_port = connect_and_hello(client, server);
        ASSERT_NE(client_port, 0);
        // Stderr is captured so the report of the rejected datagrams can be checked at the end.
        testing::internal::CaptureStderr();

        // A stranger's init reply is never read, and takes no port.
        ASSERT_TRUE(stranger.sendTo(client_port, with_nul("(init r 9 play_on)")));
        // Another port of the server's host is not heard before the reply either; the
        // server's error reply comes from the port the init went to and moves nothing.
        ASSERT_TRUE(same_host.sendTo(client_port, with_nul("(error unknown_command)")));
        // Of the three datagrams only the server's error is read. recv_within returns at the first
        // accepted datagram, and message() shows that it is neither of the earlier two.
        ASSERT_TRUE(server.sendTo(client_port, with_nul("(error illegal_command_form)")));
        ASSERT_GT(recv_within(client), 0);
        EXPECT_STREQ(client.message(), "(error illegal_command_form)");
        // An error reply leaves commands going to the first port.
        client.sendMessage("(turn 1)");
        LoopbackPeer::Datagram got;
        ASSERT_TRUE(server.receive(&got));
        EXPECT_EQ(got.bytes, with_nul("(turn 1)"));

        // The real reply switches the command port to player_port for the next send.
        ASSERT_TRUE(player_port.sendTo(client_port, with_nul(reply)));
        ASSERT_GT(recv_within(client), 0);
        EXPECT_STREQ(client.message(), reply);
        client.sendMessage("(turn 2)");
        ASSERT_TRUE(player_port.receive(&got));
        EXPECT_EQ(got.bytes, with_nul("(turn 2)"));

        // From now on only that port is heard: forged referee calls from elsewhere are not.
        ASSERT_TRUE(same_host.sendTo(client_port, with_nul("(hear 10 referee time_over)")));
        // After the switch, even the server's first port is no longer heard, whatever it sends.
        ASSERT_TRUE(server.sendTo(client_port, with_nul("(init r 4 play_on)")));
        ASSERT_TRUE(stranger.sendTo(client_port, with_nul("(hear 10 referee time_over)")));
        ASSERT_TRUE(player_port.sendTo(client_port, with_nul("(sense_body 1)")));
        ASSERT_GT(recv_within(client), 0);
        EXPECT_STREQ(client.message(), "(sense_body 1)");
        // The 50 ms poll that comes up empty shows the other three were dropped, not queued behind
        // sense_body.
        EXPECT_EQ(recv_within(client, 50), 0);

        client.sendMessage("(turn 3)");
        ASSERT_TRUE(player_port.receive(&got));
        EXPECT_EQ(got.bytes, with_nul("(turn 3)"));
        EXPECT_TRUE(server.quiet(10));
        EXPECT_TRUE(same_host.quiet(10));
        const std::string err = testing::internal::GetCapturedStderr();
        // Drops from the other address are reported, and the report names that address.
        EXPECT_NE(err.find("127.0.0.2"), std::string::npos) << err;
    }
}

TEST(BasicClient, BeforeTheInitReplyOnlyTheReplyOrTheServersErrorIsRead)
{
    LoopbackPeer server;
    LoopbackPeer player_port;
    LoopbackPeer same_host;
    BasicClient client;
    const int client_port = connect_and_hello(client, server);
    ASSERT_NE(client_port, 0);

    testing::internal::CaptureStderr();
    // A stray referee call from another local port would end the player; nothing but the
    // reply to the init is read from there, and nothing but an error from the server's port.
    ASSERT_TRUE(same_host.sendTo(client_port, with_nul("(hear 0 referee time_over)")));
    ASSERT_TRUE(same_host.sendTo(client_port, with_nul("(error unknown_command)")));
    ASSERT_TRUE(server.sendTo(client_port, with_nul("(hear 0 referee time_over)")));
    ASSERT_TRUE(same_host.sendTo(client_port, with_nul("(sense_body 0)")));
    // None of the four datagrams is read within 100 ms, so message() is still empty.
    EXPECT_EQ(recv_within(client, 100), 0);
    EXPECT_STREQ(client.message(), "");

    // An error from the server's own port is the only thing other than the reply that gets through
    // before the reply.
    ASSERT_TRUE(server.sendTo(client_port, with_nul("(error no_more_team_or_player_or_goalie)")));
    ASSERT_GT(recv_within(client), 0);
    EXPECT_STREQ(client.message(), "(error no_more_team_or_player_or_goalie)");
    // The init is sent again after the error, and the server's port still receives it.
    client.sendMessage("(init NORVEL_base (version 15))");
    LoopbackPeer::Datagram got;
    ASSERT_TRUE(server.receive(&got));

    ASSERT_TRUE(player_port.sendTo(client_port, with_nul("(init r 2 before_kick_off)")));
    ASSERT_GT(recv_within(client), 0);
    EXPECT_STREQ(client.message(), "(init r 2 before_kick_off)");
    ASSERT_TRUE(player_port.sendTo(client_port, with_nul("(sense_body 0)")));
    ASSERT_GT(recv_within(client), 0);
    EXPECT_STREQ(client.message(), "(sense_body 0)");
    const std::string err = testing::internal::GetCapturedStderr();

    // One line for all the strays, naming the first.
    EXPECT_EQ(vorn_test::line_count(err), 1u) << err;
    // The report names same_host's port in the form :port], and it stays one line even though
    // several datagrams were dropped.
    EXPECT_NE(err.find(":" + std::to_string(same_host.port()) + "]"), std::string::npos) << err;
}

TEST(BasicClient, FullDatagramFitsAndLongerOneIsDropped)
{
    LoopbackPeer server;
    BasicClient client;
    const int client_port = connect_and_join(client, server);
    ASSERT_NE(client_port, 0);

    testing::internal::CaptureStderr();
    // The oversized datagram is sent first and dropped. The read returns the next one, which is
    // exactly MAX_MESG bytes, has no NUL and is kept in full.
    ASSERT_TRUE(server.sendTo(client_port, std::string(BasicClient::MAX_MESG + 1, 'a')));
    ASSERT_TRUE(server.sendTo(client_port, std::string(BasicClient::MAX_MESG, 'b')));
    EXPECT_EQ(recv_within(client), BasicClient::MAX_MESG);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(client.message()), std::string(BasicClient::MAX_MESG, 'b'));
    // There is one report line, and it names the size of the dropped datagram.
    EXPECT_EQ(vorn_test::line_count(err), 1u) << err;
    EXPECT_NE(err.find("8193"), std::string::npos) << err;
}

TEST(BasicClient, FloodOfLongDatagramsIsReportedOnceAndCountedAtTheEnd)
{
    LoopbackPeer server;
    BasicClient client;
    ScriptedAgent agent;
    int client_port = 0;
    join_and_record(agent, client, server, &client_port);
    agent.on_timeout = [&](int count, std::int64_t) {
        // events holds only start and timeout 1 on the first timeout, so the flood is sent once.
        // After the message the count restarts at 1 while events has grown, so this branch cannot
        // run again.
        if (count == 1 && agent.events.size() == 2) {
            for (int i = 0; i < 5; ++i) {
                server.sendTo(client_port, std::string(BasicClient::MAX_MESG + 1 + i, 'a'));
            }
            server.sendTo(client_port, with_nul("(sense_body 1)"));
        } else if (count == 2) {
            // Marking the server dead ends run(), which then calls handleExit.
            client.setServerAlive(false);
        }
    };

    testing::internal::CaptureStderr();
    client.run(&agent);
    const std::string err = testing::internal::GetCapturedStderr();
    // The five long datagrams leave no trace in events; only sense_body is read.
    EXPECT_EQ(agent.events,
              (std::vector<std::string>{"start", "timeout 1", "message", "(sense_body 1)",
                                        "timeout 1", "timeout 2", "exit"}));
    // The first one is reported as it comes; the count follows when the run ends.
    ASSERT_EQ(vorn_test::line_count(err), 2u) << err;
    EXPECT_NE(err.find("8193"), std::string::npos) << err;
    // The second line, written when run() ends, carries the total of 5 dropped datagrams.
    const std::string last = err.substr(err.find('\n') + 1);
    EXPECT_NE(last.find(" 5 "), std::string::npos) << err;
}

TEST(BasicClient, RefusedIntervalsAreReported)
{
    // Zero or less and 1 to 9 give different messages. 10 is the smallest accepted value and
    // prints nothing.
    const struct {
        long msec;
        const char* err;
    } cases[] = {
        {0, "***ERROR*** interval msec must be positive value. [0]\n"},
        {-3, "***ERROR*** interval msec must be positive value. [-3]\n"},
        {5, "***ERROR*** interval msec should be more than or equal 10. [5]\n"},
        {9, "***ERROR*** interval msec should be more than or equal 10. [9]\n"},
        {10, ""},
        {250, ""},
    };
    for (const auto& c : cases) {
        BasicClient client;
        testing::internal::CaptureStderr();
        client.setIntervalMSec(c.msec);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.msec;
    }
}

TEST(BasicClient, TimeoutsAreCountedAndAMessageResetsThem)
{
    // The interval given to connectTo, a later change (0: none) and the step that results.
    const struct {
        long connect_msec;
        long later_msec;
        int step;
    } cases[] = {
        {10, 0, 10},
        {20, 5, 20},   // refused: stays 20
        {20, -1, 20},  // refused
        {10, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.later_msec);
        LoopbackPeer server;
        BasicClient client;
        ScriptedAgent agent;
        int client_port = 0;
        agent.on_start = [&] {
            if (!client.connectTo("127.0.0.1", server.port(), c.connect_msec)) {
                return false;
            }
            // A refused change prints on stderr. The output is captured and discarded so it does
            // not show in the test's output.
            if (c.later_msec != 0) {
                testing::internal::CaptureStderr();
                client.setIntervalMSec(c.later_msec);
                testing::internal::GetCapturedStderr();
            }
            client.sendMessage("(init NORVEL_base (version 15))");
            LoopbackPeer::Datagram got;
            if (server.receive(&got)) {
                client_port = got.port;
            }
            // The reply to the init opens the way for the server's other messages.
            if (client_port == 0
                || !server.sendTo(client_port, with_nul("(init l 1 before_kick_off)"))
                || recv_within(client) <= 0) {
                return false;
            }
            return true;
        };
        int rounds = 0;
        // Timeouts with count 1 are ignored, so each round waits two intervals. The first round's
        // second timeout sends a message, which restarts the count at 1, and the second round's
        // second timeout ends the run.
        agent.on_timeout = [&](int count, std::int64_t) {
            if (count < 2) {
                return;
            }
            if (++rounds == 1) {
                server.sendTo(client_port, with_nul("(sense_body 1)"));
            } else {
                client.setServerAlive(false);
            }
        };
        agent.on_message = [&] {
            while (client.recvMessage() > 0) {
                agent.events.push_back(client.message());
            }
        };

        client.run(&agent);

        const std::vector<std::string> expected = {
            "start", "timeout 1", "timeout 2", "message", "(sense_body 1)",
            "timeout 1", "timeout 2", "exit",
        };
        EXPECT_EQ(agent.events, expected);
        // Each timeout comes on the interval's grid, counted in real milliseconds.
        ASSERT_EQ(agent.waited.size(), 4u);
        for (std::size_t i = 0; i < agent.waited.size(); ++i) {
            // i % 2 + 1 gives 1, 2, 1, 2. Each timeout must have waited at least its count times
            // the step since start or the last message, for example 40 ms for timeout 2 with step
            // 20.
            EXPECT_GE(agent.waited[i], c.step * static_cast<int>(i % 2 + 1)) << i;
        }
    }
}

TEST(BasicClient, SleepsUntilTheTimeoutTheAgentSaysIsDue)
{
    LoopbackPeer server;
    BasicClient client;
    ScriptedAgent agent;
    int client_port = 0;
    join_and_record(agent, client, server, &client_port);
    // Nothing due before 150 ms after the last message; then every 10 ms again.
    agent.next_timeout = [](int count, long interval) -> std::int64_t {
        // Count 0 puts the first timeout 150 ms after the last message. After that, timeout c is
        // due at (c + 1) times the interval, so with 10 ms the timeout after 15 is due at 160 ms.
        return count == 0 ? 150 : (count + 1) * static_cast<std::int64_t>(interval);
    };
    int timeouts = 0;
    // The first timeout sends a message and the third ends the run. That gives one wait up to 150
    // ms before the message and one up to 160 ms after it.
    agent.on_timeout = [&](int, std::int64_t) {
        if (++timeouts == 1) {
            server.sendTo(client_port, with_nul("(sense_body 1)"));
        } else if (timeouts == 3) {
            client.setServerAlive(false);
        }
    };

    const auto start = std::chrono::steady_clock::now();
    client.run(&agent);
    const auto took = std::chrono::steady_clock::now() - start;

    // No timeout on the grid points before 150 ms: the 15th is the first after each message.
    EXPECT_EQ(agent.events,
              (std::vector<std::string>{"start", "timeout 15", "message", "(sense_body 1)",
                                        "timeout 15", "timeout 16", "exit"}));
    ASSERT_EQ(agent.waited.size(), 3u);
    EXPECT_GE(agent.waited[0], 150);
    EXPECT_GE(agent.waited[1], 150);
    EXPECT_GE(agent.waited[2], 160);
    // The 150 ms wait before the message and the 160 ms wait after it add up to the 310 ms floor.
    EXPECT_GE(took, std::chrono::milliseconds(310));
}

TEST(BasicClient, FailedStartStillEndsWithOneExit)
{
    // A start hook that says no, and one whose connection failed but that says yes anyway.
    const std::string bad_host = std::string(70, 'a') + ".invalid";
    for (bool hook_result : {false, true}) {
        BasicClient client;
        ScriptedAgent agent;
        agent.on_start = [&] {
            testing::internal::CaptureStderr();
            const bool connected = client.connectTo(bad_host.c_str(), 6000, 10);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(connected);
            // The socket's two lines say why, then the client's.
            EXPECT_EQ(err.rfind("***ERROR*** BasicSocket::setAddr() failed to find host [", 0), 0u)
                << err;
            EXPECT_NE(err.find("\nBasicClinet::connectTo() Failed to create connection.\n"),
                      std::string::npos)
                << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
            return hook_result;
        };
        // Whether the hook returns true or false, run() logs no timeouts and calls handleExit
        // once.
        client.run(&agent);
        EXPECT_FALSE(client.isServerAlive());
        EXPECT_EQ(agent.events, (std::vector<std::string>{"start", "exit"}));
        // The dead connection reports failure on use.
        testing::internal::CaptureStderr();
        // After a failed connect, both send and receive return -1. Their error output is captured
        // and discarded.
        EXPECT_EQ(client.sendMessage("(bye)"), -1);
        EXPECT_EQ(client.recvMessage(), -1);
        testing::internal::GetCapturedStderr();
    }
}

namespace {

// Arms a one-shot real-time timer. it_interval stays zero from the value-initialization, so
// SIGALRM fires once after msec, and an msec of 0 disarms the timer.
void alarm_in_msec(int msec)
{
    itimerval timer{};
    timer.it_value.tv_sec = msec / 1000;
    timer.it_value.tv_usec = (msec % 1000) * 1000;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

TEST(BasicClient, ExitSignalEndsTheLoopNormally)
{
    struct sigaction action {};
    // The client's own handler records the signal number, which exitSignal() then reports.
    action.sa_handler = &BasicClient::recordExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    struct sigaction old_action {};
    ASSERT_EQ(::sigaction(SIGALRM, &action, &old_action), 0);

    // The signal comes while select() waits (a long interval), or while a hook runs.
    for (bool during_select : {true, false}) {
        SCOPED_TRACE(during_select);
        // The recorded signal persists across runs, so it is cleared before each case.
        BasicClient::clearExitSignal();
        LoopbackPeer server;
        BasicClient client;
        ScriptedAgent agent;
        agent.on_start = [&] {
            const bool ok = client.connectTo("127.0.0.1", server.port(), 10);
            if (during_select) {
                // A 5 s interval keeps run() inside select() when the 50 ms alarm fires. The
                // duration check of under 2 s shows the wait was cut short.
                client.setIntervalMSec(5000);
                alarm_in_msec(50);
            }
            return ok;
        };
        agent.on_timeout = [&](int count, std::int64_t) {
            // In the hook case the signal is raised during the second timeout, so both timeouts
            // are logged before the exit.
            if (count == 2) {
                ::raise(SIGALRM);
            }
        };

        testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        const int status = client.run(&agent);
        const auto took = std::chrono::steady_clock::now() - start;
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(BasicClient::exitSignal(), SIGALRM);
        // run() returns 1 when a signal ends the loop.
        EXPECT_EQ(status, 1);
        EXPECT_LT(took, std::chrono::milliseconds(2000));
        EXPECT_EQ(err, "Killed. Exiting...\n");  // not through the error path
        // The loop ended by itself: the agent is still connected and gets its one exit call.
        EXPECT_TRUE(client.isServerAlive());
        const std::vector<std::string> expected = during_select
            ? std::vector<std::string>{"start", "exit"}
            : std::vector<std::string>{"start", "timeout 1", "timeout 2", "exit"};
        EXPECT_EQ(agent.events, expected);
    }

    // Disarms any timer still pending, then restores the previous handler and clears the signal
    // for later tests.
    alarm_in_msec(0);
    ::sigaction(SIGALRM, &old_action, nullptr);
    BasicClient::clearExitSignal();
}

TEST(BasicClient, CompressionLevelsOutsideZeroToNineAreRefused)
{
    BasicClient client;
    // Each call returns the level in force before it. A refused level leaves the current one
    // unchanged: after 9, asking for 10 returns 9 and keeps 9, so asking for 3 also returns 9.
    const struct {
        int level;
        int returned;
        const char* err;
    } steps[] = {
        {-1, 0, "***ERROR*** unsupported compression level -1\n"},
        {10, 0, "***ERROR*** unsupported compression level 10\n"},
        {9, 0, ""},
        {10, 9, "***ERROR*** unsupported compression level 10\n"},
        {3, 9, ""},
        {0, 3, ""},
        {0, 0, ""},
    };
    for (const auto& s : steps) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(client.setCompressionLevel(s.level), s.returned) << s.level;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), s.err) << s.level;
    }
}

TEST(BasicClient, CompressedMessagesBothWaysAndACorruptOneIsDropped)
{
    LoopbackPeer server;
    BasicClient client;
    const int client_port = connect_and_join(client, server);
    ASSERT_NE(client_port, 0);
    const vorn_test::TempFile log;
    const std::string& log_path = log.path();
    // The log is opened after the join, so its first line is the init reply, as the final check
    // shows.
    ASSERT_TRUE(client.openOfflineLog(log_path));

    // Level 6 is set on the client, and the server side uses its own compressor and decompressor.
    client.setCompressionLevel(6);
    vorn::GZCompressor server_deflate(6);
    vorn::GZDecompressor server_inflate;

    // Outgoing: deflated text with its NUL.
    const int sent = client.sendMessage("(dash 100)");
    LoopbackPeer::Datagram got;
    ASSERT_TRUE(server.receive(&got));
    // The return value counts the deflated bytes actually sent, not the text's length.
    EXPECT_EQ(sent, static_cast<int>(got.bytes.size()));
    std::string text;
    server_inflate.decompress(got.bytes.data(), static_cast<int>(got.bytes.size()), text);
    // The NUL is compressed along with the text.
    EXPECT_EQ(text, with_nul("(dash 100)"));

    // Incoming: a good one, a corrupt one, a good one.
    const std::string first = with_nul("(sense_body 3 (view_mode high normal))");
    const std::string second = with_nul("(see 3 ((b) 10 0))");
    std::string z1, z2;
    server_deflate.compress(first.data(), static_cast<int>(first.size()), z1);
    server_deflate.compress(second.data(), static_cast<int>(second.size()), z2);
    std::string corrupt = z2;
    // Changing the first byte leaves a datagram that cannot be inflated.
    corrupt[0] = '\x01';

    ASSERT_TRUE(server.sendTo(client_port, z1));
    EXPECT_EQ(recv_within(client), static_cast<int>(z1.size()));
    EXPECT_STREQ(client.message(), "(sense_body 3 (view_mode high normal))");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(server.sendTo(client_port, corrupt));
    ASSERT_TRUE(server.sendTo(client_port, z2));
    // The return is the compressed size of the datagram read. The corrupt datagram before it is
    // dropped with one report line.
    EXPECT_EQ(recv_within(client), static_cast<int>(z2.size()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(client.message(), "(see 3 ((b) 10 0))");
    EXPECT_EQ(vorn_test::line_count(err), 1u) << err;

    // Back to plain text.
    client.setCompressionLevel(0);
    // Level 0 sends plain text again: 8 characters plus the NUL.
    EXPECT_EQ(client.sendMessage("(turn 5)"), 9);
    ASSERT_TRUE(server.receive(&got));
    EXPECT_EQ(got.bytes, with_nul("(turn 5)"));
    ASSERT_TRUE(server.sendTo(client_port, with_nul("(hear 3 referee play_on)")));
    ASSERT_GT(recv_within(client), 0);
    EXPECT_STREQ(client.message(), "(hear 3 referee play_on)");

    // Appends a (think) line to the log.
    client.printOfflineThink();
    // The log holds texts only: no NUL bytes, nothing of the corrupt datagram.
    EXPECT_EQ(vorn_test::file_text(log_path),
              "(init l 1 before_kick_off)\n"
              "(sense_body 3 (view_mode high normal))\n(see 3 ((b) 10 0))\n"
              "(hear 3 referee play_on)\n(think)\n");
}

TEST(BasicClient, CompressedDatagramThatInflatesTooFarIsDropped)
{
    LoopbackPeer server;
    BasicClient client;
    const int client_port = connect_and_join(client, server);
    ASSERT_NE(client_port, 0);
    client.setCompressionLevel(6);
    vorn::GZCompressor server_deflate(9);

    // 200 KiB of text in a few hundred bytes: no server message is that long.
    const std::string bomb = with_nul("(see 1 " + std::string(200 * 1024, ' ') + ")");
    const std::string good = with_nul("(sense_body 4)");
    std::string z_bomb, z_good;
    server_deflate.compress(bomb.data(), static_cast<int>(bomb.size()), z_bomb);
    server_deflate.compress(good.data(), static_cast<int>(good.size()), z_good);
    // The compressed datagram is well under MAX_MESG, so only its inflated size can get it
    // rejected.
    ASSERT_LT(z_bomb.size(), static_cast<std::size_t>(BasicClient::MAX_MESG));

    testing::internal::CaptureStderr();
    ASSERT_TRUE(server.sendTo(client_port, z_bomb));
    ASSERT_TRUE(server.sendTo(client_port, z_good));
    EXPECT_EQ(recv_within(client), static_cast<int>(z_good.size()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(client.message()).substr(0, 40), "(sense_body 4)");
    // There is one report line, for the dropped datagram.
    EXPECT_EQ(vorn_test::line_count(err), 1u) << err;
}

TEST(BasicClient, OfflineLogIsWrittenAndReplayed)
{
    const std::vector<std::string> messages =
        vorn_test::fixture_lines("common/server_messages.txt");
    ASSERT_EQ(messages.size(), 4u);
    const vorn_test::TempFile log;
    const std::string& log_path = log.path();

    {
        LoopbackPeer server;
        BasicClient client;
        const int client_port = connect_and_hello(client, server);
        ASSERT_NE(client_port, 0);
        ASSERT_TRUE(server.sendTo(client_port, with_nul(messages[0])));
        ASSERT_GT(recv_within(client), 0);
        // Opened on the init reply, which becomes the first line.
        ASSERT_TRUE(client.openOfflineLog(log_path));
        EXPECT_EQ(vorn_test::file_text(log_path), messages[0] + "\n");
        for (size_t i = 1; i < messages.size(); ++i) {
            ASSERT_TRUE(server.sendTo(client_port, with_nul(messages[i])));
            ASSERT_GT(recv_within(client), 0);
        }
        // Writes the think line after the fourth message, before the last sense_body.
        client.printOfflineThink();
        ASSERT_TRUE(server.sendTo(client_port, with_nul("(sense_body 1)")));
        ASSERT_GT(recv_within(client), 0);
    }  // the client flushes the last, unflushed line

    std::vector<std::string> expected = messages;
    expected.push_back("(think)");
    expected.push_back("(sense_body 1)");
    // The log holds the texts in order, then (think), then the last message, which is written when
    // the client is destroyed.
    EXPECT_EQ(vorn_test::read_lines(log_path), expected);

    BasicClient replay;
    // In OFFLINE mode the log is read in place of a socket. connectTo opens nothing, and
    // sendMessage returns 1 without sending.
    replay.setClientMode(BasicClient::OFFLINE);
    EXPECT_TRUE(replay.connectTo("127.0.0.1", 6000, 10));  // opens nothing offline
    EXPECT_EQ(replay.sendMessage("(turn 1)"), 1);
    ASSERT_TRUE(replay.openOfflineLog(log_path));

    ScriptedAgent agent;
    std::vector<std::string> replayed;
    agent.on_start_offline = [&] {
        // Offline, the start hook itself marks the server alive. run() then reads until the log
        // ends and marks it dead.
        replay.setServerAlive(true);
        return true;
    };
    agent.on_message_offline = [&] {
        const int n = replay.recvMessage();
        if (n > 0) {
            replayed.push_back(replay.message());
            // Offline, the returned count is the text's length, with no NUL counted.
            EXPECT_EQ(n, static_cast<int>(replayed.back().size()));
        }
    };
    replay.run(&agent);
    EXPECT_EQ(replayed, expected);
    EXPECT_EQ(agent.events, (std::vector<std::string>{"start offline", "exit"}));
    EXPECT_FALSE(replay.isServerAlive());
}

TEST(BasicClient, OfflineReadingSkipsEmptyLinesAndStopsAtTheEnd)
{
    // Empty lines at the start, repeated and in between are skipped, and the last line is read
    // even without a newline.
    const vorn_test::TempFile file(
        "\n(init l 2 before_kick_off)\n\n\n(think)\n\n(see 1)");  // no final newline
    const std::string& path = file.path();
    BasicClient client;
    client.setClientMode(BasicClient::OFFLINE);
    ASSERT_TRUE(client.openOfflineLog(path));
    client.setServerAlive(true);

    const struct {
        int n;
        const char* text;
    } reads[] = {{26, "(init l 2 before_kick_off)"}, {7, "(think)"}, {7, "(see 1)"}};
    for (const auto& r : reads) {
        EXPECT_EQ(client.recvMessage(), r.n);
        EXPECT_STREQ(client.message(), r.text);
        EXPECT_TRUE(client.isServerAlive());
    }
    // Past the last line recvMessage returns 0 and marks the server dead, which is what ends an
    // offline run.
    EXPECT_EQ(client.recvMessage(), 0);
    EXPECT_FALSE(client.isServerAlive());
}

TEST(BasicClient, OfflineLogThatCannotOpenIsReported)
{
    // The path is inside a directory that does not exist, so opening fails in either mode.
    const std::string missing = temp_path("no_such_dir") + "/x.ocl";
    for (BasicClient::Mode mode : {BasicClient::ONLINE, BasicClient::OFFLINE}) {
        BasicClient client;
        client.setClientMode(mode);
        EXPECT_FALSE(client.openOfflineLog(missing)) << mode;
        client.printOfflineThink();  // nothing open: nothing happens
    }
}
