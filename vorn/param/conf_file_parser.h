#ifndef VORN_PARAM_CONF_FILE_PARSER_H
#define VORN_PARAM_CONF_FILE_PARSER_H

#include <vorn/param/param_parser.h>

#include <string>

namespace vorn {

/// Reads options from a file of "name value" lines; the first delimiter character on a line
/// may separate name and value, and lines starting with "#", ";" or "//" are comments.
class ConfFileParser : public ParamParser {
private:
    const std::string M_file_path;
    const std::string M_delimiters;
    const std::string M_namespace;

public:
    /// Parser for the file at file_path; name_space, when not empty, is the prefix
    /// "name_space::" that a line must carry to be read.
    ConfFileParser(const std::string& file_path, const std::string& delimiters,
                   const std::string& name_space);

    /// Applies every line naming one of the group's long names; false when the file cannot be
    /// opened or could not be read to its end (values read before stay stored).
    bool parse(ParamMap& param_map) override;
};

}  // namespace vorn

#endif
