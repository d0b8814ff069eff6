/*
 * Reads a configuration file into text and applies its "name value" lines to a ParamMap. parse
 * reads at most MAX_INPUT_FILE_BYTES, drops a partial last line when reading stopped early, and
 * hands the text to settings, which skips comments, blank lines and lines outside the name space
 * and splits the rest into a first and second word. Names the group does not know are skipped;
 * each known one is analyzed and its outcome recorded.
 */
#include <vorn/param/conf_file_parser.h>

#include <vorn/param/param_map.h>

#include <vorn/util/file_text.h>

#include <cctype>
#include <iostream>
#include <utility>

namespace vorn {

namespace {

// Longest name space a line can carry.
constexpr std::size_t MAX_NAMESPACE_LENGTH = 255;

bool is_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::size_t skip_spaces(const std::string& line, std::size_t pos)
{
    while (pos < line.size() && is_space(line[pos])) {
        ++pos;
    }
    return pos;
}

// Next white-space-separated word starting at pos; pos moves past it.
std::string next_word(const std::string& line, std::size_t& pos)
{
    pos = skip_spaces(line, pos);
    const std::size_t begin = pos;
    while (pos < line.size() && !is_space(line[pos])) {
        ++pos;
    }
    return line.substr(begin, pos - begin);
}

bool is_comment_or_blank(const std::string& line)
{
    // Markers count only after leading blanks and tabs: "  # x" is a comment, while "x # y" reads
    // as name "x" with value "#".
    const std::size_t pos = line.find_first_not_of(" \t");
    return pos == std::string::npos || line[pos] == '#' || line[pos] == ';'
           || line.compare(pos, 2, "//") == 0;
}

// Removes "name_space ::" from the front of line; false when the line carries another prefix
// or none.
bool strip_namespace(std::string& line, const std::string& name_space)
{
    std::size_t pos = skip_spaces(line, 0);
    const std::size_t begin = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != ':') {
        ++pos;
    }
    // The prefix must equal name_space exactly, so with name_space "team" both "team::x 1" and
    // "team :: x 1" pass but "teams::x 1" does not.
    if (pos - begin > MAX_NAMESPACE_LENGTH || line.compare(begin, pos - begin, name_space) != 0
        || pos == begin) {
        return false;
    }
    pos = skip_spaces(line, pos);
    if (line.compare(pos, 2, "::") != 0) {
        return false;
    }
    // Erases through "::" and the blanks after it, so "team :: port 6000" becomes "port 6000".
    line.erase(0, skip_spaces(line, pos + 2));
    return true;
}

}  // namespace

ConfFileParser::ConfFileParser(const std::string& file_path, const std::string& delimiters,
                               const std::string& name_space)
    : M_file_path(file_path), M_delimiters(delimiters), M_namespace(name_space)
{
}

std::vector<ConfFileParser::Setting> ConfFileParser::settings(const std::string& text) const
{
    std::vector<Setting> result;
    int line_number = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        // Skipped lines are counted too, so error messages give the line as it stands in the file.
        ++line_number;

        if (is_comment_or_blank(line)) {
            continue;
        }
        if (!M_namespace.empty() && !strip_namespace(line, M_namespace)) {
            continue;
        }

        // Only the first delimiter becomes a blank: with "=" as delimiters, "a=b=c" reads as name
        // "a" and value "b=c".
        const std::size_t delim = line.find_first_of(M_delimiters);
        if (delim != std::string::npos) {
            line[delim] = ' ';
        }

        std::size_t pos = 0;
        Setting setting;
        setting.name_ = next_word(line, pos);
        // Words after the second are ignored, and a missing value gives an empty one, which
        // analyze may accept or refuse.
        setting.value_ = next_word(line, pos);
        setting.line_ = line_number;
        if (!setting.name_.empty()) {
            result.push_back(std::move(setting));
        }
    }
    return result;
}

bool ConfFileParser::parse(ParamMap& param_map)
{
    // Cleared first so the list reflects only this parse, even when the file cannot be opened.
    M_refused_option_names.clear();
    std::string text;
    std::string reason;
    const FileTextRead read = read_file_text(M_file_path, MAX_INPUT_FILE_BYTES, text, reason);
    if (read == FileTextRead::NOT_OPENED) {
        std::cerr << "***ERROR*** ConfFileParser. Failed to open config file [" << M_file_path
                  << "]: " << reason << std::endl;
        return false;
    }
    if (read == FileTextRead::STOPPED) {
        // Only the lines read whole before the stop apply.
        const std::size_t end = text.rfind('\n');
        // Example: "a 1\nb 2\nc" keeps "a 1\nb 2\n"; text with no newline at all is emptied.
        text.erase(end == std::string::npos ? 0 : end + 1);
    }

    for (const Setting& s : settings(text)) {
        const ParamPtr param = param_map.findLongName(s.name_);
        if (!param) {
            continue;
        }
        const bool refused = !param->analyze(s.value_);
        if (refused) {
            std::cerr << "***ERROR*** ConfFileParser. "
                      << "Parse error at line " << s.line_ << " name=[" << s.name_
                      << "] value=[" << s.value_ << "]" << std::endl;
        }
        // Called for accepted values too, so the last line naming an option decides whether it
        // stays listed as refused.
        noteValue(M_refused_option_names, param->longName(), refused);
    }

    if (read == FileTextRead::STOPPED) {
        std::cerr << "***ERROR*** ConfFileParser. Parser did not reach the end of file. ["
                  << M_file_path << "]: " << reason << std::endl;
    }
    return true;
}

}  // namespace vorn
