#ifndef VORN_TESTS_SUPPORT_TEMP_FILE_H
#define VORN_TESTS_SUPPORT_TEMP_FILE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdlib.h>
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

// A fresh folder in the test temporary folder, removed when the object goes together with
// the files named through file().
class TempDir {
public:
    TempDir()
    {
        const std::string pattern = testing::TempDir() + "vorn_dir_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) {
            M_path = name.data();
        }
    }

    ~TempDir()
    {
        for (const std::string& f : M_files) {
            std::remove(f.c_str());
        }
        ::rmdir(M_path.c_str());
    }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Returns the folder's path; empty when it could not be made.
    const std::string& path() const { return M_path; }

    /// Names a file in the folder to remove at the end; returns its path.
    std::string file(const std::string& name)
    {
        M_files.push_back(M_path + "/" + name);
        return M_files.back();
    }

private:
    std::string M_path;
    std::vector<std::string> M_files;
};

}  // namespace vorn_test

#endif
