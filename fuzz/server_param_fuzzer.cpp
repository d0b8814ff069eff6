// server_param messages, named (version 8 on) and positional, into the process-wide parameters.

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
        param.parse(text.c_str(), version);
    }
    param.setDefaultParam();
    return 0;
}
