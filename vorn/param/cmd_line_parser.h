#ifndef VORN_PARAM_CMD_LINE_PARSER_H
#define VORN_PARAM_CMD_LINE_PARSER_H

#include <vorn/param/param_parser.h>

#include <iosfwd>
#include <list>
#include <string>
#include <vector>

namespace vorn {

/// Reads options from the program's arguments; each parse consumes what one group knows and
/// leaves the rest for later groups.
class CmdLineParser : public ParamParser {
private:
    std::list<std::string> M_args;
    std::vector<std::string> M_positional_options;
    std::vector<std::string> M_parsed_option_names;
    std::vector<std::string> M_refused_option_names;

public:
    /// Takes argv[1..argc-1], splitting "-name=value" into name and value and dropping a lone
    /// "="; null or missing arguments give no arguments.
    CmdLineParser(int argc, const char* const* argv);
    /// Takes the list unchanged as the arguments.
    explicit CmdLineParser(const std::list<std::string>& args);

    /// Consumes the options the group knows; true when no argument at all is left.
    bool parse(ParamMap& param_map) override;

    /// The arguments not consumed yet, in order.
    const std::list<std::string>& args() const { return M_args; }
    /// The remaining arguments that do not look like options (as of the last parse).
    const std::vector<std::string>& positionalOptions() const { return M_positional_options; }
    /// The long name of every option consumed so far, repeats included.
    const std::vector<std::string>& parsedOptionNames() const { return M_parsed_option_names; }
    /// The long name of every option whose last value given so far was missing or refused
    /// (the option was left in place), each once, in the order they were first refused.
    const std::vector<std::string>& refusedOptionNames() const { return M_refused_option_names; }

    /// How many times an option of this long name has been consumed (0 when never).
    std::size_t count(const std::string& name) const;
    /// True when option-like arguments are left unconsumed.
    bool failed() const;
    /// Writes every remaining argument followed by a blank; returns os, flushed.
    std::ostream& print(std::ostream& os) const;
};

}  // namespace vorn

#endif
