// The player agent's decision: when it runs, what one decision sends, the see
// synchronisation, the command gates, and the replay of an offline client log.

#include <vorn/common/basic_client.h>
#include <vorn/common/logger.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/offside_line_message.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/see_state.h>
#include <vorn/player/self_object.h>
#include <vorn/player/soccer_intention.h>
#include <vorn/player/view_action.h>
#include <vorn/time/time_stamp.h>

#include "support/fixture_lines.h"
#include "support/loopback_peer.h"
#include "support/scoped_debug_log.h"
#include "support/server_param_fixture.h"
#include "support/stream_capture.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using vorn_test::LoopbackPeer;
using vorn_test::StreamCapture;
using vorn_test::TempDir;

// Messages of a version-14 server; the kick-off game for the replay.
const char* const CAPTURE = "server-capture-v14.txt";
// The captured kick-off game that the replay tests play and that the checked-in replay log must
// match.
const char* const GAME = "server-capture-v15-kickoff.txt";

// A player whose decision is a function set by the test; it records, for every decision, the
// game time, its own and the ball's position and the commands registered.
class TestPlayer : public vorn::PlayerAgent {
public:
    // Called from actionImpl; when unset, the agent decides nothing but communicationImpl still
    // records a line.
    std::function<void(TestPlayer&)> decide;
    // One line per decision: the time, self and ball positions, then the body, neck and view
    // commands. Comparing these vectors checks that two runs took the same decisions.
    std::vector<std::string> decisions;

    using PlayerAgent::handleMessage;
    using PlayerAgent::handleMessageOffline;
    using PlayerAgent::handleStart;
    using PlayerAgent::handleStartOffline;
    using PlayerAgent::handleTimeout;
    using PlayerAgent::nextTimeoutMSec;

protected:
    void actionImpl() override
    {
        if (decide) {
            decide(*this);
        }
    }

    // Runs after the neck, view and arm actions, while the commands are still registered.
    void communicationImpl() override
    {
        // Runs after the decision and the neck, view and arm actions, so the commands read here
        // are the ones about to be sent.
        std::ostringstream os;
        os << world().time() << " self" << point(world().self().pos()) << " ball"
           << point(world().ball().pos()) << ' ';
        if (effector().bodyCommand()) effector().bodyCommand()->toStr(os);
        if (effector().turnNeckCommand()) effector().turnNeckCommand()->toStr(os);
        if (effector().changeViewCommand()) effector().changeViewCommand()->toStr(os);
        decisions.push_back(os.str());
    }

private:
    // Prints an unknown position as "(-)" and a known one with three decimals, for example (-10,
    // 5) as "(-10.000 5.000)".
    static std::string point(const vorn::Vector2D& p)
    {
        if (!p.isValid()) return "(-)";
        char buf[64];
        std::snprintf(buf, sizeof(buf), "(%.3f %.3f)", p.x, p.y);
        return buf;
    }
};

// Move before kick-off; then turn a little, dash now and then and look around.
void
simpleDecision(TestPlayer& p)
{
    // Before kick-off it moves. Otherwise it dashes when the cycle is a multiple of 3 and turns on
    // other cycles. The neck goes to +30 on even cycles and -30 on odd ones. Cycle 1 gives "(turn
    // 15)(turn_neck -30)" and cycle 3 gives "(dash 60)(turn_neck -30)".
    const vorn::WorldModel& wm = p.world();
    if (wm.gameMode().type() == vorn::GameMode::BeforeKickOff) {
        p.doMove(-10.0, 5.0);
    } else if (wm.time().cycle() % 3 == 0) {
        p.doDash(60.0, vorn::AngleDeg(0.0));
    } else {
        p.doTurn(vorn::AngleDeg(15.0));
    }
    p.doTurnNeck(vorn::AngleDeg(wm.time().cycle() % 2 == 0 ? 30.0 : -30.0));
}

// The pointers point into args' strings, so args must outlive the returned vector.
std::vector<const char*>
argv_of(const std::vector<std::string>& args)
{
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    return argv;
}

// An agent connected to a fake server on the loopback address; the test sends the server's
// messages and reads the agent's datagrams.
class OnlineRun {
public:
    // The fake server socket; the agent's datagrams arrive here.
    LoopbackPeer server;
    vorn::BasicClient client;
    TestPlayer agent;
    // Learned from the source port of the agent's init datagram.
    int agent_port = 0;

    // Starts the agent and answers its init with reply; false when that did not work.
    bool start(const std::string& reply, std::vector<std::string> args = {})
    {
        // The program name and server address come first, so options passed by the caller follow
        // them.
        args.insert(args.begin(), {"player", "--host", "127.0.0.1", "--port",
                                   std::to_string(server.port())});
        std::vector<const char*> argv = argv_of(args);
        {
            // Captures stdout so init's console output stays out of the test's.
            StreamCapture out(std::cout);
            if (!agent.init(&client, static_cast<int>(argv.size()), argv.data())) return false;
        }
        // handleStart sends the init command; receiving it tells the fake server which port to
        // answer.
        if (!agent.handleStart()) return false;
        LoopbackPeer::Datagram init;
        if (!server.receive(&init)) return false;
        agent_port = init.port;
        StreamCapture err(std::cerr);
        deliver(reply);
        LoopbackPeer::Datagram settings;
        // Reads and drops whatever the agent sends after the init reply, waiting at most 100 ms;
        // the result is not checked.
        server.receive(&settings, 100);
        return true;
    }

    // Sends one message to the agent and lets it handle what arrived.
    void deliver(const std::string& msg)
    {
        // Each server message goes out with a trailing NUL. The 2 ms sleep lets the datagram
        // arrive before handleMessage reads the socket.
        server.sendTo(agent_port, msg + std::string(1, '\0'));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        agent.handleMessage();
    }

    // Every datagram the agent sent that arrives within a short wait, as text.
    std::vector<std::string> sent()
    {
        std::vector<std::string> texts;
        LoopbackPeer::Datagram d;
        // Waits up to 20 ms for each datagram and stops at the first gap. c_str cuts each datagram
        // at its first NUL.
        while (server.receive(&d, 20)) {
            texts.push_back(d.bytes.c_str());
        }
        return texts;
    }
};

