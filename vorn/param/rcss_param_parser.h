#ifndef VORN_PARAM_RCSS_PARAM_PARSER_H
#define VORN_PARAM_RCSS_PARAM_PARSER_H

#include <vorn/param/param_parser.h>

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

/// Splits one server parameter message "(name (param value)...)" into name-value pairs and
/// hands each value to the group's entry of the same long name.
class RCSSParamParser : public ParamParser {
private:
    std::string M_param_name;
    std::vector<std::pair<std::string, std::string>> M_str_pairs;

public:
    /// Splits msg at once; a message that cannot be split whole (or a null msg) leaves no
    /// pairs, with one error line.
    explicit RCSSParamParser(const char* msg);

    /// False (nothing done) when there are no pairs; otherwise applies every pair, reporting
    /// unknown names and refused values one line each, and returns true.
    bool parse(ParamMap& param_map) override;

    /// The message's name as read (at most 31 characters); empty when it could not be read.
    const std::string& paramName() const { return M_param_name; }
    /// The (parameter name, cleaned value) pairs in message order.
    const std::vector<std::pair<std::string, std::string>>& pairs() const
    {
        return M_str_pairs;
    }

private:
    /// True when the whole message split into pairs; false after one error line.
    bool init(const char* msg);
    /// The value without its enclosing apostrophes or double quotes (escaped quotes of that
    /// kind unescaped); any other value unchanged; a lone quote character gives "".
    static std::string cleanString(std::string str);
};

/// The group's values as a server parameter message "(name (param value)...)", the long names
/// in their sorted order; the form RCSSParamParser reads back.
std::string to_rcss_param_message(const std::string& name, const ParamMap& param_map);

}  // namespace vorn

#endif
