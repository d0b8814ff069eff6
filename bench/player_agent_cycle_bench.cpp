// The library's work of one cycle for one player: the server's messages of a recorded game
// (tests/data/server-capture-*.txt) parsed and dispatched by the player agent into its world
// model, a decision that registers a body and a neck command, and the command message built
// by the effector. The agent replays the capture as an offline client log; the start (init
// reply and parameter messages) is not timed. The counter "cycle" is the time per decision.

#include <vorn/common/basic_client.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

class BenchPlayer : public vorn::PlayerAgent {
public:
    using vorn::PlayerAgent::handleMessageOffline;
    using vorn::PlayerAgent::handleStartOffline;

    long decisions = 0;

protected:
    void actionImpl() override
    {
        ++decisions;
        const long cycle = world().time().cycle();
        if (world().gameMode().type() == vorn::GameMode::BeforeKickOff) {
            doMove(-10.0, 5.0);
        } else if (cycle % 2 == 0) {
            doDash(60.0);
        } else {
            doTurn(vorn::AngleDeg(15.0));
        }
        doTurnNeck(vorn::AngleDeg(cycle % 2 == 0 ? 30.0 : -30.0));
    }
};

struct Capture {
    std::vector<std::string> lines;
    std::size_t start_lines = 0;  // the init reply and the parameter messages
    long thinks = 0;
};

Capture
read_capture(const std::string& name)
{
    Capture c;
    std::ifstream in(std::string(VORN_TEST_DATA_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        if (c.start_lines == 0 && line.rfind("(sense_body ", 0) == 0) {
            c.start_lines = c.lines.size();
        }
        if (line == "(think)") {
            ++c.thinks;
        }
        c.lines.push_back(line);
    }
    return c;
}

// The capture as the offline client log "<dir>/bench-1.ocl" of player number 1.
class OfflineLog {
public:
    explicit OfflineLog(const Capture& capture)
    {
        char pattern[] = "/tmp/vorn_bench_XXXXXX";
        if (::mkdtemp(pattern)) {
            M_dir = pattern;
            std::ofstream out(M_dir + "/bench-1.ocl");
            for (const std::string& l : capture.lines) {
                out << l << '\n';
            }
        }
    }
    ~OfflineLog()
    {
        if (!M_dir.empty()) {
            std::remove((M_dir + "/bench-1.ocl").c_str());
            ::rmdir(M_dir.c_str());
        }
    }
    const std::string& dir() const { return M_dir; }

private:
    std::string M_dir;
};

void
BM_PlayerAgentCycle(benchmark::State& state, const char* capture_name)
{
    const Capture capture = read_capture(capture_name);
    if (capture.thinks == 0 || capture.start_lines == 0) {
        state.SkipWithError("capture without decisions");
        return;
    }
    const OfflineLog log(capture);
    if (log.dir().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::vector<std::string> args{"bench", "--team_name", "bench",
                                        "--offline_client_number", "1", "--log_dir", log.dir()};
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }

    // The agent's console lines would swamp the report.
    std::ostringstream sink;
    std::streambuf* const old_out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* const old_err = std::cerr.rdbuf(sink.rdbuf());

    long decisions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vorn::ServerParam::instance().setDefaultParam();
        vorn::PlayerTypeSet::instance().resetDefaultType();
        auto client = std::make_unique<vorn::BasicClient>();
        auto agent = std::make_unique<BenchPlayer>();
        const bool ready = agent->init(client.get(), static_cast<int>(argv.size()), argv.data())
                           && agent->handleStartOffline();
        for (std::size_t i = 0; ready && i < capture.start_lines; ++i) {
            agent->handleMessageOffline();
        }
        sink.str(std::string());
        state.ResumeTiming();

        while (ready && client->isServerAlive()) {
            agent->handleMessageOffline();
        }

        state.PauseTiming();
        decisions += agent->decisions;
        agent.reset();
        client.reset();
        state.ResumeTiming();
    }

    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    if (decisions == 0) {
        state.SkipWithError("no decision was taken");
        return;
    }
    state.counters["cycle"] = benchmark::Counter(static_cast<double>(decisions),
                                                 benchmark::Counter::kIsRate
                                                     | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_PlayerAgentCycle, kickoff_v15, "server-capture-v15-kickoff.txt")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayerAgentCycle, play_v14, "server-capture-v14.txt")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
