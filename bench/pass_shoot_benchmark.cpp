// Cost of the searches of the pass, clear, advance and shoot actions on a full field.

#include <vorn/action/body_advance_ball2009.h>
#include <vorn/action/body_clear_ball2009.h>
#include <vorn/action/body_pass.h>
#include <vorn/action/shoot_table2008.h>
#include <vorn/common/game_time.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/world_model.h>

#include <tests/support/world_model_access.h>

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// Our 4-4-2 pushed up in attack (the agent, number 7, has the ball 27 m from their goal)
// against their 4-4-2 defending deep; every player and the ball known exactly.
std::string attacking_fullstate(const long cycle)
{
    // Row k holds x and y of number k + 1, so row 0 is the goalie and row 6, (25, -5), is the
    // agent, 0.6 m behind the ball at (25.6, -4.8).
    static const double ours[11][2] = {
        {-40.0, 0.0}, {0.0, -20.0}, {-5.0, -7.0}, {-5.0, 7.0}, {0.0, 20.0}, {20.0, -25.0},
        {25.0, -5.0}, {18.0, 6.0},  {22.0, 24.0}, {33.0, -10.0}, {34.0, 8.0}};
    // Same layout for their side; their goalie stands at (49, 1).
    static const double theirs[11][2] = {
        {49.0, 1.0},  {36.0, -18.0}, {38.0, -6.0}, {37.0, 6.0}, {36.0, 18.0}, {28.0, -20.0},
        {30.0, -8.0}, {29.0, 4.0},   {27.0, 17.0}, {12.0, -4.0}, {14.0, 6.0}};
    std::ostringstream os;
    os << "(fullstate " << cycle
       << " (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
          " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
          " (score 0 0) ((b) 25.6 -4.8 0 0)";
    // Side 0 is written as 'l' from ours and side 1 as 'r' from theirs, matching the LEFT side
    // given to initTeamInfo.
    for (int side = 0; side < 2; ++side) {
        for (int unum = 1; unum <= 11; ++unum) {
            const double* p = (side == 0 ? ours : theirs)[unum - 1];
            // Number 1 gets the " g" mark; both velocities are 0, and the body angle is 0 on the
            // left and 180 on the right.
            os << " ((p " << (side == 0 ? 'l' : 'r') << ' ' << unum << (unum == 1 ? " g" : "")
               << " 0) " << p[0] << ' ' << p[1] << " 0 0 " << (side == 0 ? 0 : 180)
               << " 0 (stamina 7000 0.9 1 120000))";
        }
    }
    os << ")";
    return os.str();
}

struct Field {
    vorn::WorldModel wm;
    // Built with a null argument and handed to both world-model updates.
    vorn::ActionEffector act{nullptr};

    Field()
    {
        wm.initTeamInfo("vorn", vorn::LEFT, 7, false);
        const vorn::GameTime now(100, 0);
        vorn::FullstateSensor fs;
        fs.parse(attacking_fullstate(now.cycle()).c_str(), 15.0, now);
        // Fullstate first, so the pre-decision update works on the positions it has just set.
        wm.updateAfterFullstate(fs, act, now);
        wm.updateJustBeforeDecision(act, now);
        // Every direction looked at in the last cycle.
        vorn::WorldModelTestAccess::dirCount(wm).fill(0);
    }
};

void BM_PassRouteSearch(benchmark::State& state)
{
    Field field;
    for (auto _ : state) {
        // Each iteration reruns the route search on the unchanged field; DoNotOptimize on the
        // cached routes keeps the call from being dropped.
        vorn::Body_Pass::create_routes(field.wm);
        benchmark::DoNotOptimize(vorn::Body_Pass::cached_routes().data());
    }
    // Counters are read after the loop, so they show the last iteration's route count and the
    // number of known players.
    state.counters["routes"] = static_cast<double>(vorn::Body_Pass::cached_routes().size());
    state.counters["players"] = static_cast<double>(field.wm.allPlayers().size());
}
BENCHMARK(BM_PassRouteSearch)->Unit(benchmark::kMicrosecond);

void BM_ShootTableSearch(benchmark::State& state)
{
    Field field;
    size_t shots = 0;
    for (auto _ : state) {
        vorn::ShootTable2008 table;  // a fresh table searches again
        // Only the last iteration's shot count reaches the counter.
        shots = table.getShots(field.wm).size();
        benchmark::DoNotOptimize(shots);
    }
    state.counters["shots"] = static_cast<double>(shots);
}
BENCHMARK(BM_ShootTableSearch)->Unit(benchmark::kMicrosecond);

void BM_ClearCourseSearch(benchmark::State& state)
{
    Field field;
    for (auto _ : state) {
        // The field is never changed, so every iteration repeats one search on the same input.
        benchmark::DoNotOptimize(
            vorn::Body_ClearBall2009::get_clear_course_recursive(field.wm, 25.0, 4));
    }
}
BENCHMARK(BM_ClearCourseSearch)->Unit(benchmark::kMicrosecond);

void BM_AdvanceAngleSearch(benchmark::State& state)
{
    Field field;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorn::Body_AdvanceBall2009::getBestAngle(field.wm));
    }
}
BENCHMARK(BM_AdvanceAngleSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
