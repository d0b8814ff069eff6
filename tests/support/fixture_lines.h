#ifndef VORN_TESTS_SUPPORT_FIXTURE_LINES_H
#define VORN_TESTS_SUPPORT_FIXTURE_LINES_H

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vorn_test {

/// Returns the lines of the file at path, in file order; empty when it cannot be read.
inline std::vector<std::string> read_lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// Returns the lines of a file under tests/data that start with prefix, in file order (every
/// line for an empty prefix); empty when the file is missing or no line matches.
inline std::vector<std::string> fixture_lines(const std::string& file,
                                              const std::string& prefix = std::string())
{
    std::vector<std::string> lines;
    for (std::string& line : read_lines(std::string(VORN_TEST_DATA_DIR) + "/" + file)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

/// Returns the first line of a file under tests/data that starts with prefix; when there is
/// none, records a test failure and returns an empty string.
inline std::string first_fixture_line(const std::string& file, const std::string& prefix)
{
    const std::vector<std::string> lines = fixture_lines(file, prefix);
    if (lines.empty()) {
        ADD_FAILURE() << "no line starting with \"" << prefix << "\" in " << file;
        return std::string();
    }
    return lines.front();
}

}  // namespace vorn_test

#endif
