/*
 * Tests PlayerParam: its defaults, the positional message form read below version 8 and the named
 * form read from 8 on, the text form from toStr(), and conversion to and from the big-endian
 * fixed-point record player_params_t. Expected values come from recorded server captures through
 * the fixture helpers fixture_lines, first_fixture_line and numeric_pairs. StreamCapture holds
 * what the parser writes to std::cerr, so a test can require silence or a specific report. Every
 * test builds its own PlayerParam except the last, which compares the two accessors of the shared
 * instance.
 */
#include <vorn/common/player_param.h>

#include "support/ends_with.h"
#include "support/fixture_lines.h"
#include "support/numeric_pairs.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vorn::PlayerParam;
using vorn_test::StreamCapture;

// Half a step of the 32-bit fixed-point form of the game log.
const double RECORD_TOLERANCE = 1.0 / 131072.0;

// The bytes of a record, for checking its big-endian layout.
template <typename T>
std::vector<unsigned char> bytes_of(const T& record, std::size_t offset, std::size_t width)
{
    // Reads the record's bytes in memory order, so a big-endian field shows its most significant
    // byte first.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(p + offset, p + offset + width);
}

TEST(PlayerParamTest, FreshObjectHoldsTheDefaults)
{
    const PlayerParam param;
    EXPECT_EQ(param.playerTypes(), 7);
    EXPECT_EQ(param.subsMax(), 3);
    EXPECT_EQ(param.ptMax(), 3);
    EXPECT_TRUE(param.allowMultDefaultType());
    EXPECT_EQ(param.randomSeed(), -1);
    EXPECT_DOUBLE_EQ(param.playerDecayDeltaMax(), 0.2);
    EXPECT_DOUBLE_EQ(param.inertiaMomentDeltaFactor(), 25.0);
    EXPECT_DOUBLE_EQ(param.playerSizeDeltaFactor(), -100.0);
    EXPECT_DOUBLE_EQ(param.kickRandDeltaFactor(), 0.5);
    EXPECT_DOUBLE_EQ(param.extraStaminaDeltaMax(), 100.0);
    EXPECT_DOUBLE_EQ(param.effortMaxDeltaFactor(), -0.002);
    EXPECT_DOUBLE_EQ(param.newDashPowerRateDeltaMax(), 0.002);
    EXPECT_DOUBLE_EQ(param.newStaminaIncMaxDeltaFactor(), -10000.0);
    // The stretch bounds have no accessor: they show in the text form.
    const std::string text = param.toStr();
    // toStr() prints 1.0 as "1", so the match must use that exact spelling.
    EXPECT_NE(text.find("(catchable_area_l_stretch_max 1.3)"), std::string::npos);
    EXPECT_NE(text.find("(catchable_area_l_stretch_min 1)"), std::string::npos);
}

TEST(PlayerParamTest, RecordedMessagesParseCleanly)
{
    for (const char* file : {"server-capture-v15.txt", "server-capture-v14.txt"}) {
        // The v14 capture is parsed as version 14.0 and the other as 15.0. Both are at or above 8,
        // so the named form is read.
        const double version = std::string(file).find("v14") != std::string::npos ? 14.0 : 15.0;
        // Only capture lines starting with the prefix are returned. An empty result means the
        // capture has no such message, and the assertion stops that file.
        const std::vector<std::string> lines = vorn_test::fixture_lines(file, "(player_param ");
        ASSERT_FALSE(lines.empty()) << file;
        for (const std::string& line : lines) {
            SCOPED_TRACE(file);
            PlayerParam param;
            std::string errors;
            {
                // The capture is scoped so that it ends before errors is compared. A clean parse
                // must leave std::cerr untouched.
                StreamCapture capture(std::cerr);
                EXPECT_TRUE(param.parse(line.c_str(), version));
                errors = capture.text();
            }
            EXPECT_EQ(errors, "");

            // numeric_pairs maps each name to its number. Integer fields are compared after a
            // cast, and allow_mult_default_type counts as true when its number is nonzero.
            const auto expected = vorn_test::numeric_pairs(line);
            EXPECT_EQ(param.playerTypes(), static_cast<int>(expected.at("player_types")));
            EXPECT_EQ(param.ptMax(), static_cast<int>(expected.at("pt_max")));
            EXPECT_EQ(param.subsMax(), static_cast<int>(expected.at("subs_max")));
            EXPECT_EQ(param.randomSeed(), static_cast<int>(expected.at("random_seed")));
            EXPECT_EQ(param.allowMultDefaultType(),
                      expected.at("allow_mult_default_type") != 0.0);
            EXPECT_DOUBLE_EQ(param.effortMaxDeltaFactor(), expected.at("effort_max_delta_factor"));
            EXPECT_DOUBLE_EQ(param.kickableMarginDeltaMin(),
                             expected.at("kickable_margin_delta_min"));
            EXPECT_DOUBLE_EQ(param.newStaminaIncMaxDeltaFactor(),
                             expected.at("new_stamina_inc_max_delta_factor"));
            EXPECT_DOUBLE_EQ(param.newDashPowerRateDeltaMin(),
                             expected.at("new_dash_power_rate_delta_min"));
        }
    }
}

