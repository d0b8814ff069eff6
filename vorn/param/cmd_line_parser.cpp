/*
 * Keeps the program's arguments as a list of words that successive option groups consume. parse
 * looks each option word up in the given ParamMap, applies its value, erases the consumed words
 * and records accepted and refused long names, leaving unknown options for a later group; it then
 * rebuilds the positional list, which failed compares with what remains.
 */
#include <vorn/param/cmd_line_parser.h>

#include <vorn/param/param_map.h>

#include <algorithm>
#include <iostream>
#include <iterator>

namespace vorn {

namespace {

bool starts_with(const std::string& text, const char* prefix)
{
    // Searching back from position 0 can only match at the start, so "a--b" does not count as
    // starting with "--".
    return text.rfind(prefix, 0) == 0;
}

// "--x" and "-x" look like options; "-" and "" do not.
bool looks_like_option(const std::string& arg)
{
    return starts_with(arg, "--") || (arg.size() > 1 && arg[0] == '-');
}

}  // namespace

CmdLineParser::CmdLineParser(int argc, const char* const* argv)
{
    if (!argv) {
        return;
    }
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) {
            continue;
        }
        const std::string arg = argv[i];
        if (arg == "=") {
            continue;
        }
        const std::size_t eq = arg.find('=');
        // Splits only a word that starts with '-', has text after its first '=' and has no quote
        // before that '=': "--port=6000" becomes "--port" and "6000", while "--port=" and
        // "-x'a=b'" stay whole.
        const bool splittable = !arg.empty() && arg[0] == '-' && eq != std::string::npos
                                && eq + 1 < arg.size()
                                && arg.find_first_of("\"'") > eq;
        if (splittable) {
            M_args.push_back(arg.substr(0, eq));
            M_args.push_back(arg.substr(eq + 1));
        } else {
            M_args.push_back(arg);
        }
    }
}

CmdLineParser::CmdLineParser(const std::list<std::string>& args) : M_args(args) {}

bool CmdLineParser::parse(ParamMap& param_map)
{
    auto it = M_args.begin();
    while (it != M_args.end()) {
        const std::string& arg = *it;
        std::string name;
        ParamPtr param;
        if (starts_with(arg, "--")) {
            name = arg.substr(2);
            if (!name.empty()) {
                param = param_map.findLongName(name);
            }
        } else if (arg.size() >= 2 && arg[0] == '-') {
            name = arg.substr(1);
            param = param_map.findShortName(name);
        } else {
            ++it;
            continue;
        }

        // Only "--" itself gets here, since a lone "-" went to the positional branch above.
        if (name.empty()) {
            std::cerr << "***ERROR*** CmdLineParser. Empty parameter name" << std::endl;
            ++it;
            continue;
        }
        if (!param) {
            ++it;  // left for another group
            continue;
        }

        // A switch takes no value word: only the option is erased, so "--verbose on" leaves "on"
        // as a positional word.
        if (param->isSwitch()) {
            param->analyze("");
            M_parsed_option_names.push_back(param->longName());
            it = M_args.erase(it);
            continue;
        }

        const auto value = std::next(it);
        if (value == M_args.end()) {
            std::cerr << "***ERROR*** CmdLineParser. No value for [--" << name << "]"
                      << std::endl;
            noteValue(M_refused_option_names, param->longName(), true);
            ++it;
            continue;
        }
        if (param->analyze(*value)) {
            M_parsed_option_names.push_back(param->longName());
            noteValue(M_refused_option_names, param->longName(), false);
            it = M_args.erase(it, std::next(value));
        } else {
            std::cerr << "***ERROR*** CmdLineParser. Invalid value. name=[" << name
                      << "] value=[" << *value << "]" << std::endl;
            noteValue(M_refused_option_names, param->longName(), true);
            // The next word was taken as the value even if it looks like an option; resuming at it
            // means that in "--port --debug" a refused "--debug" is still tried as an option,
            // while "--port" stays unconsumed.
            it = value;
        }
    }

    M_positional_options.clear();
    for (const std::string& arg : M_args) {
        if (!looks_like_option(arg)) {
            M_positional_options.push_back(arg);
        }
    }
    return M_args.empty();
}

std::size_t CmdLineParser::count(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count(M_parsed_option_names.begin(), M_parsed_option_names.end(), name));
}

bool CmdLineParser::failed() const
{
    // Positional words exclude option-like ones, so the sizes differ only when an option-like word
    // remains; before any parse the positional list is empty and any argument counts.
    return M_args.size() != M_positional_options.size();
}

std::ostream& CmdLineParser::print(std::ostream& os) const
{
    for (const std::string& arg : M_args) {
        os << arg << ' ';
    }
    return os << std::flush;
}

}  // namespace vorn
