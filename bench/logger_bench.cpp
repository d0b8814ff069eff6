/*
 * Times the logger's addText and addCircle calls into /dev/null, once for a level the fixture does
 * not switch on and twice for SYSTEM, which it does. Each benchmark builds its own NullLog, calls
 * the logger in the timed loop and clears it after the loop, outside the timing.
 */
#include <vorn/common/game_time.h>
#include <vorn/common/logger.h>

#include <benchmark/benchmark.h>

namespace {

// A logger writing to /dev/null with only SYSTEM enabled.
struct NullLog {
    NullLog()
    {
        logger.open("/dev/null");
        logger.setLogFlag(&time, vorn::Logger::SYSTEM, true);
    }
    // Declared before logger, so it is built first and destroyed last; setLogFlag gets its
    // address.
    vorn::GameTime time{120, 0};
    vorn::Logger logger;
};

void BM_TextDisabledLevel(benchmark::State& state)
{
    NullLog log;
    int i = 0;
    for (auto _ : state) {
        log.logger.addText(vorn::Logger::PASS, "pass candidate %d: (%.2f %.2f) speed=%.3f", ++i,
                           1.0, 2.0, 2.5);
    }
    log.logger.clear();
}
BENCHMARK(BM_TextDisabledLevel);

void BM_TextEnabledLevel(benchmark::State& state)
{
    NullLog log;
    int i = 0;
    for (auto _ : state) {
        log.logger.addText(vorn::Logger::SYSTEM, "pass candidate %d: (%.2f %.2f) speed=%.3f", ++i,
                           1.0, 2.0, 2.5);
    }
    log.logger.clear();
}
BENCHMARK(BM_TextEnabledLevel);

void BM_CircleEnabledLevel(benchmark::State& state)
{
    NullLog log;
    int i = 0;
    for (auto _ : state) {
        log.logger.addCircle(vorn::Logger::SYSTEM, 1.0, -2.0, 0.5, "#0000ff", true);
        // Every 256th circle adds a flush, so the flush's cost is spread over 256 calls.
        if (++i % 256 == 0) {
            log.logger.flush();  // as the agent does once per decision
        }
    }
    log.logger.clear();
}
BENCHMARK(BM_CircleEnabledLevel);

}  // namespace
