#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

// The program never changes the process locale: number parsing relies on "C".
TEST(Process, RunsInTheCLocale)
{
    const char* name = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "C");
}
