#ifndef VORN_FORMATION_INTERNAL_TEXT_LINES_H
#define VORN_FORMATION_INTERNAL_TEXT_LINES_H

// Line helpers shared by the formation readers.

#include <istream>
#include <sstream>
#include <string>

namespace vorn {
namespace formation {
namespace internal {

/// Longest role name a formation file may carry.
constexpr std::size_t MAX_ROLE_NAME_LENGTH = 127;

/// True for an empty line, a line beginning with '#' and one beginning with "//"; a line of
/// blanks is not a comment.
inline bool isComment(const std::string& line)
{
    return line.empty() || line[0] == '#' || line.compare(0, 2, "//") == 0;
}

/// Reads lines up to the first one that is not a comment; false at the end of the input.
inline bool getNonCommentLine(std::istream& is, std::string& line)
{
    while (std::getline(is, line)) {
        if (!isComment(line)) {
            return true;
        }
    }
    return false;
}

/// True when text begins with prefix.
inline bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

/// Parses a role line "unum name symmetry"; text after the three fields is ignored. False
/// when a field is missing or the name is longer than MAX_ROLE_NAME_LENGTH.
inline bool parseRoleLine(const std::string& line, int& unum, std::string& name, int& symmetry)
{
    std::istringstream in(line);
    return static_cast<bool>(in >> unum >> name >> symmetry)
           && name.size() <= MAX_ROLE_NAME_LENGTH;
}

/// Parses a network block's head "player <unum> <symmetry>" (blanks before "player" and
/// text after the numbers allowed); false when the word or a number is missing.
inline bool parsePlayerLine(const std::string& line, int& unum, int& symmetry)
{
    const std::size_t start = line.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos || line.compare(start, 6, "player") != 0) {
        return false;
    }
    std::istringstream in(line.substr(start + 6));
    return static_cast<bool>(in >> unum >> symmetry);
}

}  // namespace internal
}  // namespace formation
}  // namespace vorn

#endif
