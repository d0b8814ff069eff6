/*
 * Exercises the static formation kind, whose text fixes one position per player, through its
 * reader, position and role queries, printer and default data. Each test builds a fresh
 * FormationStatic and fills it with read_text from the shared support texts, then checks either
 * the ok flag and the captured report or the answers after a good read. The table test runs many
 * one-edit variants of a single valid text through the same read-and-check loop. The remaining
 * tests pin positions that ignore the focus point, the handling of bad player numbers, a
 * print-then-read round trip that must give identical text, and default data that carry roles but
 * no positions.
 */
#include <vorn/formation/formation_static.h>

#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationStatic;
using vorn::Vector2D;
using vorn_test::read_text;

// Edits only the first match of from; if the pattern is absent it records a failure naming the
// pattern and returns the text unchanged, so a row whose edit no longer fits the base text fails
// loudly instead of quietly testing the unedited text.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// One table row: a trace label, the whole input, the expected read result and the report substring
// described below.
struct TextCase {
    const char* label;
    std::string text;
    bool ok;
    std::string report;  // expected within the reports; empty: no "ERROR" at all
};

TEST(FormationStatic, ReadsValidAndRefusesMalformedTexts)
{
    const std::string text = vorn_test::static_text();
    // The first eight rows must read: a version number after the name, comment and blank lines,
    // text after y, a three-field line that is skipped, and a 127-character name. The rest must
    // fail with their report, e.g. 128 characters is one past the accepted name length.
    const std::vector<TextCase> cases = {
        { "plain", text, true, "" },
        { "version 3", replaced(text, "Static\n", "Static 3\n"), true, "" },
        { "comments before and between players",
          replaced(replaced(text, "1 Goalie", "# keeper\n\n1 Goalie"), "6 Defensive",
                   "// middle\n6 Defensive"),
          true, "" },
        { "trailing text after y", replaced(text, "-10.5 0\n", "-10.5 0 forward\n"), true, "" },
        { "three-field line skipped", replaced(text, "4 SideBack", "4 SideBack -14\n4 SideBack"),
          true, "" },
        { "comments after the players", text + "# end\n\n", true, "" },
        { "sample block after the players",
          text + "Begin Samples 2 1\n" + vorn_test::sample_v2(0, 0, 0, 0, 0) + "End Samples\n",
          true, "" },
        { "name of 127 characters", replaced(text, "Goalie", std::string(127, 'G')), true, "" },

        { "players out of order",
          replaced(text, "1 Goalie -50 0\n2 CenterBack -15 -5\n",
                   "2 CenterBack -15 -5\n1 Goalie -50 0\n"),
          false, " ***ERROR*** Invalid formation formart [2 CenterBack -15 -5]" },
        { "ten players", replaced(text, "11 CenterForward -10.5 0\n", ""), false,
          " ***ERROR*** Invalid formation format. The number of read player is 10" },
        { "three-field line for the last player",
          replaced(text, "11 CenterForward -10.5 0", "11 CenterForward -10.5"), false,
          "The number of read player is 10" },
        { "End after the players", text + "End\n", false,
          " *** ERROR *** Illegal player data. data=1 unum=1" },
        { "name of 128 characters",
          replaced(text, "Goalie", std::string(128, 'G')), false,
          " ***ERROR*** Invalid formation formart [1 GGGG" },
        { "other type name", replaced(text, "Static", "DelaunayTriangulation"), false,
          "The name has to be Static" },
    };

    // Each row gets a new formation so that nothing read by an earlier row leaks into the next.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        FormationStatic f;
        const vorn_test::ReadOutcome result = read_text(f, c.text);
        EXPECT_EQ(result.ok, c.ok);
        if (c.report.empty()) {
            EXPECT_EQ(result.report.find("ERROR"), std::string::npos) << result.report;
        } else {
            EXPECT_NE(result.report.find(c.report), std::string::npos) << result.report;
        }
    }
}

TEST(FormationStatic, PositionsDoNotDependOnTheFocus)
{
    FormationStatic f;
    ASSERT_TRUE(read_text(f, vorn_test::static_text()).ok);
    // A header with no number leaves the version at 0, and a text without a sample block leaves
    // the sample set empty.
    EXPECT_EQ(f.version(), 0);
    EXPECT_TRUE(f.samples()->dataCont().empty());

    std::vector<Vector2D> expected;
    f.getPositions(Vector2D(0.0, 0.0), expected);
    ASSERT_EQ(expected.size(), 11u);
    EXPECT_EQ(expected[0], Vector2D(-50.0, 0.0));
    EXPECT_EQ(expected[10], Vector2D(-10.5, 0.0));
    // Index 4 is player 5, since the vector is in player order starting from player 1.
    EXPECT_EQ(expected[4], Vector2D(-14.0, 15.0));

    std::vector<Vector2D> positions;
    // The focus points include a corner of the field and an invalid vector, and none of them
    // changes the answer.
    for (const Vector2D& focus : { Vector2D(52.5, -34.0), Vector2D(-20.0, 7.0), Vector2D::INVALIDATED }) {
        f.getPositions(focus, positions);
        EXPECT_EQ(positions, expected);
        // getPosition takes the 1-based player number, so player 7 must match index 6.
        EXPECT_EQ(f.getPosition(7, focus), expected[6]);
    }

    // After a static read every player is a side type and none is mirrored.
    for (int n = 1; n <= 11; ++n) {
        EXPECT_TRUE(f.isSideType(n));
        EXPECT_FALSE(f.isSymmetryType(n));
    }
    EXPECT_EQ(f.getRoleName(9), "SideForward");
}

