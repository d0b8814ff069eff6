/*
 * Checks the Delaunay-triangulation formation: reading of version-1 and version-2 texts and their
 * error reports, barycentric interpolation inside the hull of sample balls with the nearest sample
 * answering outside, samples that share a ball position, and round trips through print. The table
 * cases run through one loop that reads each text into a fresh FormationDT and compares the
 * outcome's ok flag and report. A fixture reads a pitch-sized configuration before each of its
 * tests. Those tests check exactness at the samples, continuity, mirror symmetry and write-read
 * stability over grids of ball positions.
 */
#include <vorn/formation/formation_dt.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationDT;
using vorn::Vector2D;
using vorn_test::read_text;

// The fixture below needs this file to read with no ERROR in the reports and to hold 70 samples.
const std::string PITCH_FILE = std::string(VORN_TEST_DATA_DIR) + "/formation/dt-pitch.conf";

// The three-sample texts place player n at (-20 + n + bx, -n + by / 2) for ball (bx, by).
Vector2D three_sample_model(const int n, const Vector2D& ball)
{
    // For ball (0, 20), player 11 lands at (-20 + 11, -11 + 10) = (-9, -1).
    return Vector2D(-20.0 + n + ball.x, -n + ball.y / 2.0);
}

// Used to build names of 127 characters, which are accepted, and 128, which are refused, in both
// formats.
std::string long_name(const std::size_t length)
{
    return std::string(length, 'R');
}

// Replaces only the first occurrence. A pattern that is not found fails the current test instead
// of passing the text back unchanged, so no row can quietly run on the untouched text.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// One table row: the label shown by SCOPED_TRACE, the input, whether read must succeed, and a
// piece the report must contain.
struct TextCase {
    const char* label;
    std::string text;
    bool ok;
    std::string report;  // expected within the reports; empty: no "ERROR" at all
};