// Later tests on the record layout and the round trip rely on these same numbers from the same
// line.
TEST(PlayerParamTest, RecordedValuesAreThoseOfTheMessage)
{
    // Values read off the first player_param line of the v15 capture.
    const std::string line
        = vorn_test::first_fixture_line("server-capture-v15.txt", "(player_param ");
    PlayerParam param;
    ASSERT_TRUE(param.parse(line.c_str(), 15.0));
    EXPECT_EQ(param.playerTypes(), 18);
    EXPECT_EQ(param.ptMax(), 1);
    EXPECT_EQ(param.randomSeed(), 1797252831);
    EXPECT_FALSE(param.allowMultDefaultType());
    EXPECT_DOUBLE_EQ(param.playerDecayDeltaMin(), -0.1);
    EXPECT_DOUBLE_EQ(param.extraStaminaDeltaMax(), 50.0);
}

TEST(PlayerParamTest, VersionSelectsTheMessageForm)
{
    // 19 values, in the order that PositionalFormFillsTheOlderValuesInOrder checks.
    const std::string positional
        = "(player_param 5 2 4 0.1 0.2 0.3 0.4 0.5 26 0.6 0.7 -90 0.8 0.9 0.75 1 60 -0.1 -0.2)";
    const std::string named = "(player_param (player_types 9)(pt_max 2))";

    struct Case {
        const std::string* msg;
        double version;
        bool result;
        int player_types;
    };
    // At 7.9 the positional reader runs and at 8.0 the named reader runs. Each form fed to the
    // wrong reader returns false and leaves player_types at its default of 7.
    const Case cases[] = {
        {&positional, 7.9, true, 5},
        {&positional, 8.0, false, 7},  // no pair after the head: nothing changes
        {&named, 8.0, true, 9},
        {&named, 7.9, false, 7},  // "(player_types" is no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.msg + " @ " + std::to_string(c.version));
        PlayerParam param;
        // The capture keeps the failure reports of the mismatched cases out of the test output.
        StreamCapture capture(std::cerr);
        EXPECT_EQ(param.parse(c.msg->c_str(), c.version), c.result);
        EXPECT_EQ(param.playerTypes(), c.player_types);
    }
}

