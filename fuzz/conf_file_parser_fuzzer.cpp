// Option files, with and without a name space, into an option group of every value kind.

#include "every_kind_options.h"
#include "fuzz_support.h"

#include <vorn/param/conf_file_parser.h>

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

    vorn::fuzz::EveryKindOptions options;
    vorn::ParamMap& map = options.map;

    vorn::ConfFileParser(input_file().path(), ":=", "").parse(map);
    vorn::ConfFileParser(input_file().path(), ":= \t", "player").parse(map);
    return 0;
}
