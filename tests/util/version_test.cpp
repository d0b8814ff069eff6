#include <vorn/util/version.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(Version, Text)
{
    EXPECT_STREQ(vorn::version(), "4.1.0");
}

TEST(Version, BannerIsSixLinesFramedByRules)
{
    std::istringstream in(vorn::copyright());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const std::string rule(66, '*');
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front(), rule);
    EXPECT_EQ(lines.back(), rule);
    EXPECT_EQ(lines[1], " libvorn 4.1.0");
    const std::string text = vorn::copyright();
    EXPECT_EQ(text.back(), '\n');
}
