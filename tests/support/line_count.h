#ifndef VORN_TESTS_SUPPORT_LINE_COUNT_H
#define VORN_TESTS_SUPPORT_LINE_COUNT_H

#include <cstddef>
#include <string>

namespace vorn_test {

/// Returns the number of '\n' in text: the count of finished lines; 0 for an empty text.
inline std::size_t line_count(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text) {
        n += (c == '\n');
    }
    return n;
}

}  // namespace vorn_test

#endif
