#ifndef VORN_FORMATION_INTERNAL_TEXT_LINES_H
#define VORN_FORMATION_INTERNAL_TEXT_LINES_H

// Line helpers shared by the formation readers.

#include <istream>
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

}  // namespace internal
}  // namespace formation
}  // namespace vorn

#endif