std::string
replace(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced, and the text is returned unchanged when it is absent.
    const std::size_t pos = text.find(from);
    if (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

std::string
server_param(bool synch_mode)
{
    // The server_param line has its synch mode rewritten to 0 for normal mode. Otherwise the
    // captured line is kept as it is.
    const std::string line = vorn_test::first_fixture_line(CAPTURE, "(server_param ");
    return synch_mode ? line : replace(line, "(synch_mode 1)", "(synch_mode 0)");
}

// The sense_body of the capture at cycle n, with the tackle freeze given.
std::string
sense_body(int n, int tackle_expires = 0)
{
    // Reuses the capture's cycle-0 sense_body with a new cycle number and tackle time. For
    // example, sense_body(5, 4) carries "(sense_body 5 " and "(tackle (expires 4)".
    std::string line = vorn_test::first_fixture_line(CAPTURE, "(sense_body 0 ");
    line = replace(line, "(sense_body 0 ", "(sense_body " + std::to_string(n) + " ");
    return replace(line, "(tackle (expires 0)",
                   "(tackle (expires " + std::to_string(tackle_expires) + ")");
}

std::string
see(int n)
{
    // The capture's cycle-0 see, renumbered to cycle n.
    const std::string line = vorn_test::first_fixture_line(CAPTURE, "(see 0 ");
    return replace(line, "(see 0 ", "(see " + std::to_string(n) + " ");
}

// Parameter messages of the capture after the init reply, with the server mode chosen.
std::vector<std::string>
parameter_messages(bool synch_mode)
{
    // Order: server_param, then player_param, then every player_type line of the capture.
    std::vector<std::string> lines{server_param(synch_mode),
                                   vorn_test::first_fixture_line(CAPTURE, "(player_param ")};
    for (const std::string& t : vorn_test::fixture_lines(CAPTURE, "(player_type ")) {
        lines.push_back(t);
    }
    return lines;
}

// The agents' runs set the process-wide parameters and may open the debug log: both are put
// back after every test.
class PlayerAgentDecision : public vorn_test::ServerParamFixture {
protected:
    void TearDown() override
    {
        // The debug log is idled before the base fixture restores the parameters.
        vorn_test::ScopedDebugLog::idle();
        ServerParamFixture::TearDown();
    }
};

//
// decision timing
//

TEST_F(PlayerAgentDecision, NormalModeDecidesAtTheWaitThresholdWithOneMessage)
{
    // Normal mode here: no decision comes from the sense_body alone; the agent waits for a see or
    // the time threshold.
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 play_on)"));
    run.agent.decide = simpleDecision;
    for (const std::string& m : parameter_messages(false)) run.deliver(m);
    run.deliver("(hear 0 referee play_on)");
    run.sent();

    StreamCapture err(std::cerr);
    const auto before = std::chrono::steady_clock::now();
    run.deliver(sense_body(1));
    const auto after = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.agent.decisions.empty());

    using ms = std::chrono::milliseconds;
    int count = 0;
    // Polls every 10 ms with counts 1, 2, ..., so the decision must come on a timeout, not on a
    // message.
    while (run.agent.decisions.empty() && count < 100) {
        std::this_thread::sleep_for(ms(10));
        ++count;
        const auto call = std::chrono::steady_clock::now();
        run.agent.handleTimeout(count, count * 10);
        const auto done = std::chrono::steady_clock::now();
        if (run.agent.decisions.empty()) {
            // no decision while certainly fewer than 75 ms had passed
            EXPECT_LT(std::chrono::duration_cast<ms>(call - after).count(), 75 + 5) << count;
        } else {
            EXPECT_GE(std::chrono::duration_cast<ms>(done - before).count(), 75) << count;
        }
    }
    // Exactly one decision for cycle 1, then, after up to 100 polls.
    ASSERT_EQ(run.agent.decisions.size(), 1u);

    // later timeouts of the same cycle do not decide again
    for (int i = 1; i <= 5; ++i) run.agent.handleTimeout(count + i, (count + i) * 10);
    EXPECT_EQ(run.agent.decisions.size(), 1u);

    // The whole decision goes out as one datagram, with the body and neck commands together.
    const std::vector<std::string> sent = run.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "(turn 15)(turn_neck -30)");
    // The warning is expected even though the decision turned the neck.
    EXPECT_NE(err.text().find("WARNING. no turn_neck."), std::string::npos);
}

TEST_F(PlayerAgentDecision, NormalModeDecidesAtOnceOnTheSeeOfTheCycle)
{
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 play_on)"));
    run.agent.decide = simpleDecision;
    for (const std::string& m : parameter_messages(false)) run.deliver(m);
    run.deliver("(hear 0 referee play_on)");
    run.sent();

    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    run.deliver(sense_body(3));
    EXPECT_TRUE(run.agent.decisions.empty());
    // The see of the current cycle triggers the decision without waiting for a timeout.
    run.deliver(see(3));
    ASSERT_EQ(run.agent.decisions.size(), 1u);
    EXPECT_EQ(run.agent.world().seeTime().cycle(), 3);

    // Past the threshold and with a repeated see, the cycle that already decided does not decide
    // again.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    for (int i = 1; i <= 10; ++i) run.agent.handleTimeout(i, i * 10);
    run.deliver(see(3));  // a second see of the cycle
    EXPECT_EQ(run.agent.decisions.size(), 1u);

    const std::vector<std::string> sent = run.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "(dash 60)(turn_neck -30)");
}

TEST_F(PlayerAgentDecision, NewCycleWithoutItsSenseBodyWaitsTwoTimeouts)
{
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 play_on)"));
    run.agent.decide = simpleDecision;
    for (const std::string& m : parameter_messages(false)) run.deliver(m);
    run.deliver("(hear 0 referee play_on)");

    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    run.deliver(sense_body(5));
    run.deliver(see(5));
    ASSERT_EQ(run.agent.decisions.size(), 1u);

    // the clock moves to cycle 6 by a hear; the sense_body of cycle 6 is late
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    // A hear stamped with cycle 6 moves the clock to a cycle that has no sense_body yet.
    run.deliver("(hear 6 self hello)");
    run.agent.handleTimeout(1, 10);
    run.agent.handleTimeout(2, 20);
    EXPECT_EQ(run.agent.decisions.size(), 1u);
    // The third timeout after the new cycle decides, stamped [6, 0].
    run.agent.handleTimeout(3, 30);
    ASSERT_EQ(run.agent.decisions.size(), 2u);
    EXPECT_EQ(run.agent.decisions.back().rfind("[6, 0]", 0), 0u) << run.agent.decisions.back();
    // One datagram per decision: cycle 5's and cycle 6's.
    EXPECT_EQ(run.sent().size(), 2u);
}

