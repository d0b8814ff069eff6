// player_type messages, named (version 8 on) and positional, and their way into the type set.

#include "fuzz_support.h"

#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>

#include <sstream>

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
        const vorn::PlayerType type(text.c_str(), version);
        vorn::PlayerTypeSet types;
        types.insert(type);
        types.get(type.id());
        std::ostringstream out;
        types.print(out);
    }
    return 0;
}
