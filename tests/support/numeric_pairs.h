#ifndef VORN_TESTS_SUPPORT_NUMERIC_PAIRS_H
#define VORN_TESTS_SUPPORT_NUMERIC_PAIRS_H

#include <map>
#include <sstream>
#include <string>

namespace vorn_test {

/// Returns the "(name number)" pairs of a parameter message, read with a scanner of its own so
/// that expected values do not come from the code under test; pairs whose value is not a
/// number are skipped, and a text without pairs gives an empty map.
inline std::map<std::string, double> numeric_pairs(const std::string& msg)
{
    std::map<std::string, double> pairs;
    std::size_t open = msg.find('(', 1);
    while (open != std::string::npos) {
        const std::size_t blank = msg.find(' ', open);
        const std::size_t close = msg.find(')', open);
        if (blank == std::string::npos || close == std::string::npos) {
            break;
        }
        if (blank < close) {
            const std::string name = msg.substr(open + 1, blank - open - 1);
            const std::string value = msg.substr(blank + 1, close - blank - 1);
            std::istringstream in(value);
            double number = 0.0;
            if (in >> number && in.peek() == std::char_traits<char>::eof()) {
                pairs[name] = number;
            }
        }
        open = msg.find('(', close);
    }
    return pairs;
}

}  // namespace vorn_test

#endif