// The v1 and v2 texts carry the same roles and the three samples at balls (0, 0), (20, 0) and (0,
// 20). Version 2 skips lines starting with "#" or "//", while version 1 refuses a comment line as
// ball data. A v1 sample needs 24 numbers (ball plus 11 x, y pairs), so 23 fail at player 11.
std::vector<TextCase> text_cases()
{
    using namespace vorn_test;
    const std::string v2 = dt_v2_three();
    const std::string v1 = dt_v1_three();
    const std::string head2 = "Formation DelaunayTriangulation 2\n";

    // Rows run in this order: accepted texts, header errors, version-1 body errors, version-2 body
    // errors, and texts with too few distinct balls. "empty input" and "v1 without End" must fail
    // without any ERROR report. Version 3 and a missing version are accepted, while -1 is refused.
    // The v1 sample moved to (20.3, 0) lies 0.3 from (20, 0) and is refused, leaving samples=2.
    return {
        { "v2 three samples", v2, true, "" },
        { "v2 comments around roles and end",
          replaced(replaced(replaced(v2, "Begin Roles\n", "# roles\n\nBegin Roles\n"),
                            "3 CenterBack 2\n", "3 CenterBack 2\n// mirror\n"),
                   "End Samples\nEnd\n", "End Samples\n# the end\nEnd\n"),
          true, "" },
        { "v2 without End", replaced(v2, "End Samples\nEnd\n", "End Samples\n"), true, "" },
        { "v2 version 3", replaced(v2, "Triangulation 2", "Triangulation 3"), true, "" },
        { "v1 header without version", v1, true, "" },
        { "v1 header version 1", replaced(v1, "Triangulation\n", "Triangulation 1\n"), true, "" },
        { "v1 name of 127 characters",
          replaced(v1, "Goalie 0", long_name(127) + " 0"), true, "" },
        { "v2 name of 127 characters",
          replaced(v2, "1 Goalie 0", "1 " + long_name(127) + " 0"), true, "" },
        { "mirror of a centre player is refused, reading goes on",
          replaced(v2, "3 CenterBack 2", "3 CenterBack 1"), true,
          " *** ERROR *** 1 is a center type player. " },

        { "empty input", "", false, "" },
        { "blank line before the header", "  \n" + v2, false,
          " *** ERROR *** Found invalid tag []" },
        { "other tag", replaced(v2, "Formation ", "Formations "), false,
          " *** ERROR *** Found invalid tag [Formations]" },
        { "other type name", replaced(v2, "DelaunayTriangulation", "Static"), false,
          " *** ERROR *** Unsupported formation type name  [Static]. The name has to be "
          "DelaunayTriangulation" },
        { "negative version", replaced(v2, "Triangulation 2", "Triangulation -1"), false,
          " *** ERROR *** Illegas format version -1" },

        { "v1 comment line", replaced(v1, "End\n", "# no comments\nEnd\n"), false,
          " *** ERROR *** Invalid ball data [# no comments]" },
        { "v1 ten role pairs", replaced(v1, " CenterForward 0", ""), false,
          " *** ERROR *** readRoles(). Failed to read player 11" },
        { "v1 name of 128 characters", replaced(v1, "Goalie 0", long_name(128) + " 0"), false,
          " *** ERROR *** readRoles(). Failed to read player 1" },
        { "v1 sample of 23 numbers", replaced(v1, "20 0 1 -1 2 -2", "20 0 1 -1 2"), false,
          " *** ERROR *** Illegal player data. unum = 11 [" },
        { "v1 without End", replaced(v1, "End\n", ""), false, "" },
        { "v1 roles line missing", "Formation DelaunayTriangulation 1\n", false,
          " *** ERROR *** readRoles(). Failed getline " },

        { "v2 roles header misspelt", replaced(v2, "Begin Roles", "Begin Role"), false,
          " *** ERROR *** readRolesV2(). Illegal header [Begin Role]" },
        { "v2 role lines out of order",
          replaced(v2, "2 CenterBack -1\n3 CenterBack 2\n", "3 CenterBack 2\n2 CenterBack -1\n"),
          false, " *** ERROR *** readRolesV2(). Illegal role data. num=2 [3 CenterBack 2]" },
        { "v2 role line without symmetry number", replaced(v2, "6 DefensiveHalf 0", "6 DefensiveHalf"),
          false, " *** ERROR *** readRolesV2(). Illegal role data. num=6 [6 DefensiveHalf]" },
        { "v2 name of 128 characters", replaced(v2, "1 Goalie 0", "1 " + long_name(128) + " 0"),
          false, " *** ERROR *** readRolesV2(). Illegal role data. num=1 [1 RRRR" },
        { "v2 roles end out of place", replaced(v2, "End Roles", "End Role"), false,
          " *** ERROR *** readRolesV2(). Failed getline " },
        { "v2 sample numbered out of order", replaced(v2, "----- 1 -----", "----- 2 -----"),
          false, " *** ERROR *** Illegal data segment.  data=1[----- 2 -----]" },
        { "v2 no end of samples", replaced(v2, "End Samples\n", ""), false,
          " *** ERROR *** readV2(). No end tag add 'End Samples' at the end of data." },
        { "v2 text after the samples", replaced(v2, "End Samples\nEnd\n", "End Samples\nFin\n"),
          false, " *** ERROR *** readV2(). No end tag " },
        { "v2 sample block missing, other text follows", head2 + vorn_test::roles_v2() + "End\n",
          false, " *** ERROR *** Illegal player data. data=1 unum=1" },
        { "mirror of a mirror",
          replaced(replaced(v2, "3 CenterBack 2", "3 CenterBack 5"), "5 SideBack 4",
                   "5 SideBack 2"),
          false,
          " *** ERROR *** failed to read formation. Bad symmetrying. player 3 mirro = 5 is "
          "already symmetrying player" },

        // Fewer than three distinct ball positions would answer the invalid vector everywhere.
        { "v2 ending after the roles", head2 + vorn_test::roles_v2(), false,
          " *** ERROR *** readConf(). Needs at least three samples at different ball positions. "
          "samples=0 usable=0" },
        { "v2 two samples",
          head2 + vorn_test::roles_v2() + "Begin Samples 2 2\n"
              + vorn_test::sample_v2(0, 0, 0, -20, 0) + vorn_test::sample_v2(1, 20, 0, 0, 0)
              + "End Samples\nEnd\n",
          false, "samples=2 usable=2" },
        { "v2 three samples, two at one ball position",
          replaced(v2, "Ball 0 20", "Ball 20 0"), false, "samples=3 usable=2" },
        { "v1 three samples, one refused as too near",
          replaced(v1, vorn_test::sample_line(0, 20, -20, 10),
                   vorn_test::sample_line(20.3, 0, -20, 10)),
          false, "samples=2 usable=2" },
    };
}