TEST_F(PlayerAgentDecision, SynchronousModeDecidesOnlyOnThink)
{
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 before_kick_off)"));
    run.agent.decide = simpleDecision;
    for (const std::string& m : parameter_messages(true)) run.deliver(m);
    run.sent();

    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    // In synch mode neither sense_body, see nor timeouts past 75 ms trigger a decision.
    run.deliver(sense_body(0));
    run.deliver(see(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    for (int i = 1; i <= 10; ++i) run.agent.handleTimeout(i, i * 10);
    EXPECT_TRUE(run.agent.decisions.empty());

    // Only "(think)" decides.
    run.deliver("(think)");
    ASSERT_EQ(run.agent.decisions.size(), 1u);
    // the clock did not advance: "(think)" still decides
    run.deliver("(think)");
    EXPECT_EQ(run.agent.decisions.size(), 2u);

    // each decision is one message; before kick-off the agent first narrows its view to
    // find the see rhythm, as a message of its own
    const std::vector<std::string> sent = run.sent();
    // The narrowing view change goes out on its own, before the two decisions' messages.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "(change_view narrow low)");
    EXPECT_EQ(sent[1].rfind("(move -10 5)(turn_neck 30)", 0), 0u) << sent[1];
    EXPECT_EQ(sent[2].rfind("(move -10 5)(turn_neck 30)", 0), 0u) << sent[2];
    EXPECT_EQ(run.agent.effector().commandCount(vorn::PlayerCommand::CHANGE_VIEW), 1);
}

TEST_F(PlayerAgentDecision, SilenceEndsTheRun)
{
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 play_on)"));
    StreamCapture out(std::cout);
    // With the default 5-second limit, 5000 ms of silence is not yet past the limit; 5010 ms is.
    run.agent.handleTimeout(500, 5000);
    EXPECT_TRUE(run.client.isServerAlive());
    run.agent.handleTimeout(501, 5010);
    EXPECT_FALSE(run.client.isServerAlive());
    // The message carries the player number 7 from the init reply.
    EXPECT_NE(out.text().find("7: waited 5 seconds. server down??"), std::string::npos)
        << out.text();
}

TEST_F(PlayerAgentDecision, SilenceLimitBeyondTheIntRangeCountsInWideMilliseconds)
{
    OnlineRun run;
    // 3,000,000 s is 3,000,000,000 ms, which is above INT_MAX (2,147,483,647), so the limit only
    // fits in a wider integer.
    ASSERT_TRUE(run.start("(init l 7 play_on)", {"--server_wait_seconds", "3000000"}));
    StreamCapture out(std::cout);
    vorn::TimeStamp now;
    now.setCurrent();
    // The silence timeout is the limit plus 1 ms, here 3000000001.
    EXPECT_EQ(run.agent.nextTimeoutMSec(0, 10, now), 3000000001LL);
    run.agent.handleTimeout(501, 5010);
    // At exactly the limit the server still counts as alive; one millisecond more ends the run.
    run.agent.handleTimeout(INT_MAX, 3000000000LL);
    EXPECT_TRUE(run.client.isServerAlive());
    run.agent.handleTimeout(INT_MAX, 3000000001LL);
    EXPECT_FALSE(run.client.isServerAlive());
    EXPECT_NE(out.text().find("7: waited 3000000 seconds. server down??"), std::string::npos)
        << out.text();
}

// The timeout the client sleeps to is the first one at which the agent decides; with
// nothing to decide it is the silence limit.
TEST_F(PlayerAgentDecision, NextTimeoutIsTheDecisionsOrTheSilenceLimit)
{
    using ms = std::chrono::milliseconds;
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 play_on)"));
    run.agent.decide = simpleDecision;
    for (const std::string& m : parameter_messages(false)) run.deliver(m);
    run.deliver("(hear 0 referee play_on)");
    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    vorn::TimeStamp start;
    start.setCurrent();
    // before any sense_body only the silence is due
    EXPECT_EQ(run.agent.nextTimeoutMSec(0, 10, start), 5001);

    run.deliver(sense_body(1));
    vorn::TimeStamp wait_start;
    wait_start.setCurrent();
    // The threshold measured from the sense_body's arrival, rounded onto the 10 ms timeout grid.
    const std::int64_t due = run.agent.nextTimeoutMSec(0, 10, wait_start);
    // the wait threshold (75 ms after sense_body) on the grid of 10 ms from the last message
    EXPECT_EQ(due % 10, 0);
    EXPECT_GE(due, 70);
    EXPECT_LE(due, 80);
    // Past the threshold, the next due time is one tick after the count given: (due/10 + 2 + 1) *
    // 10 = due + 30.
    EXPECT_EQ(run.agent.nextTimeoutMSec(static_cast<int>(due / 10) + 2, 10, wait_start),
              due + 30);
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + ms(due));
    run.agent.handleTimeout(static_cast<int>(due / 10), due);
    ASSERT_EQ(run.agent.decisions.size(), 1u);
    // decided: nothing but the silence until the next message
    EXPECT_EQ(run.agent.nextTimeoutMSec(static_cast<int>(due / 10), 10, wait_start), 5001);

    // a new cycle by a hear, before its sense_body: the third timeout
    run.deliver("(hear 2 self hello)");
    wait_start.setCurrent();
    // The third tick of the interval: 3 * 10 = 30 and 3 * 25 = 75. With 4 timeouts already counted
    // the next tick is 5 * 10 = 50.
    EXPECT_EQ(run.agent.nextTimeoutMSec(0, 10, wait_start), 30);
    EXPECT_EQ(run.agent.nextTimeoutMSec(0, 25, wait_start), 75);
    EXPECT_EQ(run.agent.nextTimeoutMSec(4, 10, wait_start), 50);

    // the see of the cycle decides at once, as its message arrives
    run.deliver(sense_body(3));
    run.deliver(see(3));
    ASSERT_EQ(run.agent.decisions.size(), 2u);
    wait_start.setCurrent();
    // The see decided at once, so only the silence limit is left.
    EXPECT_EQ(run.agent.nextTimeoutMSec(0, 10, wait_start), 5001);
}

TEST_F(PlayerAgentDecision, SynchronousModeWaitsOnlyForTheSilenceLimit)
{
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 play_on)", {"--server_wait_seconds", "2"}));
    run.agent.decide = simpleDecision;
    for (const std::string& m : parameter_messages(true)) run.deliver(m);
    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    run.deliver(sense_body(1));
    vorn::TimeStamp wait_start;
    wait_start.setCurrent();
    // With a 2-second limit the silence timeout is 2001. An interval longer than that, 3000, is
    // returned as it is.
    EXPECT_EQ(run.agent.nextTimeoutMSec(0, 10, wait_start), 2001);
    EXPECT_EQ(run.agent.nextTimeoutMSec(0, 3000, wait_start), 3000);
}

