// Option files, with and without a name space, into an option group of every value kind.

#include "fuzz_support.h"

#include <vorn/param/conf_file_parser.h>
#include <vorn/param/param_map.h>

namespace {

const vorn::fuzz::InputFile& input_file()
{
    static const vorn::fuzz::InputFile file("vorn_conf_fuzz");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    input_file().write(data, size);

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

    vorn::ConfFileParser(input_file().path(), ":=", "").parse(map);
    vorn::ConfFileParser(input_file().path(), ":= \t", "player").parse(map);
    return 0;
}
