#ifndef VORN_ACTION_INTERNAL_NOT_KICKABLE_H
#define VORN_ACTION_INTERNAL_NOT_KICKABLE_H

// The line a kicking action prints when it finds the ball out of reach.

#include <iostream>

namespace vorn {
namespace action_internal {

/// Returns the file name of a path (the text after its last '/').
constexpr const char* base_name(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/') {
            name = p + 1;
        }
    }
    return name;
}

/// Prints "<unit>: <line> not ball kickable!" on the standard error stream.
inline void print_not_kickable(const char* unit, const int line)
{
    std::cerr << unit << ": " << line << " not ball kickable!" << std::endl;
}

}  // namespace action_internal
}  // namespace vorn

/// Prints the not-kickable line with this source file's name and line.
#define VORN_PRINT_NOT_KICKABLE() \
    ::vorn::action_internal::print_not_kickable(::vorn::action_internal::base_name(__FILE__), \
                                                __LINE__)

#endif
