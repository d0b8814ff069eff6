// The coach's "(player_types " message: accepted pairs go to the world model as opponent
// types; malformed pairs, numbers outside the team and unknown type ids stop the reading.

#include <vorn/player/freeform_parser.h>

#include <vorn/common/player_param.h>
#include <vorn/player/audio_sensor.h>
#include <vorn/player/world_model.h>

#include "support/scoped_params.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using vorn::FreeformParser;
using vorn::WorldModel;
using vorn_test::StreamCapture;

namespace {

// The world model is set up for the left side with agent number 7, and every opponent type is set
// to 5. A type the parser stores, even 0 or -1, is then told apart from an entry it left alone.
class FreeformParserTest : public ::testing::Test {
protected:
    vorn_test::ScopedParams M_params;  // the default player parameters, before the model
    WorldModel wm;

    // The table test calls SetUp again before each case, so stores from one case never reach the
    // next. The ASSERT ends the test if the team info cannot be set.
    void SetUp() override
    {
        ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::LEFT, 7, false));
        // Mark every opponent so that an untouched entry is told from a stored 0.
        for (int unum = 1; unum <= 11; ++unum) wm.setTheirPlayerType(unum, 5);
    }

    // Reads the eleven opponent type ids into slots unum - 1, so a whole team is compared with one
    // EXPECT_EQ.
    std::array<int, 11> theirTypes() const
    {
        std::array<int, 11> types{};
        for (int unum = 1; unum <= 11; ++unum) types[unum - 1] = wm.theirPlayerTypeId(unum);
        return types;
    }
};

