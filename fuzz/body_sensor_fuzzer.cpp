// sense_body messages through both body parsers, for every protocol version they tell apart.

#include "fuzz_support.h"

#include <vorn/common/game_time.h>
#include <vorn/player/body_sensor.h>

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);
    static const double VERSIONS[] = {5.0, 8.0, 12.0, 13.0, 14.0, 15.0, 18.0};

    for (const double version : VERSIONS) {
        // A fresh sensor per version, so one parse leaves nothing for the next; each result is
        // then printed.
        vorn::BodySensor sensor;
        sensor.parse1(text.c_str(), version, vorn::GameTime(10, 0));
        std::ostringstream out;
        sensor.print(out);
    }
    vorn::BodySensor sensor;
    // parse2 runs once, at version 15, on its own sensor.
    sensor.parse2(text.c_str(), 15.0, vorn::GameTime(10, 0));
    return 0;
}
