// The cost of a whole player cycle, two ways:
// - RecordedFieldPlayerCycle: the team's player (SamplePlayer, number 7) replays the offline
//   client log of a recorded synchronous game (tests/data/replay-commands/vornB-7.ocl.gz):
//   every server message parsed, the world model updated, the decision of the team's
//   strategy and planner taken and its command message written. The time is the thread's CPU
//   time per decision; the agent's start (init reply, parameters) is not timed.
// - IdleReceiveLoop: a connected player in the receive loop for 100 ms (a real-time server
//   cycle) with nothing due: no message comes, no decision is pending, the silence limit is
//   seconds away. The time is the thread's CPU time per 100 ms; "wakeups" counts the
//   timeouts the loop handed to the agent, which should be none.

#include <src/sample_player.h>
#include <src/strategy.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <benchmark/benchmark.h>

#include "thread_cpu_seconds.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The strategy reads its formation files once per process; each replay starts a new agent.
class StrategyTestAccess {
public:
    static void forget(Strategy& s) { s.M_initialized = false; }
};

namespace {

// Silences the console for its lifetime.
class QuietConsole {
public:
    QuietConsole()
        : M_out(std::cout.rdbuf(M_sink.rdbuf())),
          M_err(std::cerr.rdbuf(M_sink.rdbuf()))
    {
    }
    ~QuietConsole()
    {
        std::cout.rdbuf(M_out);
        std::cerr.rdbuf(M_err);
    }
    std::string text() const { return M_sink.str(); }

private:
    std::ostringstream M_sink;
    std::streambuf* M_out;
    std::streambuf* M_err;
};

// A temporary folder holding the unpacked log "<team>-<number>.ocl"; removed at the end.
class UnpackedLog {
public:
    UnpackedLog(const std::string& packed, const std::string& name)
    {
        char pattern[] = "/tmp/vorn_bench_XXXXXX";
        if (!::mkdtemp(pattern)) {
            return;
        }
        M_dir = pattern;
        M_file = M_dir + "/" + name;
        gzFile in = ::gzopen(packed.c_str(), "rb");
        std::ofstream out(M_file, std::ios::binary);
        if (!in || !out) {
            if (in) ::gzclose(in);
            return;
        }
        char buf[65536];
        int n = 0;
        while ((n = ::gzread(in, buf, sizeof(buf))) > 0) {
            out.write(buf, n);
        }
        M_ok = (n == 0) && static_cast<bool>(out);
        ::gzclose(in);
    }
    ~UnpackedLog()
    {
        if (!M_file.empty()) std::remove(M_file.c_str());
        if (!M_dir.empty()) ::rmdir(M_dir.c_str());
    }
    bool ok() const { return M_ok; }
    const std::string& dir() const { return M_dir; }

private:
    std::string M_dir;
    std::string M_file;
    bool M_ok = false;
};

class ReplayPlayer : public SamplePlayer {
public:
    using SamplePlayer::handleMessageOffline;
    using SamplePlayer::handleStartOffline;
    long decisions = 0;

protected:
    void actionImpl() override
    {
        ++decisions;
        SamplePlayer::actionImpl();
    }
};

std::vector<const char*>
argv_of(const std::vector<std::string>& args)
{
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    return argv;
}

void
BM_RecordedFieldPlayerCycle(benchmark::State& state)
{
    const UnpackedLog log(std::string(VORN_TEST_DATA_DIR) + "/replay-commands/vornB-7.ocl.gz",
                          "vornB-7.ocl");
    if (!log.ok()) {
        state.SkipWithError("cannot unpack the recorded log");
        return;
    }
    const std::vector<std::string> args{"bench", "--team_name", "vornB", "--config_dir",
                                        VORN_FORMATION_DIR, "--offline_client_number", "7",
                                        "--log_dir", log.dir()};
    const std::vector<const char*> argv = argv_of(args);

    long decisions = 0;
    for (auto _ : state) {
        QuietConsole quiet;
        vorn::ServerParam::instance().setDefaultParam();
        vorn::PlayerTypeSet::instance().resetDefaultType();
        StrategyTestAccess::forget(Strategy::i());
        auto client = std::make_unique<vorn::BasicClient>();
        auto agent = std::make_unique<ReplayPlayer>();
        bool ready = agent->init(client.get(), static_cast<int>(argv.size()), argv.data())
                     && agent->handleStartOffline();
        // The start: up to the first decision.
        while (ready && client->isServerAlive() && agent->decisions == 0) {
            agent->handleMessageOffline();
        }
        const long first = agent->decisions;
        const double start = thread_cpu_seconds();
        while (ready && client->isServerAlive()) {
            agent->handleMessageOffline();
        }
        const double used = thread_cpu_seconds() - start;
        const long timed = agent->decisions - first;
        if (!ready || timed <= 0) {
            const std::string text = quiet.text();
            state.SkipWithError(("the replay took no decision: " + text.substr(0, 200)).c_str());
            return;
        }
        state.SetIterationTime(used / static_cast<double>(timed));
        decisions += timed;
    }
    state.counters["decisions"] = static_cast<double>(decisions);
}

BENCHMARK(BM_RecordedFieldPlayerCycle)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

class IdlePlayer : public vorn::PlayerAgent {
public:
    long wakeups = 0;

protected:
    void actionImpl() override {}
    void handleTimeout(int timeout_count, std::int64_t waited_msec) override
    {
        ++wakeups;
        vorn::PlayerAgent::handleTimeout(timeout_count, waited_msec);
    }
};

void
BM_IdleReceiveLoop(benchmark::State& state)
{
    // A silent server: a bound loopback port that never answers.
    const int server = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0
        || ::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (server >= 0) ::close(server);
        state.SkipWithError("no loopback socket");
        return;
    }
    const std::vector<std::string> args{"bench", "--host", "127.0.0.1", "--port",
                                        std::to_string(ntohs(addr.sin_port))};
    const std::vector<const char*> argv = argv_of(args);

    struct sigaction action {};
    action.sa_handler = &vorn::BasicClient::recordExitSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction old_action {};
    ::sigaction(SIGALRM, &action, &old_action);

    long wakeups = 0;
    for (auto _ : state) {
        QuietConsole quiet;
        vorn::ServerParam::instance().setDefaultParam();
        vorn::BasicClient::clearExitSignal();
        vorn::BasicClient client;
        IdlePlayer agent;
        if (!agent.init(&client, static_cast<int>(argv.size()), argv.data())) {
            state.SkipWithError("the player did not start");
            break;
        }
        itimerval timer{};
        timer.it_value.tv_usec = 100000;
        const double start = thread_cpu_seconds();
        ::setitimer(ITIMER_REAL, &timer, nullptr);
        client.run(&agent);
        state.SetIterationTime(thread_cpu_seconds() - start);
        wakeups += agent.wakeups;
    }
    vorn::BasicClient::clearExitSignal();
    ::sigaction(SIGALRM, &old_action, nullptr);
    ::close(server);
    state.counters["wakeups"] =
        benchmark::Counter(static_cast<double>(wakeups), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_IdleReceiveLoop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