TEST_F(FreeformParserTest, TableOfMessages)
{
    // The type bounds in the cases rely on seven types. Ids 0 to 6 and -1 are stored, while 7 and
    // -2 are refused.
    ASSERT_EQ(vorn::PlayerParam::i().playerTypes(), 7);
    // Twenty digits do not fit in a long, so these cases check that an overflowing number is
    // refused as illegal.
    const std::string too_big = "99999999999999999999";

    // On an error, consumed stops where the bad pair starts. For example, 14 is the length of
    // "(player_types ", and 20 also covers "(1 2) ".
    struct Case {
        const char* name;
        std::string msg;
        int consumed;                            // -1: the whole text
        std::vector<std::pair<int, int>> types;  // (unum, type) stored; others stay 5
        const char* error;                       // the error line's kind, or nullptr
        const char* rest;                        // the text shown in it
    };
    // Text that does not begin with "(player_types " including the blank gives 0, stores nothing
    // and prints nothing.
    const Case cases[] = {
        { "two pairs closed", "(player_types (1 3) (2 -1))", -1, { { 1, 3 }, { 2, -1 } },
          nullptr, "" },
        { "two pairs to the end", "(player_types (1 3) (2 -1)", -1, { { 1, 3 }, { 2, -1 } },
          nullptr, "" },
        { "blanks everywhere", "(player_types   (  4\t6 )\n( 11 0)  )", -1, { { 4, 6 }, { 11, 0 } },
          nullptr, "" },
        { "prefix closed", "(player_types )", 15, {}, nullptr, "" },
        { "prefix alone", "(player_types ", 14, {}, nullptr, "" },
        { "number 12", "(player_types (12 3)", 14, {}, "Illegal uniform number", "(12 3)" },
        { "number 0", "(player_types (0 3))", 14, {}, "Illegal uniform number", "(0 3))" },
        { "number -1", "(player_types (-1 3))", 14, {}, "Illegal uniform number", "(-1 3))" },
        { "number beyond long", "(player_types (" + too_big + " 3))", 14, {},
          "Illegal uniform number", nullptr },
        { "number below long", "(player_types (-" + too_big + " 3))", 14, {},
          "Illegal uniform number", nullptr },
        { "type equal to player_types", "(player_types (1 7))", 14, {}, "Illegal player type",
          "(1 7))" },
        { "type -2", "(player_types (1 -2))", 14, {}, "Illegal player type", "(1 -2))" },
        { "type beyond long", "(player_types (1 " + too_big + "))", 14, {},
          "Illegal player type", nullptr },
        { "second pair not closed", "(player_types (1 2) (3 4", 20, { { 1, 2 } },
          "Illegal message", "(3 4" },
        { "second pair bad number after one stored", "(player_types (1 2) (13 4))", 20,
          { { 1, 2 } }, "Illegal uniform number", "(13 4))" },
        { "type not a number", "(player_types (1 x))", 14, {}, "Illegal message", "(1 x))" },
        { "one number only", "(player_types (1))", 14, {}, "Illegal message", "(1))" },
        { "no parenthesis", "(player_types 1 2", 14, {}, "Illegal message", "1 2" },
        { "words after a pair", "(player_types (1 2) and more", 20, { { 1, 2 } },
          "Illegal message", "and more" },
        { "advice text", "hold the line", 0, {}, nullptr, "" },
        { "prefix without blank", "(player_types(1 2))", 0, {}, nullptr, "" },
        { "other parenthesised text", "(player_type (1 2))", 0, {}, nullptr, "" },
        { "empty", "", 0, {}, nullptr, "" },
    };

    for (const Case& c : cases) {
        SetUp();
        FreeformParser parser(wm);
        std::array<int, 11> expected;
        expected.fill(5);
        // Starts from all 5s and writes each stored pair at unum - 1. For example, {1, 3} sets
        // slot 0 to 3.
        for (const auto& t : c.types) expected[t.first - 1] = t.second;

        // Captures std::cerr only for this case, so each case's error line is checked on its own.
        StreamCapture err(std::cerr);
        const int consumed = parser.parse(c.msg.c_str());

        // A consumed of -1 stands for the whole text. For "(player_types (1 3) (2 -1))" that is
        // 27.
        const int expected_consumed = c.consumed < 0 ? static_cast<int>(c.msg.size()) : c.consumed;
        EXPECT_EQ(consumed, expected_consumed) << c.name;
        EXPECT_EQ(theirTypes(), expected) << c.name;
        if (c.error) {
            // For the overflowing cases, the text shown is everything after the 14-character
            // prefix, so the long digit strings need not be repeated in the table.
            const std::string rest = c.rest ? c.rest : c.msg.substr(14);
            // The error line is the fixed prefix, then the kind, then the remaining text in
            // brackets, then a newline.
            EXPECT_EQ(err.text(), std::string("***ERROR*** FreeformParser::parse() ") + c.error
                                      + " [" + rest + "]\n")
                << c.name;
        } else {
            EXPECT_EQ(err.text(), "") << c.name;
        }
    }
}

TEST_F(FreeformParserTest, NullTextIsNoInformation)
{
    FreeformParser parser(wm);
    // A null pointer is read as carrying no information: it returns 0, as non-player-type text
    // does.
    EXPECT_EQ(parser.parse(nullptr), 0);
}

TEST_F(FreeformParserTest, CoachMessagesReachTheParserThroughTheAudioSensor)
{
    vorn::AudioSensor sensor;
    // The sensor shares ownership of the parser. The quoted freeform text in a coach message is
    // handed to it, and it writes into wm.
    sensor.setFreeformParser(std::make_shared<FreeformParser>(wm));

    sensor.parseCoachMessage("(hear 120 online_coach_left (freeform \"(player_types (1 3) (2 -1))\"))",
                             vorn::GameTime(120, 0));
    EXPECT_EQ(wm.theirPlayerTypeId(1), 3);
    EXPECT_EQ(wm.theirPlayerTypeId(2), -1);

    // plain advice is no player-type information
    sensor.parseCoachMessage("(hear 140 online_coach_left hold the line)", vorn::GameTime(140, 0));
    // Player 3 was named in neither message, so it keeps the 5 from SetUp. The advice text stored
    // nothing.
    EXPECT_EQ(wm.theirPlayerTypeId(3), 5);
}

}  // namespace