TEST(FormationDT, ReadsValidAndRefusesMalformedTexts)
{
    // Every row runs even after an earlier one fails, and SCOPED_TRACE names the row in each
    // failure.
    for (const TextCase& c : text_cases()) {
        SCOPED_TRACE(c.label);
        FormationDT f;
        const vorn_test::ReadOutcome result = read_text(f, c.text);
        EXPECT_EQ(result.ok, c.ok);
        // An empty expected piece means the report must hold no ERROR at all.
        if (c.report.empty()) {
            EXPECT_EQ(result.report.find("ERROR"), std::string::npos) << result.report;
        } else {
            EXPECT_NE(result.report.find(c.report), std::string::npos) << result.report;
        }
    }
}

TEST(FormationDT, ReadingAnswersTheSamplesPositionsAndRoles)
{
    // Both formats end up as version 2 in memory, as the version check shows.
    for (const std::string& text : { vorn_test::dt_v2_three(), vorn_test::dt_v1_three() }) {
        FormationDT f;
        ASSERT_TRUE(read_text(f, text).ok);
        EXPECT_EQ(f.version(), 2);
        EXPECT_EQ(f.getRoleName(1), "Goalie");
        EXPECT_EQ(f.getRoleName(10), "SideForward");
        EXPECT_TRUE(f.isCenterType(6));
        EXPECT_TRUE(f.isSideType(9));
        EXPECT_EQ(f.getSymmetryNumber(8), 7);
        ASSERT_TRUE(f.samples());
        EXPECT_EQ(f.samples()->dataCont().size(), 3u);
        // Player 4 at ball (5, 5) is expected at (-20 + 4 + 5, -4 + 2.5) = (-11, -1.5).
        vorn_test::expect_point(f.getPosition(4, Vector2D(5.0, 5.0)),
                                three_sample_model(4, Vector2D(5.0, 5.0)), 1e-9);
    }
}

TEST(FormationDT, RefusedMirrorKeepsTheDummyName)
{
    FormationDT f;
    // Player 3 is given the centre player 1 as its mirror. The read still succeeds, but player 3
    // keeps the name Dummy and counts as side type.
    const auto result = read_text(
        f, replaced(vorn_test::dt_v2_three(), "3 CenterBack 2", "3 CenterBack 1"));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(f.getRoleName(3), "Dummy");
    EXPECT_TRUE(f.isSideType(3));
}

// Inside the triangle the interpolation is barycentric, so the affine model is met exactly; at
// the corners the samples come back; outside the hull the nearest sample answers.
TEST(FormationDT, InterpolatesInsideAndTakesTheNearestSampleOutside)
{
    FormationDT f;
    ASSERT_TRUE(read_text(f, vorn_test::dt_v2_three()).ok);

    // These are the corners, the edge points (10, 0), (0, 7.5) and (10, 10), and the inner points
    // (5, 5) and (1, 17.5).
    const std::vector<Vector2D> inside = {
        Vector2D(0.0, 0.0),  Vector2D(20.0, 0.0), Vector2D(0.0, 20.0), Vector2D(10.0, 0.0),
        Vector2D(10.0, 10.0), Vector2D(0.0, 7.5), Vector2D(5.0, 5.0),  Vector2D(1.0, 17.5),
    };
    std::vector<Vector2D> positions;
    for (const Vector2D& ball : inside) {
        f.getPositions(ball, positions);
        ASSERT_EQ(positions.size(), 11u);
        for (int n = 1; n <= 11; ++n) {
            vorn_test::expect_point(positions[n - 1], three_sample_model(n, ball), 1e-9);
            // The single-player and batch answers must agree exactly.
            vorn_test::expect_point(f.getPosition(n, ball), positions[n - 1], 0.0);
        }
    }

    // Nearest to (20, 0): that sample's positions, not an extrapolation.
    f.getPositions(Vector2D(40.0, -30.0), positions);
    // Ball (40, -30) is 36.1 from (20, 0), against 50 and 64 from the other two balls, which
    // decides the nearest sample.
    for (int n = 1; n <= 11; ++n) {
        vorn_test::expect_point(positions[n - 1], three_sample_model(n, Vector2D(20.0, 0.0)),
                                1e-9);
    }
}