TEST_F(PlayerAgentDecision, SlowDownFactorBelowOneCountsAsOne)
{
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 play_on)"));
    run.agent.decide = simpleDecision;
    for (const std::string& m : parameter_messages(false)) run.deliver(m);
    run.deliver("(hear 0 referee play_on)");
    run.sent();

    // the agent refuses such a value when it arrives; the timing must not rely on that
    ASSERT_TRUE(vorn::ServerParam::instance().parse("(server_param (slow_down_factor 0))", 14.0));
    ASSERT_EQ(vorn::ServerParam::i().slowDownFactor(), 0);

    StreamCapture err(std::cerr);
    run.deliver(sense_body(1));
    run.agent.handleTimeout(1, 10);  // would divide by zero
    EXPECT_TRUE(run.agent.decisions.empty());  // a threshold of 0 would decide at once
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    // After 80 ms the factor counts as 1: the 75 ms threshold has passed and exactly one decision
    // follows.
    run.agent.handleTimeout(2, 20);
    run.agent.handleTimeout(3, 30);
    EXPECT_EQ(run.agent.decisions.size(), 1u);
}

//
// see synchronisation
//

TEST_F(PlayerAgentDecision, NormalModeSynchronisesTheSeesByViewChanges)
{
    OnlineRun run;
    ASSERT_TRUE(run.start("(init l 7 before_kick_off)"));
    for (const std::string& m : parameter_messages(false)) run.deliver(m);
    run.sent();

    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);

    // before kick-off an unsynchronised see narrows the view at once, in its own message
    run.deliver(sense_body(0));
    run.deliver(see(0));
    std::vector<std::string> sent = run.sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "(change_view narrow low)");
    EXPECT_EQ(run.agent.effector().commandCount(vorn::PlayerCommand::CHANGE_VIEW), 1);
    EXPECT_EQ(run.agent.world().self().viewWidth(), vorn::ViewWidth::NARROW);
    EXPECT_EQ(run.agent.world().self().viewQuality(), vorn::ViewQuality::LOW);
    EXPECT_NE(err.text().find("  prepare see synch"), std::string::npos);
    EXPECT_FALSE(run.agent.seeState().isSynch());

    // in play with a narrow, high view: three sees in one cycle and two in the next, and the
    // next see finds the rhythm; the view goes back to normal width
    run.deliver("(hear 1 referee play_on)");
    // The cycle's sense_body reporting a high, narrow view, the mode that needs more than one see
    // per cycle.
    auto body = [&](int n) {
        return replace(sense_body(n), "(view_mode high normal)", "(view_mode high narrow)");
    };
    run.deliver(body(1));
    for (int i = 0; i < 3; ++i) run.deliver(see(1));
    run.deliver(body(2));
    for (int i = 0; i < 2; ++i) run.deliver(see(2));
    sent = run.sent();
    // While the see rhythm is still being measured, no view change is sent.
    for (const std::string& s : sent) EXPECT_EQ(s.find("change_view"), std::string::npos) << s;

    run.deliver(body(3));
    run.deliver(see(3));
    sent = run.sent();
    ASSERT_FALSE(sent.empty());
    // The next see finds the rhythm; the view returns to normal width in a message of its own.
    EXPECT_EQ(sent[0], "(change_view normal high)");
    EXPECT_TRUE(run.agent.seeState().isSynch());
    EXPECT_EQ(run.agent.seeState().lastTiming(), vorn::SeeState::TIME_0_00);
    EXPECT_EQ(run.agent.world().self().viewWidth(), vorn::ViewWidth::NORMAL);
    EXPECT_NE(out.text().find("  see synch."), std::string::npos);
}

//
// command gates, driven through a replayed log
//

// Replays lines as player 3's offline client log of team "gates" (written to in_dir, or to a
// folder of its own) and returns the agent's standard error text.
std::string
replay(TestPlayer& agent, const std::vector<std::string>& lines,
       std::vector<std::string> args = {}, TempDir* in_dir = nullptr, bool trailing_slash = false)
{
    // Used only when the caller gives no folder.
    TempDir own_dir;
    TempDir& dir = in_dir ? *in_dir : own_dir;
    {
        // The file name joins the team name and client number given below, so the offline client
        // reads these lines as its log.
        std::ofstream out(dir.file("gates-3.ocl"));
        for (const std::string& l : lines) out << l << '\n';
    }
    args.insert(args.begin(), {"player", "--team_name", "gates", "--offline_client_number", "3",
                               "--log_dir", dir.path() + (trailing_slash ? "/" : "")});
    std::vector<const char*> argv = argv_of(args);
    vorn::BasicClient client;
    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    EXPECT_TRUE(agent.init(&client, static_cast<int>(argv.size()), argv.data()));
    // The replay runs to the end of the log before run returns.
    client.run(&agent);
    return err.text();
}

std::vector<std::string>
game_start(const std::string& init_reply)
{
    // The init reply first, then the synch-mode parameters, so decisions come only on "(think)"
    // lines.
    std::vector<std::string> lines{init_reply};
    for (const std::string& m : parameter_messages(true)) lines.push_back(m);
    return lines;
}

// One command gate: the player role, the init reply, the messages before the single decision, the
// command tried, whether it must register, and the stderr text expected.
struct GateCase {
    const char* name;
    bool goalie;
    const char* init_reply;
    std::vector<std::string> before;  // messages before the decision
    std::function<bool(TestPlayer&)> command;
    bool registered;
    const char* error_line;  // expected on the standard error stream, or null
};

