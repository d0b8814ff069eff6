#include <vorn/param/conf_file_parser.h>

#include <vorn/param/param_map.h>

#include <cctype>
#include <fstream>
#include <iostream>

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
    if (pos - begin > MAX_NAMESPACE_LENGTH || line.compare(begin, pos - begin, name_space) != 0
        || pos == begin) {
        return false;
    }
    pos = skip_spaces(line, pos);
    if (line.compare(pos, 2, "::") != 0) {
        return false;
    }
    line.erase(0, skip_spaces(line, pos + 2));
    return true;
}

}  // namespace

ConfFileParser::ConfFileParser(const std::string& file_path, const std::string& delimiters,
                               const std::string& name_space)
    : M_file_path(file_path), M_delimiters(delimiters), M_namespace(name_space)
{
}

bool ConfFileParser::parse(ParamMap& param_map)
{
    std::ifstream fin(M_file_path.c_str());
    if (!fin.is_open()) {
        std::cerr << "***ERROR*** ConfFileParser. "
                  << "Failed to open config file [" << M_file_path << "]" << std::endl;
        return false;
    }

    std::string line;
    int line_number = 0;
    while (std::getline(fin, line)) {
        ++line_number;
        if (is_comment_or_blank(line)) {
            continue;
        }
        if (!M_namespace.empty() && !strip_namespace(line, M_namespace)) {
            continue;
        }

        const std::size_t delim = line.find_first_of(M_delimiters);
        if (delim != std::string::npos) {
            line[delim] = ' ';
        }

        std::size_t pos = 0;
        const std::string name = next_word(line, pos);
        const std::string value = next_word(line, pos);
        if (name.empty()) {
            continue;
        }
        const ParamPtr param = param_map.findLongName(name);
        if (param && !param->analyze(value)) {
            std::cerr << "***ERROR*** ConfFileParser. "
                      << "Parse error at line " << line_number << " name=[" << name
                      << "] value=[" << value << "]" << std::endl;
        }
    }

    if (!fin.eof()) {
        // A read error stopped the loop: what was read is applied, but the file is not.
        std::cerr << "***ERROR*** ConfFileParser. "
                  << "Parser did not reach the end of file. [" << M_file_path << "]"
                  << std::endl;
        return false;
    }
    return true;
}

}  // namespace vorn
