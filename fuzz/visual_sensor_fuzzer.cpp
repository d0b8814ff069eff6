// see messages through the visual sensor, with the landmark names of both protocol eras.

#include "fuzz_support.h"

#include <vorn/common/game_time.h>
#include <vorn/player/visual_sensor.h>

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);
    static const double VERSIONS[] = {5.0, 15.0};
    // Building the landmark name tables costs more than a parse: the sensors are kept, and
    // each input comes at a new game time, so every parse replaces all lists.
    static vorn::VisualSensor sensors[2];
    static long cycle = 0;
    ++cycle;

    for (int k = 0; k < 2; ++k) {
        sensors[k].parse(text.c_str(), "vorn", VERSIONS[k], vorn::GameTime(cycle, 0));
        std::ostringstream out;
        sensors[k].print(out);
    }
    return 0;
}
