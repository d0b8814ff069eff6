// server_param messages, named (version 8 on) and positional, into the process-wide parameters,
// and the derived values an agent asks of them.

#include "fuzz_support.h"

#include <vorn/common/server_param.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);
    vorn::ServerParam& param = vorn::ServerParam::instance();

    static const double VERSIONS[] = {7.0, 15.0};
    for (const double version : VERSIONS) {
        param.setDefaultParam();
        if (param.parse(text.c_str(), version)) {
            param.actualHalfTime();
            param.actualExtraHalfTime();
            param.discretizeDashAngle(37.0);
            param.dashDirRate(-120.0);
            param.dashDirRate(90.0);
            param.ballMoveStep(2.0, 20.0);
            param.firstBallSpeed(20.0, 5);
            param.toStr();
        }
    }
    param.setDefaultParam();
    return 0;
}