TEST(FormationDT, BadUnumAndUntrainedFormationAnswerTheInvalidVector)
{
    FormationDT f;
    vorn_test::StreamCapture capture(std::cerr);
    // An untrained formation has no vertex, so it answers the invalid vector and writes a report.
    EXPECT_FALSE(f.getPosition(1, Vector2D(0.0, 0.0)).isValid());
    EXPECT_NE(capture.text().find(" *** ERROR *** No vertex!"), std::string::npos);

    ASSERT_TRUE(read_text(f, vorn_test::dt_v2_three()).ok);
    // Even after a good read, player numbers 0 and 12 answer the invalid vector, since valid
    // numbers run from 1 to 11.
    EXPECT_FALSE(f.getPosition(0, Vector2D(0.0, 0.0)).isValid());
    EXPECT_FALSE(f.getPosition(12, Vector2D(0.0, 0.0)).isValid());
    EXPECT_EQ(f.getRoleName(12), "");
    EXPECT_NE(capture.text().find(" *** ERROR *** invalid unum 12"), std::string::npos);
}

// Coinciding ball positions: the second sample is left out with a report, and every later
// sample still answers at its own ball position (a shifted vertex-to-sample map would hand out
// the previous sample's positions there).
TEST(FormationDT, CoincidingBallPositionsKeepVerticesOnTheirSamples)
{
    // Samples 0 and 1 share ball (0, 0), and sample 1's (30, 30) would show at once if it were
    // used. The other four equal three_sample_model at their balls, e.g. (20, 20) gives player n
    // at (n, 10 - n).
    const std::string text = "Formation DelaunayTriangulation 2\n" + vorn_test::roles_v2()
                             + "Begin Samples 2 5\n" + vorn_test::sample_v2(0, 0, 0, -20, 0)
                             + vorn_test::sample_v2(1, 0, 0, 30, 30)
                             + vorn_test::sample_v2(2, 20, 0, 0, 0)
                             + vorn_test::sample_v2(3, 0, 20, -20, 10)
                             + vorn_test::sample_v2(4, 20, 20, 0, 10) + "End Samples\nEnd\n";
    FormationDT f;
    const vorn_test::ReadOutcome result = read_text(f, text);
    ASSERT_TRUE(result.ok) << result.report;
    EXPECT_NE(result.report.find(" *** ERROR *** train(). sample 1 has the ball position (0, 0) "
                                 "of an earlier sample. It is left out."),
              std::string::npos)
        << result.report;
    // All five samples stay as data, but only four become triangulation vertices.
    EXPECT_EQ(f.samples()->dataCont().size(), 5u);
    EXPECT_EQ(f.triangulation().vertices().size(), 4u);

    // (12, 3) and (4, 15) fall in triangles whose vertices come from samples after the dropped
    // one, where a shifted map would hand out the wrong positions.
    for (const Vector2D& ball :
         { Vector2D(0.0, 0.0), Vector2D(20.0, 0.0), Vector2D(0.0, 20.0), Vector2D(20.0, 20.0),
           Vector2D(12.0, 3.0), Vector2D(4.0, 15.0) }) {
        for (int n = 1; n <= 11; ++n) {
            vorn_test::expect_point(f.getPosition(n, ball), three_sample_model(n, ball), 1e-9);
        }
    }
}

class PitchFormation : public testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so no test works on a half-read
    // formation.
    void SetUp() override
    {
        std::ifstream in(PITCH_FILE);
        ASSERT_TRUE(in.is_open()) << PITCH_FILE;
        // The reader writes its reports to std::cerr; the capture collects them so that any ERROR
        // fails the setup.
        vorn_test::StreamCapture capture(std::cerr);
        ASSERT_TRUE(M_formation.read(in)) << capture.text();
        ASSERT_EQ(capture.text().find("ERROR"), std::string::npos) << capture.text();
    }

    FormationDT M_formation;
};

TEST_F(PitchFormation, ExactAtEverySample)
{
    ASSERT_EQ(M_formation.samples()->dataCont().size(), 70u);
    std::vector<Vector2D> positions;
    for (const vorn::formation::SampleData& sample : M_formation.samples()->dataCont()) {
        // At each sample's own ball the answer must be that sample's positions, within 1e-9.
        M_formation.getPositions(sample.ball_, positions);
        for (int n = 1; n <= 11; ++n) {
            SCOPED_TRACE(testing::Message() << "sample " << sample.index_ << " player " << n);
            vorn_test::expect_point(positions[n - 1], sample.players_[n - 1], 1e-9);
        }
    }
}

