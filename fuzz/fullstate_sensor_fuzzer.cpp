// fullstate messages in the named (version 8 on) and positional forms, then turned round.

#include "fuzz_support.h"

#include <vorn/common/game_time.h>
#include <vorn/player/fullstate_sensor.h>

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);
    // 7.0 sits below 8, so it takes the positional form; 15.0 takes the named one.
    static const double VERSIONS[] = {7.0, 15.0};

    for (const double version : VERSIONS) {
        // A fresh sensor each version keeps one form's parse from leaking into the other. Reverse
        // and print then run on whatever the parse left.
        vorn::FullstateSensor sensor;
        sensor.parse(text.c_str(), version, vorn::GameTime(10, 0));
        sensor.reverse();
        std::ostringstream out;
        sensor.print(out);
    }
    return 0;
}
