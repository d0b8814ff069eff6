/*
 * Checks the version-1 writer of FormationDT: the layout it produces, how it rounds coordinates,
 * and that its text, read back behind a version-1 header, gives the same formation.
 * FormationDTTestPeer reaches printV1 and hands its output back as a string. The written text
 * carries no header, so every read here prepends V1_HEADER.
 */
#include <vorn/formation/formation_dt.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {

class FormationDTTestPeer {
public:
    // Returns everything printV1 writes for f, so tests can compare it with expected strings.
    static std::string printV1(const FormationDT& f)
    {
        std::ostringstream os;
        f.printV1(os);
        return os.str();
    }
};

}  // namespace vorn

namespace {

using vorn::FormationDT;
using vorn::FormationDTTestPeer;
using vorn::Vector2D;
using vorn::formation::SampleData;
using vorn_test::read_text;

const std::string PITCH_FILE = std::string(VORN_TEST_DATA_DIR) + "/formation/dt-pitch.conf";
const std::string V1_HEADER = "Formation DelaunayTriangulation 1\n";

// Eleven name and symmetry-number pairs on one line, each item followed by a space, as printV1
// writes them.
const std::string ROLE_LINE = "Goalie 0 CenterBack -1 CenterBack 2 SideBack -1 SideBack 4 "
                              "DefensiveHalf 0 OffensiveHalf -1 OffensiveHalf 7 SideForward -1 "
                              "SideForward 9 CenterForward 0 \n";

TEST(FormationDTV1, WritesTheRoleLineTheSampleLinesAndEnd)
{
    FormationDT f;
    ASSERT_TRUE(read_text(f, vorn_test::dt_v2_three()).ok);

    // One line per sample (ball x, y, then 11 player pairs, 24 numbers), then End. For ball (20,
    // 0), player 1 is at (1, -1).
    EXPECT_EQ(FormationDTTestPeer::printV1(f),
              ROLE_LINE
                  + "0 0 -19 -1 -18 -2 -17 -3 -16 -4 -15 -5 -14 -6 -13 -7 -12 -8 -11 -9 -10 -10 "
                    "-9 -11 \n"
                    "20 0 1 -1 2 -2 3 -3 4 -4 5 -5 6 -6 7 -7 8 -8 9 -9 10 -10 11 -11 \n"
                    "0 20 -19 9 -18 8 -17 7 -16 6 -15 5 -14 4 -13 3 -12 2 -11 1 -10 0 -9 -1 \n"
                    "End\n");
}

// The version-1 reader keeps values as given, so the writer's rounding shows: hundredths,
// halves to the even multiple.
TEST(FormationDTV1, RoundsEveryValueHalfToEven)
{
    // This is the first sample, of 24 unrounded numbers; the two sample lines after it make up the
    // three samples.
    const std::string unrounded
        = "0.025 12.345 12.346 -12.345 0.015 0.125 0.375 1.005 -0.004 52.5 -7.777 0.001 "
          "0.025 12.345 12.346 -12.345 0.015 0.125 0.375 1.005 -0.004 52.5 -7.777 0.001\n";
    // Two decimals with trailing zeros dropped: 0.125 becomes 0.12, 0.375 becomes 0.38, 52.5
    // stays, and -0.004 keeps its sign as -0.
    const std::string rounded
        = "0.02 12.34 12.35 -12.34 0.02 0.12 0.38 1 -0 52.5 -7.78 0 "
          "0.02 12.34 12.35 -12.34 0.02 0.12 0.38 1 -0 52.5 -7.78 0 \n";

    FormationDT f;
    const vorn_test::ReadOutcome result
        = read_text(f, V1_HEADER + vorn_test::roles_v1() + unrounded
                           + vorn_test::sample_line(20, 0, 0, 0)
                           + vorn_test::sample_line(0, 20, -20, 10) + "End\n");
    ASSERT_TRUE(result.ok) << result.report;
    ASSERT_EQ(f.samples()->dataCont().front().ball_, Vector2D(0.025, 12.345));

    const std::string text = FormationDTTestPeer::printV1(f);
    // The first sample line starts right after the role line.
    const std::size_t first = ROLE_LINE.size();
    ASSERT_EQ(text.rfind(ROLE_LINE, 0), 0u) << text;
    EXPECT_EQ(text.substr(first, rounded.size()), rounded) << text;
}

// A written pitch formation reads back through the version-1 reader to the same roles, samples
// and home positions everywhere.
TEST(FormationDTV1, ReadsBackToTheSameFormation)
{
    FormationDT f;
    {
        std::ifstream in(PITCH_FILE);
        ASSERT_TRUE(in.is_open()) << PITCH_FILE;
        vorn_test::StreamCapture capture(std::cerr);
        ASSERT_TRUE(f.read(in)) << capture.text();
    }

    const std::string text = FormationDTTestPeer::printV1(f);
    FormationDT copy;
    const vorn_test::ReadOutcome result = read_text(copy, V1_HEADER + text);
    ASSERT_TRUE(result.ok) << result.report;
    EXPECT_EQ(result.report.find("ERROR"), std::string::npos) << result.report;

    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(copy.getRoleName(n), f.getRoleName(n));
        EXPECT_EQ(copy.getSymmetryNumber(n), f.getSymmetryNumber(n));
    }

    // The version-1 reader keeps the decimal values as written, so a coordinate may differ from
    // the rounded one in memory by an ulp.
    const double tol = 1e-9;
    // Samples are compared pairwise in stored order, with o walking the original alongside.
    ASSERT_EQ(copy.samples()->dataCont().size(), f.samples()->dataCont().size());
    auto o = f.samples()->dataCont().begin();
    for (const SampleData& d : copy.samples()->dataCont()) {
        SCOPED_TRACE(testing::Message() << "sample at " << o->ball_);
        vorn_test::expect_point(d.ball_, o->ball_, tol);
        ASSERT_EQ(d.players_.size(), 11u);
        for (int n = 0; n < 11; ++n) {
            vorn_test::expect_point(d.players_[n], o->players_[n], tol);
        }
        ++o;
    }

    std::vector<Vector2D> a, b;
    for (double x = -55.0; x <= 55.0; x += 2.5) {
        for (double y = -36.0; y <= 36.0; y += 2.0) {
            SCOPED_TRACE(testing::Message() << "ball (" << x << ", " << y << ")");
            f.getPositions(Vector2D(x, y), a);
            copy.getPositions(Vector2D(x, y), b);
            ASSERT_EQ(b.size(), 11u);
            for (int n = 0; n < 11; ++n) {
                vorn_test::expect_point(b[n], a[n], tol);
            }
        }
    }

    // A second write from the read-back copy gives the same text, so rounding once already applied
    // changes nothing.
    EXPECT_EQ(FormationDTTestPeer::printV1(copy), text);
}

}  // namespace