// Walks lines across the whole pitch in steps of 5 cm: no player may move more than a gradient
// bound allows between neighbouring steps (a seam between triangles or a wrong sample would
// jump by metres).
TEST_F(PitchFormation, ContinuousOverThePitch)
{
    // A move of at most 0.2 per 0.05 step bounds the slope at 4 units of player movement per unit
    // of ball movement.
    const double step = 0.05;
    const double max_move = 4.0 * step;

    std::vector<Vector2D> previous, current;
    // The rows sit every 2.125 from -34 to 34, and the columns below every 3.5 from -52.5 to 52.5.
    // Each walk compares consecutive steps only.
    for (double y = -34.0; y <= 34.0; y += 2.125) {
        M_formation.getPositions(Vector2D(-52.5, y), previous);
        for (double x = -52.5 + step; x <= 52.5; x += step) {
            M_formation.getPositions(Vector2D(x, y), current);
            for (int n = 0; n < 11; ++n) {
                ASSERT_TRUE(current[n].isValid());
                ASSERT_LE(current[n].dist(previous[n]), max_move)
                    << "player " << n + 1 << " at ball (" << x << ", " << y << ")";
            }
            // Swapping reuses both buffers; current is refilled on the next step.
            previous.swap(current);
        }
    }
    for (double x = -52.5; x <= 52.5; x += 3.5) {
        M_formation.getPositions(Vector2D(x, -34.0), previous);
        for (double y = -34.0 + step; y <= 34.0; y += step) {
            M_formation.getPositions(Vector2D(x, y), current);
            for (int n = 0; n < 11; ++n) {
                ASSERT_LE(current[n].dist(previous[n]), max_move)
                    << "player " << n + 1 << " at ball (" << x << ", " << y << ")";
            }
            previous.swap(current);
        }
    }
}

// The samples are mirror-consistent: for the mirrored ball, a centre player is reflected and
// each mirror pair swaps its reflected positions.
TEST_F(PitchFormation, MirroredPlayersMirror)
{
    std::vector<Vector2D> here, mirrored;
    for (double x = -52.5; x <= 52.5; x += 1.5) {
        for (double y = 0.0; y <= 34.0; y += 1.25) {
            M_formation.getPositions(Vector2D(x, y), here);
            M_formation.getPositions(Vector2D(x, -y), mirrored);
            for (int n = 1; n <= 11; ++n) {
                // A centre player's partner is itself, a symmetry player's partner is the number
                // it names, and a side player's partner is whoever names it.
                int partner = n;
                if (M_formation.isSymmetryType(n)) {
                    partner = M_formation.getSymmetryNumber(n);
                } else if (M_formation.isSideType(n)) {
                    // If no player names n, the partner stays n.
                    for (int j = 1; j <= 11; ++j) {
                        if (M_formation.getSymmetryNumber(j) == n) {
                            partner = j;
                        }
                    }
                }
                SCOPED_TRACE(testing::Message() << "ball (" << x << ", " << y << ") player " << n);
                const Vector2D& p = mirrored[partner - 1];
                // Only y is reflected. The partner's position for ball (x, -y), with its y
                // negated, must equal this player's position for (x, y).
                vorn_test::expect_point(here[n - 1], Vector2D(p.x, -p.y), 1e-6);
            }
        }
    }
}

// Written and read back, the formation answers the same positions and writes the same text.
TEST_F(PitchFormation, WrittenAndReadBackGivesTheSamePositions)
{
    // Reading the printed text into a fresh formation must reproduce exactly the same text.
    std::ostringstream first;
    M_formation.print(first);

    FormationDT copy;
    const vorn_test::ReadOutcome result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;

    std::ostringstream second;
    copy.print(second);
    EXPECT_EQ(second.str(), first.str());

    std::vector<Vector2D> a, b;
    for (double x = -55.0; x <= 55.0; x += 2.5) {
        for (double y = -36.0; y <= 36.0; y += 2.0) {
            M_formation.getPositions(Vector2D(x, y), a);
            copy.getPositions(Vector2D(x, y), b);
            for (int n = 0; n < 11; ++n) {
                // Exact equality, on a grid that reaches past ±52.5 and ±34 to balls outside the
                // pitch.
                EXPECT_EQ(a[n], b[n]) << "player " << n + 1 << " ball (" << x << ", " << y << ")";
            }
        }
    }
}

