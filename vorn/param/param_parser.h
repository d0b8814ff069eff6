#ifndef VORN_PARAM_PARAM_PARSER_H
#define VORN_PARAM_PARAM_PARSER_H

#include <algorithm>
#include <string>
#include <vector>

namespace vorn {

class ParamMap;

/// A source of option values (command line, configuration file, server message).
class ParamParser {
public:
    virtual ~ParamParser() = default;

    /// Hands every value this source has for the group's entries to them; what true means
    /// depends on the source.
    virtual bool parse(ParamMap& param_map) = 0;

protected:
    /// Keeps in names the options whose last value given was refused: a refused value adds
    /// the name once, a taken one removes it.
    static void noteValue(std::vector<std::string>& names, const std::string& name,
                          bool refused)
    {
        const auto it = std::find(names.begin(), names.end(), name);
        if (refused && it == names.end()) {
            names.push_back(name);
        } else if (!refused && it != names.end()) {
            names.erase(it);
        }
    }
};

}  // namespace vorn

#endif
