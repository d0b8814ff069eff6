#ifndef VORN_TESTS_SUPPORT_ENDS_WITH_H
#define VORN_TESTS_SUPPORT_ENDS_WITH_H

#include <string>

namespace vorn_test {

/// Returns true when text ends with suffix; an empty suffix ends every text.
inline bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size()
           && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace vorn_test

#endif
