#include <vorn/util/file_text.h>

#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>

namespace {

TEST(FileText, ReadsWholeFilesUpToTheCap)
{
    const std::string text(100000, 'x');  // more than one read
    vorn_test::TempFile file(text + "\nend\n");
    std::string got;
    std::string error = "old";
    ASSERT_TRUE(vorn::read_file_text(file.path(), text.size() + 5, got, error));
    EXPECT_EQ(got, text + "\nend\n");
    EXPECT_EQ(error, "");

    EXPECT_FALSE(vorn::read_file_text(file.path(), text.size() + 4, got, error));
    EXPECT_EQ(got, "");
    EXPECT_EQ(error, "[" + file.path() + "] holds more than " + std::to_string(text.size() + 4)
                         + " bytes: not read");

    vorn_test::TempFile empty;
    EXPECT_TRUE(vorn::read_file_text(empty.path(), 0, got, error));
    EXPECT_EQ(got, "");
}

TEST(FileText, FailuresNameThePathAndTheReason)
{
    const std::string dir = testing::TempDir();
    const std::string missing = dir + "vorn_no_such_dir/file";
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {missing, "cannot open [" + missing + "]: No such file or directory"},
        {dir, "cannot read [" + dir + "]: it is a directory"},
    };
    for (const Case& c : cases) {
        std::string got = "old";
        std::string error;
        EXPECT_FALSE(vorn::read_file_text(c.path, vorn::MAX_INPUT_FILE_BYTES, got, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(got, "");
    }
}

TEST(FileText, LinkToAnEndlessDeviceEndsAtTheCap)
{
    const std::string link = testing::TempDir() + "vorn_zero_" + std::to_string(::getpid());
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    std::string got;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(vorn::read_file_text(link, vorn::MAX_INPUT_FILE_BYTES, got, error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::unlink(link.c_str());
    EXPECT_EQ(error, "[" + link + "] holds more than "
                         + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes: not read");
    EXPECT_TRUE(got.empty());
}

}  // namespace
