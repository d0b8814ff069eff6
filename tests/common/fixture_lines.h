#ifndef VORN_TESTS_COMMON_FIXTURE_LINES_H
#define VORN_TESTS_COMMON_FIXTURE_LINES_H

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vorn_test {

// The lines of a recorded capture in tests/data that start with prefix, in file order.
inline std::vector<std::string> fixture_lines(const std::string& file, const std::string& prefix)
{
    std::ifstream in(std::string(VORN_TEST_DATA_DIR) + "/" + file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The "(name number)" pairs of a parameter message, read with a scanner of its own so that
// expected values do not come from the code under test. Pairs whose value is not a number
// are skipped.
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
