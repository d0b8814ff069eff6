// The online coach's freeform player-type message, stored into a world model.

#include "fuzz_support.h"

#include <vorn/common/player_param.h>
#include <vorn/common/types.h>
#include <vorn/player/freeform_parser.h>
#include <vorn/player/world_model.h>

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    // The world model outlives each input, so types stored by earlier inputs stay; the static
    // initialiser runs initTeamInfo only once, and a failed join aborts every run.
    static vorn::WorldModel world;
    static const bool joined = world.initTeamInfo("fuzz", vorn::LEFT, 7, false);
    if (!joined) {
        std::abort();
    }

    vorn::FreeformParser parser(world);
    const int used = parser.parse(text.c_str());
    // The parse result counts characters taken from the text. It must lie between zero and the
    // length up to the first NUL, which is all c_str hands the parser.
    if (used < 0 || static_cast<std::size_t>(used) > std::strlen(text.c_str())) {
        std::abort();
    }

    // Every stored type is a real id or unknown.
    const int types = vorn::PlayerParam::i().playerTypes();
    for (int unum = 1; unum <= 11; ++unum) {
        const int id = world.theirPlayerTypeId(unum);
        if (id < -1 || id >= types) {
            std::abort();
        }
    }
    return 0;
}
