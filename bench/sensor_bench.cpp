// The per-cycle sensor parsers: a see with flags, lines, a ball and players, a sense_body and
// a fullstate of 22 players.

#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/visual_sensor.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds a see of 16 flags, one line, one ball and 11 players a side; the checks after the parse
// loop expect exactly those counts.
std::string see_message()
{
    std::string msg = "(see 12";
    const char* flags[] = {"f c t", "f t r 10", "f t r 20", "f t r 30", "f p r t", "f p r c",
                           "f g r t", "g r", "f g r b", "f r t", "f r t 30", "f r t 20",
                           "f r t 10", "f r 0", "f r b 10", "f r b 20"};
    int i = 0;
    for (const char* f : flags) {
        // Distance falls 3 per flag and direction rises 5: flag 0 gives ((f c t) 70.4 -40), flag
        // 15 gives ((f r b 20) 25.4 35).
        msg += std::string(" ((") + f + ") " + std::to_string(70 - i * 3) + ".4 " + std::to_string(i * 5 - 40) + ")";
        ++i;
    }
    msg += " ((l r) 50.2 -80) ((b) 12.2 -3 0.05 1.2)";
    for (int u = 1; u <= 11; ++u) {
        // These carry the team name that parse is given, so they are read as teammates; u = 1
        // gives ((p "VORNFC" 1) 9.1 -33 ...).
        msg += " ((p \"VORNFC\" " + std::to_string(u) + ") " + std::to_string(5 + u * 4) + ".1 "
               + std::to_string(u * 7 - 40) + " 0.1 0.4 30 -20)";
        // Players named "opponent" differ from that name and end with k; the check after the loop
        // expects 11 of them among the opponents.
        msg += " ((p \"opponent\" " + std::to_string(u) + ") " + std::to_string(7 + u * 3)
               + ".3 " + std::to_string(40 - u * 6) + " -0.2 0.1 170 45 k)";
    }
    return msg + ")";
}

const char* const SENSE_BODY
    = "(sense_body 812 (view_mode high normal) (stamina 7012.5 0.93 125000) (speed 0.42 -17)"
      " (head_angle 35) (kick 11) (dash 222) (turn 33) (say 4) (turn_neck 55) (catch 6) (move 7)"
      " (change_view 8) (arm (movable 2) (expires 19) (target 12.5 -48) (count 9))"
      " (focus (target r 7) (count 10)) (tackle (expires 3) (count 12))"
      " (collision (ball) (post)) (foul (charged 5) (card yellow)))";

std::string fullstate_message()
{
    std::string msg = "(fullstate 120 (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
                      " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
                      " (score 2 1) ((b) 0.5 -1.25 0.1 -0.2)";
    for (const char* side : {"l", "r"}) {
        for (int u = 1; u <= 11; ++u) {
            // Number 1 of each side gets " g 0", the others " 3"; all 22 share the position
            // (-10.5, 3).
            msg += std::string(" ((p ") + side + " " + std::to_string(u) + (u == 1 ? " g 0" : " 3")
                   + ") -10.5 3 0.2 -0.1 45 -30 (stamina 7500 0.95 0.98 130000))";
        }
    }
    return msg + ")";
}

void BM_VisualSensorParse(benchmark::State& state)
{
    const std::string msg = see_message();
    vorn::VisualSensor sensor;
    // Incremented before each parse, so no two parses share a game time.
    long cycle = 0;
    for (auto _ : state) {
        sensor.parse(msg.c_str(), "VORNFC", 15.0, vorn::GameTime(++cycle, 0));
        benchmark::DoNotOptimize(sensor.opponents().size());
    }
    // Checked once after the loop on the last parse; a mismatch skips the benchmark rather than
    // reporting the time of a message that did not parse.
    if (sensor.teammates().size() != 11 || sensor.opponents().size() != 11
        || sensor.markers().size() != 16 || sensor.balls().size() != 1) {
        state.SkipWithError("the see message did not parse as intended");
    }
}
BENCHMARK(BM_VisualSensorParse);

void BM_BodySensorParse(benchmark::State& state)
{
    vorn::BodySensor sensor;
    for (auto _ : state) {
        // Same constant message and same game time on every iteration.
        sensor.parse1(SENSE_BODY, 15.0, vorn::GameTime(1, 0));
        benchmark::DoNotOptimize(sensor.stamina());
    }
}
BENCHMARK(BM_BodySensorParse);

void BM_FullstateSensorParse(benchmark::State& state)
{
    const std::string msg = fullstate_message();
    vorn::FullstateSensor sensor;
    for (auto _ : state) {
        sensor.parse(msg.c_str(), 15.0, vorn::GameTime(1, 0));
        // reverse is inside the timed loop, so the figure covers parse plus reverse.
        sensor.reverse();
        benchmark::DoNotOptimize(sensor.leftTeam().size());
    }
    if (sensor.leftTeam().size() != 11 || sensor.rightTeam().size() != 11) {
        state.SkipWithError("the fullstate message did not parse as intended");
    }
}
BENCHMARK(BM_FullstateSensorParse);

}  // namespace