TEST_F(PlayerAgentDecision, CommandGates)
{
    using vorn::AngleDeg;
    const std::string PLAY_ON = "(hear 0 referee play_on)";
    const GateCase cases[] = {
        {"move before kick-off", false, "(init l 3 before_kick_off)", {sense_body(0)},
         [](TestPlayer& p) { return p.doMove(-5, 0); }, true, nullptr},
        {"move in play", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doMove(-5, 0); }, false,
         " Can move only in before kickoff mode (or after goalie catch)"},
        {"move after a goal", false, "(init l 3 before_kick_off)",
         {PLAY_ON, sense_body(5), "(hear 5 referee goal_r_1)", sense_body(5)},
         [](TestPlayer& p) { return p.doMove(-5, 0); }, true, nullptr},
        {"goalie moves after its catch", true, "(init l 1 before_kick_off)",
         {PLAY_ON, sense_body(5), "(hear 5 referee goalie_catch_ball_l)", sense_body(6)},
         [](TestPlayer& p) { return p.doMove(-45, 0); }, true, nullptr},
        {"goalie moves after their catch", true, "(init l 1 before_kick_off)",
         {PLAY_ON, sense_body(5), "(hear 5 referee goalie_catch_ball_r)", sense_body(6)},
         [](TestPlayer& p) { return p.doMove(-45, 0); }, false, " Can move only"},
        {"dash while tackling", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5, 4)},
         [](TestPlayer& p) { return p.doDash(50, AngleDeg(0.0)); }, false,
         " Now Tackle expire period"},
        {"turn while tackling", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5, 4)},
         [](TestPlayer& p) { return p.doTurn(AngleDeg(30.0)); }, false,
         " Now Tackle expire period"},
        {"tackle while tackling", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5, 4)},
         [](TestPlayer& p) { return p.doTackle(0, false); }, false, " Now Tackle expire period"},
        {"dash", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doDash(50, AngleDeg(0.0)); }, true, nullptr},
        {"kick without the ball", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doKick(50, AngleDeg(0.0)); }, false,
         " doKick(). but not kickable"},
        {"catch by a field player", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doCatch(); }, false, " Only goalies can catch"},
        {"goalie catch before kick-off", true, "(init l 1 before_kick_off)", {sense_body(0)},
         [](TestPlayer& p) { return p.doCatch(); }, false, " not play_on mode, cannot catch"},
        {"goalie catch of an unseen ball", true, "(init l 1 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doCatch(); }, false, " doCatch: ball is unknown."},
        {"pointto without a position", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doPointto(10, 10); }, false,
         " doPointto : invalid localization"},
        {"pointto off", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doPointtoOff(); }, true, nullptr},
        {"attention to no side", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doAttentionto(vorn::NEUTRAL, 5); }, false,
         "  attentionto. invalid side 0"},
        {"attention to number 12", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doAttentionto(vorn::LEFT, 12); }, false,
         "  attentionto. invalid unum 12"},
        {"attention to itself", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doAttentionto(vorn::LEFT, 3); }, false,
         "  attentionto. try to attention to itself"},
        {"attention to a teammate", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doAttentionto(vorn::LEFT, 5); }, true, nullptr},
        {"view change unsynchronised before kick-off", false, "(init l 3 before_kick_off)",
         {sense_body(0)},
         [](TestPlayer& p) { return p.doChangeView(vorn::ViewWidth::WIDE); }, false, nullptr},
        {"view change in play", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doChangeView(vorn::ViewWidth::WIDE); }, true, nullptr},
        {"view change to the width in force", false, "(init l 3 before_kick_off)", {PLAY_ON, sense_body(5)},
         [](TestPlayer& p) { return p.doChangeView(vorn::ViewWidth::NORMAL); }, false, nullptr},
    };

    // Every case replays its own log with a fresh agent, so no gate state leaks from one case to
    // the next.
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = game_start(c.init_reply);
        lines.insert(lines.end(), c.before.begin(), c.before.end());
        // The single "(think)" at the end gives each case exactly one decision.
        lines.push_back("(think)");

        TestPlayer agent;
        int calls = 0;
        // Starts as the opposite of the expected result, so a decide hook that never ran cannot
        // pass.
        bool result = !c.registered;
        std::vector<std::string> args;
        if (c.goalie) args.push_back("--goalie");
        agent.decide = [&](TestPlayer& p) {
            ++calls;
            result = c.command(p);
            // a refused command registers nothing; a registered one sits in the effector
            const bool any = p.effector().bodyCommand() || p.effector().changeViewCommand()
                             || p.effector().pointtoCommand() || p.effector().attentiontoCommand();
            // A command must sit in the effector exactly when its do-call returned true.
            EXPECT_EQ(any, result);
        };
        const std::string err = replay(agent, lines, args);
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(result, c.registered);
        if (c.error_line) {
            EXPECT_NE(err.find(c.error_line), std::string::npos) << err;
        }
    }
}

TEST_F(PlayerAgentDecision, AttentionAndNumberMinusOne)
{
    std::vector<std::string> lines = game_start("(init l 3 play_on)");
    // the server reports the attention taken at cycle 5 in the next sense_body
    const std::string focused = replace(sense_body(6), "(focus (target none) (count 0))",
                                        "(focus (target l 5) (count 1))");
    // Cycle 5 decides without a focus, and cycle 6 decides with the focus on LEFT 5 reported.
    lines.insert(lines.end(), {sense_body(5), "(think)", focused, "(think)"});
    TestPlayer agent;
    std::vector<bool> results;
    agent.decide = [&](TestPlayer& p) {
        if (p.world().time().cycle() == 5) {
            results.push_back(p.doAttentionto(vorn::LEFT, -1));
            results.push_back(p.doAttentionto(vorn::LEFT, 5));
        } else {
            results.push_back(p.doAttentionto(vorn::LEFT, 5));  // already attended
        }
    };
    const std::string err = replay(agent, lines);
    // At cycle 5, -1 is refused and 5 accepted. At cycle 6 the focus already on 5 makes the same
    // request fail.
    EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(err.find("attentionto. invalid"), std::string::npos) << "-1 is refused silently";
}

TEST_F(PlayerAgentDecision, SayMessagesNeedCommunication)
{
    for (const bool communication : {true, false}) {
        SCOPED_TRACE(communication);
        std::vector<std::string> lines = game_start("(init l 3 play_on)");
        lines.insert(lines.end(), {sense_body(5), "(think)"});
        TestPlayer agent;
        // 99 cannot be a real queue size here, so a decide hook that never ran shows up as a
        // mismatch.
        std::size_t queued = 99;
        agent.decide = [&](TestPlayer& p) {
            p.addSayMessage(new vorn::StaminaMessage(4000.0));
            queued = p.effector().sayMessageCont().size();
        };
        std::vector<std::string> args;
        // With communication off, addSayMessage queues nothing.
        if (!communication) args = {"--use_communication", "off"};
        replay(agent, lines, args);
        EXPECT_EQ(queued, communication ? 1u : 0u);
    }
}

//
// registry of actions, intentions and callbacks
//

