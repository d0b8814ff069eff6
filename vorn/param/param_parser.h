#ifndef VORN_PARAM_PARAM_PARSER_H
#define VORN_PARAM_PARAM_PARSER_H

namespace vorn {

class ParamMap;

/// A source of option values (command line, configuration file, server message).
class ParamParser {
public:
    virtual ~ParamParser() = default;

    /// Hands every value this source has for the group's entries to them; what true means
    /// depends on the source.
    virtual bool parse(ParamMap& param_map) = 0;
};

}  // namespace vorn

#endif
