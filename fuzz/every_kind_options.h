#ifndef VORN_FUZZ_EVERY_KIND_OPTIONS_H
#define VORN_FUZZ_EVERY_KIND_OPTIONS_H

// The option group the option-parser targets fill: one option of every value kind.

#include <vorn/param/param_map.h>

#include <string>

namespace vorn {
namespace fuzz {

//! An int, a double, a bool, a switch, a negated bool and a negated switch and a string, each
//! with a long and a short name. The map points into the object, so it stays where it is made.
struct EveryKindOptions {
    int i = 0;
    double d = 0.0;
    bool b = false;
    bool sw = false;
    bool neg = true;
    bool negsw = true;
    std::string s;
    ParamMap map{ "fuzz" };

    EveryKindOptions()
    {
        map.add()("port", "p", &i, "")("ratio", "r", &d, "")("goalie", "g", &b, "")(
            "debug", "d", BoolSwitch(&sw), "")("synch", "s", NegateBool(&neg), "")(
            "quiet", "q", NegateSwitch(&negsw), "")("team_name", "t", &s, "");
    }
    EveryKindOptions(const EveryKindOptions&) = delete;
    EveryKindOptions& operator=(const EveryKindOptions&) = delete;
};

}  // namespace fuzz
}  // namespace vorn

#endif
