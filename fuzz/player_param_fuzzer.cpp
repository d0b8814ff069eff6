// player_param messages, named (version 8 on) and positional, and back to text.

#include "fuzz_support.h"

#include <vorn/common/player_param.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    static const double VERSIONS[] = {7.0, 15.0};
    for (const double version : VERSIONS) {
        vorn::PlayerParam param;
        param.parse(text.c_str(), version);
        param.toStr();
    }
    return 0;
}
