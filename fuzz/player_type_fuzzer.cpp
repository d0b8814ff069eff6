// player_type messages, named (version 8 on) and positional, their way into the type set, and
// the derived values an agent asks of a received type.

#include "fuzz_support.h"

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <sstream>

namespace {

// Calls each derived-value accessor once with fixed, plausible arguments so that any odd field of
// the parsed type reaches that accessor's arithmetic. Every result is thrown away, because the run
// only looks for crashes and sanitizer findings.
void askDerivedValues(const vorn::PlayerType& type)
{
    const vorn::Vector2D pos(10.0, -5.0);
    const vorn::Vector2D vel(0.6, 0.2);
    type.reliableCatchableDist();
    type.reliableCatchableDist(0.9);
    type.getCatchProbability(1.2);
    type.kickRate(0.5, 30.0);
    type.dashRate(1.0, 90.0);
    type.getDashPowerToKeepMaxSpeed(1.0);
    type.getDashPowerToKeepSpeed(0.8, 1.0);
    type.canOverSpeedMax(1.0, 100.0);
    type.effectiveTurn(90.0, 0.5);
    type.inertiaPoint(pos, vel, 10);
    type.inertiaTravel(vel, 10);
    type.inertiaFinalPoint(pos, vel);
    vorn::Vector2D accel(2.0, 1.0);
    // normalizeAccel writes its result through the pointer, so accel has to be a non-const local
    // rather than a const like pos and vel.
    type.normalizeAccel(vel, &accel);
    type.cyclesToReachDistance(20.0);
    type.cyclesToReachMaxSpeed(100.0);
    type.getMaxDashCyclesSavingRecovery(100.0, 8000.0, 1.0);
    std::ostringstream out;
    type.print(out);
    type.toStr();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    // Each input is read once under each version: 7.0 takes the positional form and 15.0 the named
    // form.
    static const double VERSIONS[] = {7.0, 15.0};
    for (const double version : VERSIONS) {
        const vorn::PlayerType type(text.c_str(), version);
        vorn::PlayerTypeSet types;
        types.insert(type);
        // The derived values are asked of whatever the set returns for the parsed id, not of the
        // local. The null check skips them when get finds nothing under that id.
        if (const vorn::PlayerType* held = types.get(type.id())) {
            askDerivedValues(*held);
        }
        std::ostringstream out;
        types.print(out);
    }
    return 0;
}
