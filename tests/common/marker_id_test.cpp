/*
 * Checks the table that marker_names() returns. Its ids, short names and long names must each be
 * distinct, and its ids must fill 0 to 54 without Marker_Unknown. Each long name must follow from
 * its short name, and a fixed list of short names must map to the ids given here.
 */
#include <vorn/common/marker_id.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(MarkerID, NameTableCoversEveryLandmarkOnce)
{
    const auto& names = vorn::marker_names();
    std::set<int> ids;
    std::set<std::string> shorts;
    std::set<std::string> longs;
    for (const vorn::MarkerName& row : names) {
        ids.insert(row.id_);
        shorts.insert(row.short_name_);
        longs.insert(row.long_name_);
        // the long name is the short one with its first letter written out
        const std::string s = row.short_name_;
        // A short name starting with 'f' expects "flag" plus the rest, and any other start expects
        // "goal". For example, "g r" must come with the long name "goal r".
        const std::string expected_long = (s[0] == 'f' ? "flag" : "goal") + s.substr(1);
        EXPECT_EQ(row.long_name_, expected_long);
    }
    // 55 distinct ids whose smallest is 0 and largest is 54 can only be exactly 0 to 54 with no
    // gap.
    EXPECT_EQ(ids.size(), 55u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 54);
    EXPECT_EQ(ids.count(vorn::Marker_Unknown), 0u);
    EXPECT_EQ(shorts.size(), 55u);
    EXPECT_EQ(longs.size(), 55u);
}

TEST(MarkerID, NamesThatAreEasilyConfused)
{
    struct Case {
        const char* name;
        int id;
    };
    const Case cases[] = {
        {"g l", 0},      {"g r", 1},      {"f c", 2},      {"f c t", 3},     {"f c b", 4},
        {"f l t", 5},    {"f l t 30", 41}, {"f g l t", 15}, {"f p l t", 9},  {"f t 0", 24},
        {"f b 0", 35},   {"f t l 50", 19}, {"f b r 50", 40}, {"f l 0", 44},   {"f r 0", 51},
        {"f r b 30", 54}, {"f p r c", 13},
    };
    for (const Case& c : cases) {
        int found = -1;
        for (const vorn::MarkerName& row : vorn::marker_names()) {
            // There is no break, so the last row with a matching short name wins. The first test
            // already requires short names to be distinct.
            if (std::string(row.short_name_) == c.name) {
                found = row.id_;
            }
        }
        EXPECT_EQ(found, c.id) << c.name;
    }
    // Marker_Unknown lies one past the largest id in the table.
    EXPECT_EQ(vorn::Marker_Unknown, 55);
}