TEST(PlayerParamTest, PositionalFormFillsTheOlderValuesInOrder)
{
    PlayerParam param;
    ASSERT_TRUE(param.parse(
        "(player_param 5 2 4 0.1 0.2 0.3 0.4 0.5 26 0.6 0.7 -90 0.8 0.9 0.75 1 60 -0.1 -0.2)",
        7.0));
    EXPECT_EQ(param.playerTypes(), 5);
    EXPECT_EQ(param.subsMax(), 2);
    EXPECT_EQ(param.ptMax(), 4);
    EXPECT_DOUBLE_EQ(param.playerSpeedMaxDeltaMin(), 0.1);
    EXPECT_DOUBLE_EQ(param.playerSpeedMaxDeltaMax(), 0.2);
    EXPECT_DOUBLE_EQ(param.staminaIncMaxDeltaFactor(), 0.3);
    EXPECT_DOUBLE_EQ(param.playerDecayDeltaMin(), 0.4);
    EXPECT_DOUBLE_EQ(param.playerDecayDeltaMax(), 0.5);
    EXPECT_DOUBLE_EQ(param.inertiaMomentDeltaFactor(), 26.0);
    EXPECT_DOUBLE_EQ(param.dashPowerRateDeltaMin(), 0.6);
    EXPECT_DOUBLE_EQ(param.dashPowerRateDeltaMax(), 0.7);
    EXPECT_DOUBLE_EQ(param.playerSizeDeltaFactor(), -90.0);
    EXPECT_DOUBLE_EQ(param.kickableMarginDeltaMin(), 0.8);
    EXPECT_DOUBLE_EQ(param.kickableMarginDeltaMax(), 0.9);
    EXPECT_DOUBLE_EQ(param.kickRandDeltaFactor(), 0.75);
    EXPECT_DOUBLE_EQ(param.extraStaminaDeltaMin(), 1.0);
    EXPECT_DOUBLE_EQ(param.extraStaminaDeltaMax(), 60.0);
    EXPECT_DOUBLE_EQ(param.effortMaxDeltaFactor(), -0.1);
    // The last real ends at the closing parenthesis.
    EXPECT_DOUBLE_EQ(param.effortMinDeltaFactor(), -0.2);
    // Not part of this form.
    EXPECT_EQ(param.randomSeed(), -1);
    EXPECT_TRUE(param.allowMultDefaultType());
}