// A version-1 file (with or without a version) is written back as version 2 and reads again.
TEST(FormationDT, VersionOneIsWrittenBackAsVersionTwo)
{
    // Both version-1 header forms are used: with no version and with version 1.
    for (const std::string& header : { std::string("Formation DelaunayTriangulation\n"),
                                       std::string("Formation DelaunayTriangulation 1\n") }) {
        FormationDT f;
        ASSERT_TRUE(read_text(f, replaced(vorn_test::dt_v1_three(),
                                          "Formation DelaunayTriangulation\n", header))
                        .ok);
        std::ostringstream os;
        f.print(os);
        // The written text must start with a version-2 header followed by the version-2 roles
        // block.
        EXPECT_EQ(os.str().rfind("Formation DelaunayTriangulation 2\nBegin Roles\n1 Goalie 0\n", 0),
                  0u)
            << os.str();

        FormationDT copy;
        const vorn_test::ReadOutcome result = read_text(copy, os.str());
        ASSERT_TRUE(result.ok) << result.report;
        for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(20.0, 0.0), Vector2D(-9.0, 9.0) }) {
            for (int n = 1; n <= 11; ++n) {
                EXPECT_EQ(copy.getPosition(n, ball), f.getPosition(n, ball));
            }
        }
    }
}

TEST(FormationDT, DefaultDataHasTheDefaultRolesAndOneSample)
{
    FormationDT f;
    {
        vorn_test::StreamCapture capture(std::cerr);
        // createDefaultData writes exactly one line to std::cerr, with the new data size.
        f.createDefaultData();
        EXPECT_EQ(capture.text(), "Added data. current data size = 1\n");
    }
    const char* names[] = { "Goalie",        "CenterBack",    "CenterBack",    "SideBack",
                            "SideBack",      "DefensiveHalf", "OffensiveHalf", "OffensiveHalf",
                            "SideForward",   "SideForward",   "CenterForward" };
    // In this table 0 marks a centre player, -1 a side player, and a positive value the player
    // mirrored, e.g. player 3 mirrors 2.
    const int symmetry[] = { 0, -1, 2, -1, 4, 0, -1, 7, -1, 9, 0 };
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(f.getRoleName(n), names[n - 1]);
        EXPECT_EQ(f.getSymmetryNumber(n), symmetry[n - 1]);
    }
    ASSERT_EQ(f.samples()->dataCont().size(), 1u);
    const vorn::formation::SampleData& s = f.samples()->dataCont().front();
    EXPECT_EQ(s.index_, 0);
    EXPECT_EQ(s.ball_, Vector2D(0.0, 0.0));
    ASSERT_EQ(s.players_.size(), 11u);
    EXPECT_EQ(s.players_[0], Vector2D(-50.0, 0.0));
    EXPECT_EQ(s.players_[9], Vector2D(10.0, 22.0));
    // Not trained: nothing to interpolate from.
    EXPECT_TRUE(f.triangulation().vertices().empty());
}

TEST(FormationDT, CreateNewRoleSetsTheKind)
{
    FormationDT f;
    vorn_test::StreamCapture capture(std::cerr);
    // A SYMMETRY kind is reported as invalid. The name still changes, but the earlier CENTER kind
    // stays.
    f.createNewRole(4, "Libero", vorn::Formation::CENTER);
    EXPECT_EQ(f.getRoleName(4), "Libero");
    EXPECT_TRUE(f.isCenterType(4));
    f.createNewRole(4, "Stopper", vorn::Formation::SYMMETRY);
    EXPECT_EQ(f.getRoleName(4), "Stopper");
    EXPECT_TRUE(f.isCenterType(4));
    EXPECT_NE(capture.text().find(" ***ERROR*** Invalid side type "), std::string::npos);
    // Player 0 is out of range, so the call only writes a report.
    f.createNewRole(0, "Nobody", vorn::Formation::SIDE);
    EXPECT_NE(capture.text().find(" *** ERROR *** invalid unum 0"), std::string::npos);
}

}  // namespace