class CountingNeck : public vorn::NeckAction {
public:
    // The counter is shared through a pointer, so clones add to the same count.
    explicit CountingNeck(int* runs) : M_runs(runs) {}
    bool execute(vorn::PlayerAgent* agent) override
    {
        // Counts each run before it turns the neck by 10 degrees.
        ++*M_runs;
        return agent->doTurnNeck(vorn::AngleDeg(10.0));
    }
    vorn::NeckAction* clone() const override { return new CountingNeck(M_runs); }

private:
    int* M_runs;
};

class CountingView : public vorn::ViewAction {
public:
    explicit CountingView(int* runs) : M_runs(runs) {}
    bool execute(vorn::PlayerAgent* agent) override
    {
        ++*M_runs;
        // Asks for a wide view, so the effect is visible in the recorded decisions.
        return agent->doChangeView(vorn::ViewWidth::WIDE);
    }
    vorn::ViewAction* clone() const override { return new CountingView(M_runs); }

private:
    int* M_runs;
};

class Countdown : public vorn::SoccerIntention {
public:
    explicit Countdown(int steps) : M_steps(steps) {}
    // Finished once the steps are used up; Countdown(1) therefore executes once.
    bool finished(const vorn::PlayerAgent*) override { return M_steps == 0; }
    bool execute(vorn::PlayerAgent* agent) override
    {
        // Each execution uses one step and turns 5 degrees.
        --M_steps;
        return agent->doTurn(vorn::AngleDeg(5.0));
    }

private:
    int M_steps;
};

class CountingCallback : public vorn::PeriodicCallback {
public:
    CountingCallback(std::vector<std::string>* log, const char* name, int runs)
        : M_log(log), M_name(name), M_left(runs) {}

protected:
    // Logs its name on each run and marks itself finished after the given number of runs.
    void execute() override
    {
        M_log->push_back(M_name);
        if (--M_left == 0) setFinished();
    }

private:
    std::vector<std::string>* M_log;
    const char* M_name;
    int M_left;
};

TEST_F(PlayerAgentDecision, ActionsIntentionsAndCallbacks)
{
    std::vector<std::string> lines = game_start("(init l 3 before_kick_off)");
    // Three before-kick-off decisions at cycle 0, then one in play at cycle 1: four decisions in
    // all.
    for (int i = 0; i < 3; ++i) lines.insert(lines.end(), {sense_body(0), "(think)"});
    lines.insert(lines.end(), {"(hear 0 referee play_on)", sense_body(1), "(think)"});

    TestPlayer agent;
    int neck_runs = 0, view_runs = 0, decision = 0;
    std::vector<std::string> log;
    std::vector<bool> intention;
    // The pre-action callback runs twice and the post-action callback once before they finish,
    // which shapes the log below.
    agent.addPreActionCallback(std::make_shared<CountingCallback>(&log, "pre", 2));
    agent.addPostActionCallback(std::make_shared<CountingCallback>(&log, "post", 1));
    agent.decide = [&](TestPlayer& p) {
        ++decision;
        log.push_back("decide");
        if (decision == 1) {
            p.setNeckAction(new CountingNeck(&neck_runs));
            p.setNeckAction(new CountingNeck(&neck_runs));  // replaces the first
            p.setViewAction(new CountingView(&view_runs));  // waits until play on
            p.setIntention(new Countdown(1));
        }
        // The first call executes the Countdown and uses its one step. Later calls find it
        // finished and return false.
        intention.push_back(p.doIntention());
    };
    const std::string err = replay(agent, lines);

    ASSERT_EQ(decision, 4);
    EXPECT_EQ(neck_runs, 1);  // one neck action ran once, then it was dropped
    EXPECT_EQ(view_runs, 1);  // held while unsynchronised before kick-off, ran in play
    EXPECT_EQ(intention, (std::vector<bool>{true, false, false, false}));
    // pre and post frame the first decision, pre runs once more on the second, and both callbacks
    // are gone for the last two.
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "decide", "post", "pre", "decide", "decide",
                                             "decide"}));
    EXPECT_NE(err.find("WARNING. no turn_neck."), std::string::npos);
    // The wide view asked for by CountingView shows in the last decision, the one in play.
    EXPECT_NE(agent.decisions.back().find("(change_view wide high)"), std::string::npos)
        << agent.decisions.back();
}

//
// offline client log and replay
//

TEST_F(PlayerAgentDecision, ReplayOfTheRecordedLogTakesTheSameDecisions)
{
    const std::vector<std::string> capture = vorn_test::fixture_lines(GAME);
    ASSERT_FALSE(capture.empty());
    TempDir dir;
    const std::string log_path = dir.file("replay-1.ocl");

    // the original run, against a fake server that plays the captured game
    std::vector<std::string> original;
    {
        OnlineRun run;
        // The init reply of the captured game is answered first; offline logging writes every
        // message to replay-1.ocl.
        ASSERT_TRUE(run.start(capture[0], {"--team_name", "replay", "--offline_logging",
                                           "--log_dir", dir.path()}));
        run.agent.decide = simpleDecision;
        StreamCapture err(std::cerr);
        StreamCapture out(std::cout);
        // one command message per decision; the see synchronisation's view changes go
        // as messages of their own
        for (std::size_t i = 1; i < capture.size(); ++i) {
            const std::size_t before = run.agent.decisions.size();
            run.deliver(capture[i]);
            std::size_t commands = 0;
            for (const std::string& m : run.sent()) {
                // View changes from the see synchronisation are sent alone and are not counted as
                // decisions.
                if (m.rfind("(change_view ", 0) != 0) ++commands;
            }
            // Each delivered message must produce one command datagram per decision it caused.
            EXPECT_EQ(commands, run.agent.decisions.size() - before) << capture[i].substr(0, 20);
        }
        original = run.agent.decisions;
    }
    // The captured game yields 48 decisions; the first is the before-kick-off move.
    ASSERT_EQ(original.size(), 48u);
    EXPECT_NE(original.front().find("(move -10 5)"), std::string::npos) << original.front();
    EXPECT_NE(original.back().find("(turn_neck "), std::string::npos) << original.back();

    // the log holds every message, the init reply first
    const std::vector<std::string> logged = vorn_test::read_lines(log_path);
    // The log must equal the capture line by line, the init reply included.
    EXPECT_EQ(logged, capture);

    // the same log checked in replays the same way
    EXPECT_EQ(vorn_test::fixture_lines("replay/replay-1.ocl"), logged);

    // Replays both the log just written and the checked-in copy; both must reproduce the online
    // run's decisions.
    for (const std::string& log_dir : {dir.path(), std::string(VORN_TEST_DATA_DIR) + "/replay"}) {
        SCOPED_TRACE(log_dir);
        TestPlayer agent;
        agent.decide = simpleDecision;
        const std::vector<std::string> args{"player", "--team_name", "replay",
                                            "--offline_client_number", "1", "--log_dir", log_dir};
        std::vector<const char*> argv = argv_of(args);
        vorn::BasicClient client;
        StreamCapture err(std::cerr);
        StreamCapture out(std::cout);
        ASSERT_TRUE(agent.init(&client, static_cast<int>(argv.size()), argv.data()));
        // An offline client number switches the client to offline mode, reading the log instead of
        // a socket.
        ASSERT_EQ(client.clientMode(), vorn::BasicClient::OFFLINE);
        client.run(&agent);
        EXPECT_EQ(agent.decisions, original);
    }
}