TEST(PlayerParamTest, PositionalFormStopsAtABadOrMissingValue)
{
    struct Case {
        const char* msg;
        int player_types;
        int subs_max;
    };
    // Values are stored as they are read, and reading stops at the first bad one. Earlier fields
    // keep their new values and later ones keep the defaults: "5 x 4" sets player_types to 5 and
    // leaves subs_max at 3. An int overflow in the first value changes nothing.
    // playerSpeedMaxDeltaMin keeps its default of 0 in every case.
    const Case cases[] = {
        {"(player_param 5 2", 5, 2},                // ends early
        {"(player_param 5 x 4", 5, 3},              // not a number
        {"(player_param 5 2 4 nan 0.2", 5, 2},      // not a finite number
        {"(player_param 99999999999 2 4", 7, 3},    // out of the int range
        {"", 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        PlayerParam param;
        EXPECT_FALSE(param.parse(c.msg, 7.0));
        EXPECT_EQ(param.playerTypes(), c.player_types);
        EXPECT_EQ(param.subsMax(), c.subs_max);
        EXPECT_DOUBLE_EQ(param.playerSpeedMaxDeltaMin(), 0.0);
    }
    PlayerParam param;
    // A null message returns false for both forms.
    EXPECT_FALSE(param.parse(nullptr, 15.0));
    EXPECT_FALSE(param.parse(nullptr, 7.0));
}

TEST(PlayerParamTest, PositionalFormFailsWhenTheLastValueRunsToTheEnd)
{
    // All 19 values are read either way; only a value that is ended by the text's end fails.
    const std::string values = "(player_param 5 2 4 0.1 0.2 0.3 0.4 0.5 26 0.6 0.7 -90 0.8 0.9 "
                               "0.75 1 60 -0.1 -0.2";
    struct Case {
        std::string msg;
        bool result;
    };
    // A last value ended by ")" or by a newline succeeds. A last value ended by the end of the
    // text returns false, though all 19 values are still stored, as the checks below show for
    // every case.
    const Case cases[] = {
        {values + ")", true},
        {values + "\n", true},
        {values, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        PlayerParam param;
        EXPECT_EQ(param.parse(c.msg.c_str(), 7.0), c.result);
        EXPECT_EQ(param.playerTypes(), 5);
        EXPECT_DOUBLE_EQ(param.effortMinDeltaFactor(), -0.2);
    }
}

TEST(PlayerParamTest, NamedFormReportsUnknownNamesAndKeepsTheOthers)
{
    PlayerParam param;
    std::string errors;
    {
        StreamCapture capture(std::cerr);
        // The unknown name and the unreadable value are each reported with both name and value.
        // Reading goes on past them and the call still returns true, so pt_max becomes 2 and
        // subs_max keeps 3.
        EXPECT_TRUE(param.parse("(player_param (no_such_name 3)(pt_max 2)(subs_max x))", 15.0));
        errors = capture.text();
    }
    EXPECT_EQ(param.ptMax(), 2);
    EXPECT_EQ(param.subsMax(), 3);
    EXPECT_NE(errors.find("name=[no_such_name] value=[3]"), std::string::npos);
    EXPECT_NE(errors.find("name=[subs_max] value=[x]"), std::string::npos);

    PlayerParam untouched;
    {
        StreamCapture capture(std::cerr);
        EXPECT_TRUE(untouched.parse("(player_param (foo 1)(bar 2))", 15.0));
        errors = capture.text();
    }
    // When only unknown names are given, every value keeps its default. The whole text form is
    // compared to show this.
    EXPECT_EQ(untouched.toStr(), PlayerParam().toStr());
    EXPECT_NE(errors.find("name=[foo]"), std::string::npos);
    EXPECT_NE(errors.find("name=[bar]"), std::string::npos);

    StreamCapture capture(std::cerr);
    // A head with no pairs returns false, and the capture keeps any report out of the test output.
    EXPECT_FALSE(untouched.parse("(player_param)", 15.0));
}

TEST(PlayerParamTest, TextFormListsNamesInByteOrder)
{
    const std::string text = PlayerParam().toStr();
    // rfind(prefix, 0) == 0 checks that the text starts with the prefix. Names are sorted by byte
    // order, so allow_mult_default_type comes first and subs_max last.
    EXPECT_EQ(text.rfind("(player_param (allow_mult_default_type true)"
                         "(catchable_area_l_stretch_max 1.3)(catchable_area_l_stretch_min 1)",
                         0),
              0u);
    EXPECT_TRUE(vorn_test::endsWith(text, "(stamina_inc_max_delta_factor 0)(subs_max 3))"));
    // One pair per value.
    EXPECT_EQ(vorn_test::numeric_pairs(text).size() + 1, 29u);  // the bool prints as a word
}

TEST(PlayerParamTest, TextFormReadsBackToTheSameValues)
{
    const std::string line
        = vorn_test::first_fixture_line("server-capture-v15.txt", "(player_param ");
    PlayerParam first;
    ASSERT_TRUE(first.parse(line.c_str(), 15.0));
    PlayerParam second;
    std::string errors;
    {
        StreamCapture capture(std::cerr);
        // Reading toStr() back must report nothing, so every name the text form prints is one the
        // named reader knows.
        ASSERT_TRUE(second.parse(first.toStr().c_str(), 15.0));
        errors = capture.text();
    }
    EXPECT_EQ(errors, "");
    EXPECT_EQ(second.toStr(), first.toStr());
    EXPECT_EQ(second.randomSeed(), 1797252831);
    EXPECT_FALSE(second.allowMultDefaultType());
    // The message and the text form hold the same pairs (the bool as a word instead of 0).
    auto from_message = vorn_test::numeric_pairs(line);
    // The message writes the bool as a number and the text form writes it as a word, which
    // numeric_pairs leaves out. The bool is therefore dropped before the two maps are compared.
    from_message.erase("allow_mult_default_type");
    EXPECT_EQ(vorn_test::numeric_pairs(first.toStr()), from_message);
}

TEST(PlayerParamTest, RecordLayoutIsBigEndianAndLeavesReservedBytes)
{
    const std::string line
        = vorn_test::first_fixture_line("server-capture-v15.txt", "(player_param ");
    PlayerParam param;
    ASSERT_TRUE(param.parse(line.c_str(), 15.0));

    vorn::rcg::player_params_t record;
    // Filling with 0xAB marks the bytes that convertTo leaves unwritten. Padding and spare fields
    // must still read 0xAB afterwards.
    std::memset(&record, 0xAB, sizeof(record));
    param.convertTo(record);

    using Bytes = std::vector<unsigned char>;
    // 18 = 0x0012, stored as two bytes with the high byte first.
    EXPECT_EQ(bytes_of(record, 0, 2), (Bytes{0x00, 0x12}));  // 18 types
    EXPECT_EQ(bytes_of(record, 4, 2), (Bytes{0x00, 0x01}));  // pt_max 1
    EXPECT_EQ(bytes_of(record, 6, 2), (Bytes{0xAB, 0xAB}));  // padding
    // effort_max_delta_factor -0.004 x 65536 = -262.144 -> -262 = 0xFFFFFEFA.
    EXPECT_EQ(bytes_of(record, 64, 4), (Bytes{0xFF, 0xFF, 0xFE, 0xFA}));
    // random_seed 1797252831 = 0x6B1FE6DF, unscaled.
    EXPECT_EQ(bytes_of(record, 72, 4), (Bytes{0x6B, 0x1F, 0xE6, 0xDF}));
    EXPECT_EQ(bytes_of(record, 108, 4), (Bytes(4, 0xAB)));  // sparelong10
    // allow_mult_default_type false is stored as a two-byte zero.
    EXPECT_EQ(bytes_of(record, 112, 2), (Bytes{0x00, 0x00}));  // allow_mult_default_type
    EXPECT_EQ(bytes_of(record, 114, 18), (Bytes(18, 0xAB)));  // spareshort2..10
}

TEST(PlayerParamTest, RecordRoundTripRoundsRealsToTheFixedPointStep)
{
    const std::string line
        = vorn_test::first_fixture_line("server-capture-v15.txt", "(player_param ");
    PlayerParam original;
    ASSERT_TRUE(original.parse(line.c_str(), 15.0));
    vorn::rcg::player_params_t record;
    std::memset(&record, 0, sizeof(record));
    original.convertTo(record);

    PlayerParam copy;
    copy.convertFrom(record);
    EXPECT_EQ(copy.playerTypes(), 18);
    EXPECT_EQ(copy.subsMax(), 3);
    EXPECT_EQ(copy.ptMax(), 1);
    EXPECT_EQ(copy.randomSeed(), 1797252831);
    EXPECT_FALSE(copy.allowMultDefaultType());
    // -0.004 x 65536 = -262.144 is stored as -262, so the value comes back as exactly -262 /
    // 65536.
    EXPECT_DOUBLE_EQ(copy.effortMaxDeltaFactor(), -262.0 / 65536.0);
    EXPECT_NEAR(copy.newDashPowerRateDeltaMax(), 0.0008, RECORD_TOLERANCE);
    EXPECT_NEAR(copy.newDashPowerRateDeltaMin(), -0.0012, RECORD_TOLERANCE);
    // -6000 x 65536 = -393216000 fits a 32-bit int, and being a whole number of steps it comes
    // back exactly.
    EXPECT_DOUBLE_EQ(copy.newStaminaIncMaxDeltaFactor(), -6000.0);
    EXPECT_NEAR(copy.playerDecayDeltaMin(), -0.1, RECORD_TOLERANCE);

    const auto original_pairs = vorn_test::numeric_pairs(original.toStr());
    const auto copy_pairs = vorn_test::numeric_pairs(copy.toStr());
    // Both text forms must hold the same names, each value within half a fixed-point step.
    ASSERT_EQ(copy_pairs.size(), original_pairs.size());
    for (const auto& pair : original_pairs) {
        EXPECT_NEAR(copy_pairs.at(pair.first), pair.second, RECORD_TOLERANCE) << pair.first;
    }

    // A negative seed survives as a plain 32-bit integer.
    PlayerParam negative;
    ASSERT_TRUE(negative.parse("(player_param (random_seed -5)(allow_mult_default_type 1))", 15));
    // convertTo writes every field it owns into the reused record. The seed -5 is stored as a
    // signed 32-bit integer and read back unchanged.
    negative.convertTo(record);
    copy.convertFrom(record);
    EXPECT_EQ(copy.randomSeed(), -5);
    EXPECT_TRUE(copy.allowMultDefaultType());
}

TEST(PlayerParamTest, InstanceIsOneObject)
{
    // instance() and i() must return the same object.
    EXPECT_EQ(&PlayerParam::instance(), &PlayerParam::i());
}

}  // namespace
