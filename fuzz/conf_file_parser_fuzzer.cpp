// Option files, with and without a name space, into an option group of every value kind.

#include "fuzz_support.h"

#include <vorn/param/conf_file_parser.h>
#include <vorn/param/param_map.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

std::string S_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    char path[] = "/tmp/vorn_conf_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::abort();
    }
    close(fd);
    S_path = path;
    std::atexit([] { std::remove(S_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(S_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    int i = 0;
    double d = 0.0;
    bool b = false;
    bool sw = false;
    bool neg = true;
    bool negsw = true;
    std::string s;
    vorn::ParamMap map("fuzz");
    map.add()("port", "p", &i, "")("ratio", "r", &d, "")("goalie", "g", &b, "")(
        "debug", "d", vorn::BoolSwitch(&sw), "")("synch", "s", vorn::NegateBool(&neg), "")(
        "quiet", "q", vorn::NegateSwitch(&negsw), "")("team_name", "t", &s, "");

    vorn::ConfFileParser(S_path, ":=", "").parse(map);
    vorn::ConfFileParser(S_path, ":= \t", "player").parse(map);
    return 0;
}
