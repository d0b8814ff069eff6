/*
 * Times WorldModel::updateJustBeforeDecision on a field where every player and the ball come from
 * one fullstate. The model is set up once, outside the timed loop, by initTeamInfo and
 * updateAfterFullstate, then the pre-decision update runs again each iteration at the same game
 * time.
 */
#include <vorn/common/game_time.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/world_model.h>

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// A fullstate of a full field: 11 players a side spread over the pitch, the ball moving
// near the centre.
std::string full_field_fullstate(const long cycle)
{
    std::ostringstream os;
    os << "(fullstate " << cycle
       << " (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
          " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
          " (score 0 0) ((b) 1.5 -2 0.8 0.3)";
    for (int side = 0; side < 2; ++side) {
        for (int unum = 1; unum <= 11; ++unum) {
            const double sign = (side == 0 ? -1.0 : 1.0);
            // Numbers run from the own goal towards the centre: number 1 of the left side stands
            // at (-45.5, -24.5), number 11 at (-0.5, 30.5); the right side mirrors x.
            const double x = sign * (50.0 - 4.5 * unum);
            const double y = -30.0 + 5.5 * unum;
            os << " ((p " << (side == 0 ? 'l' : 'r') << ' ' << unum
               << (unum == 1 ? " g" : "") << " 0) " << x << ' ' << y << " 0.1 -0.1 "
               << 10 * unum << " 0 (stamina 7000 0.9 1 120000))";
        }
    }
    os << ")";
    return os.str();
}

// The update just before a decision, with 21 other players and the ball known.
void BM_UpdateJustBeforeDecisionFullField(benchmark::State& state)
{
    vorn::WorldModel wm;
    wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false);
    vorn::ActionEffector act(nullptr);
    const vorn::GameTime now(100, 0);

    vorn::FullstateSensor fs;
    fs.parse(full_field_fullstate(now.cycle()).c_str(), 15.0, now);
    wm.updateAfterFullstate(fs, act, now);

    for (auto _ : state) {
        wm.updateJustBeforeDecision(act, now);
        benchmark::DoNotOptimize(wm.offsideLineX());
    }
    // Reports how many players the model holds after the updates.
    state.counters["players"] = static_cast<double>(wm.allPlayers().size());
}
BENCHMARK(BM_UpdateJustBeforeDecisionFullField)->Unit(benchmark::kMicrosecond);

}  // namespace