TEST_F(PlayerAgentDecision, NormalModeLogHasAThinkLinePerDecision)
{
    TempDir dir;
    const std::string log_path = dir.file("think-7.ocl");
    std::size_t decisions = 0;
    {
        OnlineRun run;
        ASSERT_TRUE(run.start("(init l 7 play_on)", {"--team_name", "think", "--offline_logging",
                                                     "--log_dir", dir.path()}));
        run.agent.decide = simpleDecision;
        StreamCapture err(std::cerr);
        StreamCapture out(std::cout);
        for (const std::string& m : parameter_messages(false)) run.deliver(m);
        for (int n = 1; n <= 3; ++n) {
            // In normal mode each see of its cycle decides, so three cycles give three decisions.
            run.deliver(sense_body(n));
            run.deliver(see(n));
        }
        decisions = run.agent.decisions.size();
    }
    ASSERT_EQ(decisions, 3u);
    const std::vector<std::string> logged = vorn_test::read_lines(log_path);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.front(), "(init l 7 play_on)");
    std::size_t thinks = 0;
    // The first line is the init reply, so a "(think)" is never at index 0 and the previous line
    // exists.
    for (std::size_t i = 0; i < logged.size(); ++i) {
        if (logged[i] == "(think)") {
            ++thinks;
            EXPECT_EQ(logged[i - 1].rfind("(see ", 0), 0u) << "written after the see";
        }
    }
    // Normal mode logs one "(think)" per decision, so a replay in synch mode decides at the same
    // points.
    EXPECT_EQ(thinks, decisions);
}

TEST_F(PlayerAgentDecision, MissingReplayLogEndsAtOnce)
{
    TempDir dir;
    TestPlayer agent;
    // No --team_name is given, so the file name uses the team name shown in the expected error.
    const std::vector<std::string> args{"player", "--offline_client_number", "3", "--log_dir",
                                        dir.path()};
    std::vector<const char*> argv = argv_of(args);
    vorn::BasicClient client;
    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    ASSERT_TRUE(agent.init(&client, static_cast<int>(argv.size()), argv.data()));
    client.run(&agent);
    // A log that cannot be opened gives no decisions and ends the run.
    EXPECT_TRUE(agent.decisions.empty());
    EXPECT_NE(err.text().find("Failed to open the offline client log file [" + dir.path()
                              + "/NORVEL_base-3.ocl]"),
              std::string::npos)
        << err.text();
}

//
// debug outputs
//

TEST_F(PlayerAgentDecision, DebugLogIsOpenedInLogDir)
{
    std::vector<std::string> lines = game_start("(init l 3 play_on)");
    lines.insert(lines.end(), {sense_body(5), "(think)"});

    for (const bool trailing_slash : {false, true}) {
        SCOPED_TRACE(trailing_slash);
        TempDir dir;
        // The debug log goes to the log folder as <team>-<number>.log, with or without a trailing
        // slash on the folder.
        const std::string debug_log = dir.file("gates-3.log");
        TestPlayer agent;
        agent.decide = simpleDecision;
        replay(agent, lines, {"--debug", "--debug_system"}, &dir, trailing_slash);
        // the logger keeps the agent's clock: detach it before the agent goes
        vorn::dlog.setLogFlag(nullptr, vorn::Logger::LEVEL_ANY, false);
        // The log is closed before the file is read, so its text is complete.
        vorn::dlog.close();
        ASSERT_EQ(agent.decisions.size(), 1u);
        const std::string text = vorn_test::file_text(debug_log);
        EXPECT_NE(text.find("player_agent (action) start"), std::string::npos) << text;
        EXPECT_NE(text.find("---- send["), std::string::npos) << text;
    }
}

TEST_F(PlayerAgentDecision, RecordFileIsWrittenOrItsFailureReported)
{
    std::vector<std::string> lines = game_start("(init l 3 play_on)");
    lines.insert(lines.end(), {sense_body(5), "(think)"});
    {
        TempDir dir;
        // Server logging writes <team>-<number>.dcl in the log folder.
        const std::string record_file = dir.file("gates-3.dcl");
        TestPlayer agent;
        agent.decide = simpleDecision;
        replay(agent, lines, {"--debug_server_logging"}, &dir);
        ASSERT_EQ(agent.decisions.size(), 1u);
        EXPECT_FALSE(vorn_test::file_text(record_file).empty());
    }
    {
        TempDir dir;
        const std::string record_file = dir.path() + "/gates-3.dcl";
        // With a folder in the file's place the record cannot be opened; the failure is reported
        // with the path.
        ASSERT_EQ(::mkdir(record_file.c_str(), 0700), 0);  // a folder where the file should go
        TestPlayer agent;
        agent.decide = simpleDecision;
        const std::string err = replay(agent, lines, {"--debug_server_logging"}, &dir);
        ::rmdir(record_file.c_str());
        EXPECT_NE(err.find(record_file), std::string::npos) << err;
        // A record file that fails to open does not stop the decisions.
        EXPECT_EQ(agent.decisions.size(), 1u) << "the run goes on";
    }
}

