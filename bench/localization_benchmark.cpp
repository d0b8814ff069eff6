/*
 * Times self-localisation from one parsed see message, for three messages: first the facing
 * direction, then the position from that face. localize_one_see parses the message once, checks
 * once outside the timed loop that both estimates succeed, and skips the benchmark otherwise, so
 * an unusable message shows as an error instead of a run of failed calls. The three sees differ in
 * flag count and distance.
 */
#include <vorn/common/game_time.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/localization_default.h>
#include <vorn/player/visual_sensor.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The first see of the recorded kick-off: 18 flags, the nearest 3.6 m away.
std::string kickoff_see()
{
    // Returns the first line of the recorded capture that starts with "(see ".
    std::ifstream in(std::string(VORN_TEST_DATA_DIR) + "/server-capture-v15-kickoff.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 5, "(see ") == 0) {
            return line;
        }
    }
    // With no such line or no file, a see without objects comes back; the check in
    // localize_one_see then decides whether the run is skipped.
    return "(see 0)";
}

// From (-20, 20) facing -30: 23 flags, all far (the grid of the nearest has 512 points).
const char* const FAR_FLAGS_SEE =
    "(see 1 ((g r) 75.2 15) ((f c) 28.2 -15) ((f c t) 57.4 -40) ((f r t) 90 -7) "
    "((f r b) 73.7 41) ((f p r t) 68.7 -6) ((f p r c) 59.7 10) ((f p r b) 56.3 30) "
    "((f g r t) 77.5 10) ((f g r b) 73.7 20) ((f t 0) 62.2 -41) ((f t r 10) 66 -33) "
    "((f t r 20) 71.5 -26) ((f t r 30) 77.5 -20) ((f t r 40) 83.9 -15) "
    "((f t r 50) 91.8 -10) ((f r t 30) 91.8 -3) ((f r t 20) 87.4 3) ((f r t 10) 83.1 9) "
    "((f r 0) 79.8 16) ((f r b 10) 78.3 23) ((f r b 20) 77.5 30) ((f r b 30) 78.3 37) "
    "((l r) 83.9 -60))";

// From (20, -36.8) facing 80, a flag 2.2 m behind: the behind-marker pass runs too.
const char* const BEHIND_FLAG_SEE =
    "(see 1 ((g r) 48.9 -31) ((f c) 41.7 39) ((f c b) 73.7 26) ((f r b) 78.3 -15) "
    "((f p r t) 23.1 -34) ((f p r c) 40 -13) ((f p r b) 59.1 -6) ((f g r t) 44.3 -37) "
    "((f g r b) 54.6 -27) ((f b l 30) 90.9 43) ((f b l 20) 85.6 38) ((f b l 10) 81.5 32) "
    "((f b 0) 78.3 25) ((f b r 10) 76.7 18) ((F) 2.2 -170) ((f b r 20) 75.9 10) "
    "((f b r 30) 76.7 2) ((f b r 40) 78.3 -5) ((f b r 50) 81.5 -12) ((f r t 10) 46.1 -44) "
    "((f r 0) 52.5 -36) ((f r b 10) 59.7 -29) ((f r b 20) 68 -23) ((f r b 30) 76.7 -19) "
    "((l t) 2.8 -80) ((l b) 72.2 -80))";

// Face and position from one parsed see, as the world model asks for them every cycle.
void localize_one_see(benchmark::State& state, const std::string& msg)
{
    vorn::VisualSensor see;
    // Parsed once, outside the loop, so only the localisation is timed, not the parsing.
    see.parse(msg.c_str(), "vorn", 15.0, vorn::GameTime(1, 0));
    vorn::LocalizationDefault loc;
    {
        double face = 0.0;
        double face_err = 0.0;
        vorn::Vector2D pos;
        vorn::Vector2D pos_err;
        // Face comes first because localizeSelf takes the face and its error as input; the
        // short-circuit stops at the first failure.
        if (!loc.estimateSelfFace(see, &face, &face_err)
            || !loc.localizeSelf(see, face, face_err, &pos, &pos_err)) {
            state.SkipWithError("the see does not localise (is the recorded data missing?)");
            return;
        }
    }

    for (auto _ : state) {
        double face = 0.0;
        double face_err = 0.0;
        vorn::Vector2D pos;
        vorn::Vector2D pos_err;
        const bool face_ok = loc.estimateSelfFace(see, &face, &face_err);
        // The position call reuses the face just estimated, as in the check above.
        const bool pos_ok = loc.localizeSelf(see, face, face_err, &pos, &pos_err);
        // Both flags and the position go to DoNotOptimize so the compiler cannot drop either call.
        benchmark::DoNotOptimize(face_ok);
        benchmark::DoNotOptimize(pos_ok);
        benchmark::DoNotOptimize(pos);
    }
}

void BM_LocalizeKickOffSee(benchmark::State& state)
{
    localize_one_see(state, kickoff_see());
}
BENCHMARK(BM_LocalizeKickOffSee)->Unit(benchmark::kMicrosecond);

void BM_LocalizeFarFlagsSee(benchmark::State& state)
{
    localize_one_see(state, FAR_FLAGS_SEE);
}
BENCHMARK(BM_LocalizeFarFlagsSee)->Unit(benchmark::kMicrosecond);

void BM_LocalizeBehindFlagSee(benchmark::State& state)
{
    localize_one_see(state, BEHIND_FLAG_SEE);
}
BENCHMARK(BM_LocalizeBehindFlagSee)->Unit(benchmark::kMicrosecond);

}  // namespace
