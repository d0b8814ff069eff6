#ifndef VORN_TESTS_SUPPORT_TEMP_FILE_H
#define VORN_TESTS_SUPPORT_TEMP_FILE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorn_test {

/// Returns everything the file at path holds; empty when it cannot be read.
inline std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh, uniquely named file in the test temporary folder, holding the given text and
// removed when the object goes.
class TempFile {
public:
    explicit TempFile(const std::string& text = std::string())
    {
        const std::string pattern = testing::TempDir() + "vorn_test_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        EXPECT_GE(fd, 0) << pattern;
        if (fd < 0) {
            return;
        }
        ::close(fd);
        M_path = name.data();
        std::ofstream out(M_path, std::ios::binary);
        out << text;
    }

    ~TempFile()
    {
        if (!M_path.empty()) {
            std::remove(M_path.c_str());
        }
    }

    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    /// Returns the file's path; empty when the file could not be made.
    const std::string& path() const { return M_path; }

    /// Returns what the file holds now; empty when it could not be made.
    std::string contents() const { return M_path.empty() ? std::string() : file_text(M_path); }

private:
    std::string M_path;
};

}  // namespace vorn_test

#endif