TEST_F(PlayerAgentDecision, DebugLogThatCannotBeOpenedEndsTheRun)
{
    std::vector<std::string> lines = game_start("(init l 3 play_on)");
    lines.insert(lines.end(), {sense_body(5), "(think)"});
    TempDir dir;
    const std::string debug_log = dir.path() + "/gates-3.log";
    // A folder in the debug log's place makes opening it fail.
    ASSERT_EQ(::mkdir(debug_log.c_str(), 0700), 0);  // a folder where the file should go
    TestPlayer agent;
    agent.decide = simpleDecision;
    const std::string err = replay(agent, lines, {"--debug", "--debug_system"}, &dir);
    vorn::dlog.setLogFlag(nullptr, vorn::Logger::LEVEL_ANY, false);
    ::rmdir(debug_log.c_str());
    // The error line is prefixed with the team name and player number.
    EXPECT_NE(err.find("gates 3:  Failed to open the debug log file [" + debug_log + "]"),
              std::string::npos)
        << err;
    // Unlike the record file, a debug log that cannot be opened ends the run before any decision.
    EXPECT_TRUE(agent.decisions.empty());
}

}  // namespace

TEST_F(PlayerAgentDecision, LoggerKeepsNoClockOfAnAgentThatIsGone)
{
    std::vector<std::string> lines = game_start("(init l 3 play_on)");
    lines.insert(lines.end(), {sense_body(5), "(think)"});
    TempDir dir;
    {
        TestPlayer agent;
        agent.decide = simpleDecision;
        // The agent is destroyed at the end of this block, with debug logging still switched on by
        // its options.
        replay(agent, lines, {"--debug", "--debug_system"}, &dir);
    }
    // A record after the agent is gone must not read its clock (freed memory).
    vorn::dlog.addText(vorn::Logger::SYSTEM, "after the agent");
    // After the agent is gone, system-level logging must be off.
    EXPECT_FALSE(vorn::dlog.isEnabled(vorn::Logger::SYSTEM));
}

namespace {

// Replays the text as the offline client log of player 1 of team "cut" with the decision
// given; returns the decisions.
std::vector<std::string>
replay_text(const std::string& text, const std::function<void(TestPlayer&)>& decide,
            vorn::Vector2D* self_pos)
{
    // A fresh folder per call, so each text is replayed alone.
    TempDir dir;
    {
        std::ofstream log(dir.file("cut-1.ocl"));
        log << text;
    }
    TestPlayer agent;
    agent.decide = decide;
    const std::vector<std::string> args{"player", "--team_name", "cut",
                                        "--offline_client_number", "1", "--log_dir", dir.path()};
    std::vector<const char*> argv = argv_of(args);
    vorn::BasicClient client;
    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    // Garbled text may make init fail; the decisions and position are still returned, empty or
    // unknown.
    if (agent.init(&client, static_cast<int>(argv.size()), argv.data())) {
        client.run(&agent);
    }
    *self_pos = agent.world().self().pos();
    return agent.decisions;
}

}  // namespace

// Found by the player agent's fuzz target: a sense_body cut short leaves the effort at 0, and
// the dash's power conservation divided by it; the next cycle's position became NaN.
TEST_F(PlayerAgentDecision, DashWithZeroEffortStaysFinite)
{
    // Truncated messages with no sensed stamina or effort; only one "(think)" line exists, so
    // there is one decision.
    const std::string cut_short = "(init l1c\n"
                                  "(see 7((f r t) 7 3((f r b) 8 3)\n"
                                  "(sense_body 0\n"
                                  "(think)\n"
                                  "(see 1";
    vorn::Vector2D self_pos;
    const std::vector<std::string> decisions = replay_text(
        cut_short, [](TestPlayer& p) { p.doDash(60.0, vorn::AngleDeg(0.0)); }, &self_pos);

    ASSERT_EQ(decisions.size(), 1u);
    // No stamina either: the conservation leaves nothing to dash with, but a number.
    EXPECT_NE(decisions.front().find("(dash 0)"), std::string::npos) << decisions.front();
    EXPECT_EQ(decisions.front().find("nan"), std::string::npos) << decisions.front();
    // The position simulated for the next cycle stays a finite number.
    EXPECT_TRUE(std::isfinite(self_pos.x) && std::isfinite(self_pos.y))
        << self_pos.x << " " << self_pos.y;
}

// Found by the player agent's fuzz target: a sense_body whose count reads as the largest int
// is taken as the effector's count, and the next command overflowed it.
TEST_F(PlayerAgentDecision, LargestSensedCommandCountDoesNotOverflow)
{
    // The sense_body's last number, 11111111111, lies beyond the int range.
    const std::string huge_count = "(init l 1 be )\n"
                                   "(sense_body 6 (e h normal(kic) (dash (t (say 0 (eck "
                                   "11111111111\n"
                                   "(think)\n";
    vorn::Vector2D self_pos;
    const std::vector<std::string> decisions =
        replay_text(huge_count, [](TestPlayer& p) { p.doDash(60.0, vorn::AngleDeg(0.0)); },
                    &self_pos);
    // The positional reader takes the last number as the dash count.
    ASSERT_EQ(decisions.size(), 1u);
    // The next dash is still produced after the command count was taken from that number.
    EXPECT_NE(decisions.front().find("(dash "), std::string::npos) << decisions.front();
}

// Found by the player agent's fuzz target: a sense_body whose remaining tackle, arm and foul
// cycles read as the smallest int was taken as is, and counting them down next cycle
// overflowed.
TEST_F(PlayerAgentDecision, NegativeSensedCyclesLeftCountAsNone)
{
    // The tackle expiry, arm movable and foul charged fields are each INT_MIN. The same body is
    // sent at cycles 0 and 1, so the countdown from one cycle to the next gets exercised.
    const std::string body = " (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) "
                             "(head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) "
                             "(catch 0) (move 0) (change_view 0) (arm (movable -2147483648) "
                             "(expires 0) (target 0 0) (count 0)) (focus (target none) "
                             "(count 0)) (tackle (expires -2147483648) (count 0)) "
                             "(collision none) (foul (charged -2147483648) (card none)))\n";
    // Two sense_body/think pairs give two decisions, each recording the three counters.
    const std::string text = "(init l 1 before_kick_off)\n(sense_body 0" + body
                             + "(think)\n(sense_body 1" + body + "(think)\n";
    std::vector<std::array<int, 3>> cycles_left;
    vorn::Vector2D self_pos;
    const std::vector<std::string> decisions = replay_text(
        text,
        [&cycles_left](TestPlayer& p) {
            const vorn::SelfObject& self = p.world().self();
            cycles_left.push_back({ self.tackleExpires(), self.armMovable(),
                                    self.chargedExpires() });
        },
        &self_pos);

    ASSERT_EQ(cycles_left.size(), 2u);
    for (const auto& left : cycles_left) {
        // Each negative count is stored as 0 cycles left, at both cycles.
        EXPECT_EQ(left, (std::array<int, 3>{ 0, 0, 0 }));
    }
}
