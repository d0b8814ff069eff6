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

    for (const double version : VERSIONS) {
        vorn::VisualSensor sensor;
        sensor.parse(text.c_str(), "vorn", version, vorn::GameTime(10, 0));
        std::ostringstream out;
        sensor.print(out);
    }
    return 0;
}
