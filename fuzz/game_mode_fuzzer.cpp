// Play-mode words as the referee sends them, and every question asked of the mode afterwards.

#include "fuzz_support.h"

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/util/game_mode.h>

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    vorn::GameMode mode;
    mode.parse(text);
    // A second word on a later cycle, so that goal and card counts build on a first update.
    mode.update(text, vorn::GameTime(10, 0));
    mode.update(text, vorn::GameTime(11, 0));
    mode.isServerCycleStoppedMode();
    mode.isGameEndMode();
    mode.isPenaltyKickMode();
    mode.isOurSetPlay(vorn::LEFT);
    mode.isTeamsSetPlay(vorn::RIGHT);
    mode.getServerPlayMode();
    std::ostringstream out;
    mode.print(out);
    return 0;
}
