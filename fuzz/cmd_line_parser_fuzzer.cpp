// Command lines, one argument per line of the input, through the program's argv path (which
// splits "-name=value") and the list path, into an option group of every value kind.

#include "every_kind_options.h"
#include "fuzz_support.h"

#include <vorn/param/cmd_line_parser.h>

#include <list>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Arguments are separated by newlines; a NUL inside one ends it in argv.
    std::list<std::string> args;
    std::string arg;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[k]));
        }
    }
    args.push_back(arg);

    std::vector<const char*> argv;
    argv.push_back("vorn_player");
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    argv.push_back(nullptr);

    vorn::fuzz::EveryKindOptions options;
    vorn::ParamMap& map = options.map;

    std::ostringstream out;
    vorn::CmdLineParser listed(args);
    listed.parse(map);
    listed.print(out);

    vorn::CmdLineParser parser(static_cast<int>(argv.size()) - 1, argv.data());
    parser.parse(map);
    parser.count("port");
    parser.count("p");
    parser.failed();
    parser.print(out);
    map.printHelp(out, true);
    map.printValues(out);
    return 0;
}
