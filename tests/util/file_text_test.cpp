/*
 * Tests read_file_text, which fills a string with a file's bytes up to a byte cap. It returns DONE
 * when the whole file fits, and STOPPED when the cap or a read error ends the read. It returns
 * NOT_OPENED when the open fails. The reason string is emptied on success; otherwise it carries
 * the system error text or the "larger than N bytes" message. After a failure the output string is
 * empty; after a cap stop it holds the bytes read up to the cap.
 */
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
    std::string reason = "old";
    // The file holds text.size() + 5 bytes, so a cap of exactly that size still counts as DONE,
    // and the stale "old" reason is cleared.
    ASSERT_EQ(vorn::read_file_text(file.path(), text.size() + 5, got, reason),
              vorn::FileTextRead::DONE);
    EXPECT_EQ(got, text + "\nend\n");
    EXPECT_EQ(reason, "");

    // The cap stops the read: what came before it is kept.
    EXPECT_EQ(vorn::read_file_text(file.path(), text.size() + 4, got, reason),
              vorn::FileTextRead::STOPPED);
    // A cap one byte under the file size keeps the first 100004 bytes, which drops only the final
    // newline.
    ASSERT_EQ(got.size(), text.size() + 4);
    EXPECT_TRUE(got == text + "\nend");
    EXPECT_EQ(reason, "larger than " + std::to_string(text.size() + 4) + " bytes");

    vorn_test::TempFile empty;
    // An empty file with a cap of 0 is still DONE. got held the earlier text, so this also shows
    // that got is replaced rather than appended to.
    EXPECT_EQ(vorn::read_file_text(empty.path(), 0, got, reason), vorn::FileTextRead::DONE);
    EXPECT_EQ(got, "");
}

TEST(FileText, FailuresSayWhetherTheFileOpenedAndWhy)
{
    const std::string dir = testing::TempDir();
    struct Case {
        std::string path;
        vorn::FileTextRead result;
        std::string reason;
    };
    const Case cases[] = {
        {dir + "vorn_no_such_dir/file", vorn::FileTextRead::NOT_OPENED,
         "No such file or directory"},
        {dir, vorn::FileTextRead::NOT_OPENED, "Is a directory"},
        // Opens, but its first bytes are not mapped in this process.
        {"/proc/self/mem", vorn::FileTextRead::STOPPED, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string got = "old";
        std::string reason;
        EXPECT_EQ(vorn::read_file_text(c.path, vorn::MAX_INPUT_FILE_BYTES, got, reason),
                  c.result);
        EXPECT_EQ(reason, c.reason);
        // The output is cleared on every failure, including the case where the open succeeded and
        // the first read failed.
        EXPECT_EQ(got, "");
    }
}

TEST(FileText, LinkToAnEndlessDeviceEndsAtTheCap)
{
    // The link name carries the process id, so separate test processes sharing the temp directory
    // do not collide on it.
    const std::string link = testing::TempDir() + "vorn_zero_" + std::to_string(::getpid());
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    std::string got;
    std::string reason;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vorn::read_file_text(link, vorn::MAX_INPUT_FILE_BYTES, got, reason),
              vorn::FileTextRead::STOPPED);
    // /dev/zero never reaches end of file, so only the cap can end this read; the five-second
    // bound catches a read that ignores the cap.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::unlink(link.c_str());
    EXPECT_EQ(reason, "larger than " + std::to_string(vorn::MAX_INPUT_FILE_BYTES) + " bytes");
    EXPECT_TRUE(got == std::string(vorn::MAX_INPUT_FILE_BYTES, '\0'));
}

}  // namespace
