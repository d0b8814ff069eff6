#ifndef VORN_TESTS_PLAYER_CAPTURE_LINES_H
#define VORN_TESTS_PLAYER_CAPTURE_LINES_H

#include <fstream>
#include <string>
#include <vector>

namespace vorn_test {

// The lines of a recorded server capture in tests/data that begin with head.
inline std::vector<std::string> capture_lines(const std::string& file, const std::string& head)
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(VORN_TEST_DATA_DIR) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, head.size(), head) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace vorn_test

#endif