TEST(FormationStatic, SampleBlockIsReadIntoTheSet)
{
    FormationStatic f;
    ASSERT_TRUE(read_text(f, vorn_test::static_text() + "Begin Samples 2 1\n"
                                 + vorn_test::sample_v2(0, 3, 4, 0, 0) + "End Samples\n")
                    .ok);
    ASSERT_EQ(f.samples()->dataCont().size(), 1u);
    EXPECT_EQ(f.samples()->dataCont().front().ball_, Vector2D(3.0, 4.0));
    // The read sample is stored, yet asking at its own ball still gives the fixed goalie position,
    // so samples do not steer the static positions.
    EXPECT_EQ(f.getPosition(1, Vector2D(3.0, 4.0)), Vector2D(-50.0, 0.0));
}

TEST(FormationStatic, BadUnumAnswersZeroAndNull)
{
    FormationStatic f;
    ASSERT_TRUE(read_text(f, vorn_test::static_text()).ok);
    // Invalid numbers make the formation write an error to cerr, captured here to check the
    // message.
    vorn_test::StreamCapture capture(std::cerr);
    // Player 0 gives the zero vector rather than an invalid one, and role 12 gives the name
    // "null".
    EXPECT_EQ(f.getPosition(0, Vector2D(1.0, 1.0)), Vector2D(0.0, 0.0));
    EXPECT_NE(capture.text().find(" **ERROR*** Invalid player number 0"), std::string::npos);
    EXPECT_EQ(f.getRoleName(12), "null");
    EXPECT_NE(capture.text().find(" ***ERROR*** Invalid unum"), std::string::npos);
}

TEST(FormationStatic, WrittenAndReadBackGivesTheSameFormation)
{
    FormationStatic f;
    ASSERT_TRUE(read_text(f, replaced(vorn_test::static_text(), "Static\n", "Static 1\n")
                                 + "Begin Samples 2 1\n" + vorn_test::sample_v2(0, 3, 4, 0, 0)
                                 + "End Samples\n")
                    .ok);

    std::ostringstream os;
    f.print(os);
    // rfind at 0 checks that the printout starts with the header and that the version 1 read from
    // the text is written back.
    EXPECT_EQ(os.str().rfind("Formation Static 1\n1 Goalie -50 0\n2 CenterBack -15 -5\n", 0), 0u)
        << os.str();

    FormationStatic copy;
    const vorn_test::ReadOutcome result = read_text(copy, os.str());
    ASSERT_TRUE(result.ok) << result.report;
    std::vector<Vector2D> a, b;
    f.getPositions(Vector2D(0.0, 0.0), a);
    copy.getPositions(Vector2D(0.0, 0.0), b);
    EXPECT_EQ(a, b);
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(copy.getRoleName(n), f.getRoleName(n));
    }
    ASSERT_EQ(copy.samples()->dataCont().size(), 1u);
    EXPECT_EQ(copy.samples()->dataCont().front().ball_, Vector2D(3.0, 4.0));

    std::ostringstream again;
    copy.print(again);
    // Printing the copy must give the same bytes, so print and read agree on every field they
    // cover.
    EXPECT_EQ(again.str(), os.str());
}

TEST(FormationStatic, DefaultDataKeepsThePositions)
{
    FormationStatic f;
    // Silences whatever createDefaultData writes to cerr.
    vorn_test::StreamCapture capture(std::cerr);
    f.createDefaultData();
    EXPECT_EQ(f.getRoleName(5), "SideBack");
    EXPECT_EQ(f.getSymmetryNumber(5), 4);
    EXPECT_TRUE(f.isCenterType(11));
    EXPECT_EQ(f.samples()->dataCont().size(), 1u);
    // Default data supply roles, a mirror of 4 for player 5 and one sample, but the position of
    // player 5 is still (0, 0).
    EXPECT_EQ(f.getPosition(5, Vector2D(0.0, 0.0)), Vector2D(0.0, 0.0));
}

}  // namespace
