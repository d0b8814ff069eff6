// The (name (key value)...) parameter form into an option group of every value kind, and back
// to text.

#include "fuzz_support.h"

#include <vorn/param/param_map.h>
#include <vorn/param/rcss_param_parser.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    int i = 0;
    double d = 0.0;
    bool b = false;
    bool sw = false;
    bool neg = true;
    std::string s;
    vorn::ParamMap map("fuzz");
    map.add()("player_types", "", &i, "")("ball_decay", "", &d, "")("fullstate_l", "", &b, "")(
        "coach", "", vorn::BoolSwitch(&sw), "")("synch_mode", "", vorn::NegateBool(&neg), "")(
        "game_log_dir", "", &s, "");

    vorn::RCSSParamParser parser(text.c_str());
    parser.parse(map);
    vorn::to_rcss_param_message(parser.paramName(), map);
    return 0;
}
