// One whole decision of a field player without the ball: SamplePlayer's decision of a cycle
// (strategy and field analyser update, the generators handed to the planner, the pre-emptive
// steps, the planner's update and the role of number 7) on a full field of two 4-4-2 shapes,
// in play on, with the team's formation files. The ball is at the feet of a teammate or of an
// opponent; the agent stands away from it. Every iteration is a new game time, so that nothing
// cached for one cycle is reused by the next; only the decision itself is timed, by the
// CPU time of the thread, so that other work on the machine does not count.

#include "midfield_442.h"
#include "thread_cpu_seconds.h"

#include <src/sample_player.h>
#include <src/strategy.h>

#include <vorn/action/kick_table.h>
#include <vorn/common/basic_client.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/action_effector.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class BenchSamplePlayer : public SamplePlayer {
public:
    using SamplePlayer::actionImpl;
};

struct Scene {
    vorn::Vector2D self;
    vorn::Vector2D ball;  // at the feet of the holder
};

// The strategy reads the formation files once per process: one agent serves every run.
struct BenchAgent {
    vorn::BasicClient client;
    BenchSamplePlayer agent;
    bool ready = false;
    std::string console;  // what the start-up printed
};

BenchAgent&
bench_agent()
{
    static BenchAgent* const s = [] {
        vorn::ServerParam::instance().setDefaultParam();
        vorn::PlayerTypeSet::instance().resetDefaultType();
        vorn::KickTable::instance().createTables();

        // The agent's console lines would swamp the report.
        std::ostringstream sink;
        std::streambuf* const old_err = std::cerr.rdbuf(sink.rdbuf());
        std::streambuf* const old_out = std::cout.rdbuf(sink.rdbuf());
        const std::vector<std::string> args{ "bench", "--team_name", "NORVEL_base",
                                             "--config_dir", VORN_FORMATION_DIR };
        std::vector<const char*> argv;
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
        }
        BenchAgent* const b = new BenchAgent;
        b->ready = b->agent.init(&b->client, static_cast<int>(argv.size()), argv.data());
        std::cerr.rdbuf(old_err);
        std::cout.rdbuf(old_out);
        b->console = sink.str();
        return b;
    }();
    return *s;
}

void
BM_FieldPlayerDecision(benchmark::State& state, const Scene scene)
{
    BenchAgent& bench = bench_agent();
    if (!bench.ready) {
        state.SkipWithError(("the player did not start: " + bench.console).c_str());
        return;
    }
    BenchSamplePlayer& agent = bench.agent;

    // The agent gives no writable access to its world model and registry; the objects
    // themselves are not const.
    vorn::WorldModel& wm = const_cast<vorn::WorldModel&>(agent.world());
    vorn::ActionEffector& effector = const_cast<vorn::ActionEffector&>(agent.effector());

    long cycle = 100;
    lay_midfield_442(wm, vorn::GameTime(cycle, 0));

    long decided = 0;
    for (auto _ : state) {
        const vorn::GameTime now(++cycle, 0);
        vorn::WorldModelTestAccess::placeSelf(wm, scene.self, now);
        vorn::WorldModelTestAccess::placeBall(wm, scene.ball);
        effector.clearAllCommands();
        wm.updateJustBeforeDecision(effector, now);

        const double start = thread_cpu_seconds();
        agent.actionImpl();
        state.SetIterationTime(thread_cpu_seconds() - start);

        if (effector.bodyCommand()) {
            ++decided;
        }
    }
    if (decided == 0) {
        state.SkipWithError("the decision registered no body command");
    }
}

// Number 7 of the 4-4-2 stands at (2, 10), left of its place, away from the ball: the ball
// is with our number 10 up front, or with their number 10 in our half.
BENCHMARK_CAPTURE(BM_FieldPlayerDecision, ball_with_teammate,
                  Scene{ vorn::Vector2D(2.0, 10.0), vorn::Vector2D(22.5, -8.0) })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FieldPlayerDecision, ball_with_opponent,
                  Scene{ vorn::Vector2D(2.0, 10.0), vorn::Vector2D(2.5, -8.0) })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
