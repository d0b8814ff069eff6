#ifndef VORN_PARAM_CONF_FILE_PARSER_H
#define VORN_PARAM_CONF_FILE_PARSER_H

#include <vorn/param/param_parser.h>

#include <string>
#include <vector>

namespace vorn {

/// Reads options from a file of "name value" lines; the first delimiter character on a line
/// may separate name and value, and lines starting with "#", ";" or "//" are comments.
class ConfFileParser : public ParamParser {
private:
    const std::string M_file_path;
    const std::string M_delimiters;
    const std::string M_namespace;
    std::vector<std::string> M_refused_option_names;

public:
    /// Parser for the file at file_path; name_space, when not empty, is the prefix
    /// "name_space::" that a line must carry to be read.
    ConfFileParser(const std::string& file_path, const std::string& delimiters,
                   const std::string& name_space);

    /// Applies every line naming one of the group's long names (other names are passed over,
    /// a refused value gets one error line). False, with one error line and nothing stored,
    /// only when the file cannot be opened or is a directory. When reading stops early (it
    /// fails, or the file holds more than MAX_INPUT_FILE_BYTES) the lines read whole before
    /// the stop are applied, one error line follows, and the result is still true.
    bool parse(ParamMap& param_map) override;

    /// The long name of every option whose last line gave a value its entry refused, each
    /// once, in the order of the lines (by the last parse).
    const std::vector<std::string>& refusedOptionNames() const { return M_refused_option_names; }

private:
    struct Setting {
        std::string name_;
        std::string value_;
        int line_;
    };

    /// The settings of text: its lines without comments, blank lines and other name spaces.
    std::vector<Setting> settings(const std::string& text) const;
};

}  // namespace vorn

#endif
