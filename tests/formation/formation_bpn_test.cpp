/*
 * Tests FormationBPN, which maps a ball position to eleven player positions through per-player
 * networks. The tests cover reading formation texts (good ones and malformed ones, with their
 * exact error messages), symmetry between mirrored and centre players, role names of mirrors,
 * seeded training on sample sets, and print/read round trips. FormationBPN::Param::seed is
 * process-wide state: seeded_default sets it before createDefaultData so the random default
 * weights are repeatable, and the training test relies on that to compare two formations.
 */
#include <vorn/formation/formation_bpn.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationBPN;
using vorn::Vector2D;
using vorn_test::read_text;
using vorn_test::replaced_once;

// Parses a sample block into a shared set. A parse failure is reported through EXPECT_TRUE, but
// the set is still returned.
vorn::formation::SampleDataSet::Ptr sample_set(const std::string& block)
{
    auto set = std::make_shared<vorn::formation::SampleDataSet>();
    std::istringstream is(block);
    EXPECT_TRUE(set->read(is));
    return set;
}

// Default roles with random networks drawn from a fixed seed.
void seeded_default(FormationBPN& f, const std::uint32_t seed)
{
    // The seed must be set before createDefaultData draws the random weights. The capture keeps
    // that call's stderr output out of the log.
    FormationBPN::Param::seed(seed);
    vorn_test::StreamCapture capture(std::cerr);
    f.createDefaultData();
}

TEST(FormationBPN, ReadsValidAndRefusesMalformedTexts)
{
    using namespace vorn_test;
    const std::string text = bpn_zero_text();
    // Skips the 11 characters of "Role Role1\n" and keeps the next 104 characters as that role's
    // weight text, so the malformed cases below can reuse it.
    const std::string weights = text.substr(text.find("Role Role1\n") + 11, 104);

    // Each case gives a name, a formation text, whether reading should succeed, and the error text
    // expected on stderr.
    check_text_cases<FormationBPN>({
        { "zero networks", text, true, "" },
        { "with a sample block",
          text + "Begin Samples 2 1\n" + sample_v2(0, 0, 0, 0, 0) + "End Samples\n", true, "" },

        { "a mirror with a Role line",
          replaced_once(text, "player 3 2\n", "player 3 2\nRole CenterBack\n" + weights + "\n"),
          false, " *** ERROR *** failed to read formation at number 4 [Role CenterBack]" },
        { "51 weights", replaced_once(text, "Role Role1\n" + weights, "Role Role1\n0 " + weights.substr(4)),
          false, " Failed to read position param" },
        { "a weight that is not a number",
          replaced_once(text, "Role Role1\n0 ", "Role Role1\nx "), false,
          " Failed to read parameters" },
        { "players out of order", replaced_once(text, "player 2 -1", "player 3 -1"), false,
          " Invalid player number.  Expected 2  but read number = 3" },
        { "mirror of itself", replaced_once(text, "player 3 2", "player 3 3"), false,
          " mirroing player itself. unum = 3  symmetry = 3" },
        { "symmetry over 11", replaced_once(text, "player 3 2", "player 3 14"), false,
          "  Symmetry number is out of range. unum = 3  symmetry = 14" },
        { "no End", replaced_once(text, "End\n", "end\n"), false,
          ": ***ERROR*** Illegal end tag." },
        { "input ends after five players", text.substr(0, text.find("player 6")), false,
          " The number of read player is 5" },
    });
}

TEST(FormationBPN, ZeroWeightsPlaceEveryPlayerAtTheCentre)
{
    FormationBPN f;
    // With all weights zero, every ball maps every player to the centre.
    ASSERT_TRUE(read_text(f, vorn_test::bpn_zero_text()).ok);
    std::vector<Vector2D> positions;
    for (const Vector2D& ball : { Vector2D(0.0, 0.0), Vector2D(30.0, -20.0), Vector2D(-50, 30) }) {
        f.getPositions(ball, positions);
        ASSERT_EQ(positions.size(), 11u);
        for (const Vector2D& p : positions) {
            vorn_test::expect_point(p, Vector2D(0.0, 0.0), 1e-12);
        }
    }
    // A mirror takes the role name of the player it mirrors.
    EXPECT_EQ(f.getRoleName(10), "Role9");
}

// A side player's two half-fields are unrelated; its mirror answers the side player's
// position for the mirrored ball, mirrored; a centre player mirrors itself for ball y > 0.
TEST(FormationBPN, MirrorsAndCentresFlipTheYAxis)
{
    FormationBPN f;
    seeded_default(f, 21);

    const Vector2D up(10.0, 20.0);
    const Vector2D down(10.0, -20.0);
    // Player 2 is a side player, so its position for a mirrored ball is not the mirror of its
    // position.
    EXPECT_FALSE(f.getPosition(2, up) == Vector2D(f.getPosition(2, down).x,
                                                  -f.getPosition(2, down).y));
    // In the default data players 3, 5, 8 and 10 are mirrors, so each answers its partner's
    // position for the lower ball with y negated.
    for (const int n : { 3, 5, 8, 10 }) {
        const Vector2D side = f.getPosition(f.getSymmetryNumber(n), down);
        vorn_test::expect_point(f.getPosition(n, up), Vector2D(side.x, -side.y), 1e-12);
    }
    // Centre players 1, 6 and 11 mirror their own lower-half answer.
    for (const int n : { 1, 6, 11 }) {
        const Vector2D below = f.getPosition(n, down);
        vorn_test::expect_point(f.getPosition(n, up), Vector2D(below.x, -below.y), 1e-12);
    }
    // Inputs are cut at the field's edge.
    EXPECT_EQ(f.getPosition(4, Vector2D(80.0, 0.0)), f.getPosition(4, Vector2D(57.5, 0.0)));
    // Ball y below -39 is treated as -39, just as x above 57.5 is treated as 57.5.
    EXPECT_EQ(f.getPosition(4, Vector2D(0.0, -90.0)), f.getPosition(4, Vector2D(0.0, -39.0)));
}

TEST(FormationBPN, RolesOfMirrorsAndMissingEntries)
{
    FormationBPN f;
    vorn_test::StreamCapture capture(std::cerr);
    // Asking for a new role on a mirror is refused and logged. Player 3 then has no network, so
    // getPosition returns an invalid vector and logs both "not found" errors.
    f.createNewRole(3, "CenterBack", vorn::Formation::SYMMETRY);
    EXPECT_NE(capture.text().find(" *** ERROR *** You cannot create a new parameter for symmetry "
                                  "type."),
              std::string::npos);
    EXPECT_FALSE(f.getPosition(3, Vector2D(0.0, 0.0)).isValid());
    EXPECT_NE(capture.text().find(" *** ERROR *** Neteter not found! unum = 3"), std::string::npos);
    EXPECT_NE(capture.text().find(" *** ERROR *** FormationBPN::Param not found. unum = 3"),
              std::string::npos);

    seeded_default(f, 4);
    EXPECT_EQ(f.getRoleName(3), "CenterBack");
    // Renaming a mirror is refused. Renaming player 2 changes what mirror 3 reports, because a
    // mirror takes the role name of the player it mirrors.
    f.setRoleName(3, "Stopper");
    EXPECT_NE(capture.text().find(" You cannot set the role name of player 3"), std::string::npos);
    EXPECT_EQ(f.getRoleName(3), "CenterBack");
    f.setRoleName(2, "Stopper");
    EXPECT_EQ(f.getRoleName(3), "Stopper");
}

// Training reaches the 0.003 target (squared error in the scaled units) on three samples for
// every side and centre player; mirrors are not trained. The target is met by each sample's
// error right after its own step, which the later steps of the epoch move a little: 0.004
// bounds the errors of the finished networks. The same seed gives the same nets.
TEST(FormationBPN, TrainingIsSeededAndFitsTheSamples)
{
    const auto samples = sample_set(vorn_test::samples_v2_three());
    FormationBPN a;
    FormationBPN b;
    std::string report;
    for (FormationBPN* f : { &a, &b }) {
        // Both formations get the same seed and the same samples, so their trained networks must
        // match exactly.
        seeded_default(*f, 17);
        f->setSamples(samples);
        vorn_test::StreamCapture capture(std::cerr);
        f->train();
        // Only the last formation's training report is kept for the checks below.
        report = capture.text();
    }
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
    EXPECT_NE(report.find("  Training. player 3 >>> symmetry type \n"), std::string::npos);
    EXPECT_NE(report.find("  Training. player 6 >>> center type \n"), std::string::npos);
    EXPECT_NE(report.find("      unum 6  training data Y is reversed\n"), std::string::npos);
    // Counts the players reported as converged; 7 means every player except the four mirrors.
    std::size_t converged = 0;
    for (std::size_t pos = report.find("converged"); pos != std::string::npos;
         pos = report.find("converged", pos + 1)) {
        ++converged;
    }
    EXPECT_EQ(converged, 7u) << report;

    for (const vorn::formation::SampleData& sample : samples->dataCont()) {
        for (int n = 1; n <= 11; ++n) {
            const Vector2D p = a.getPosition(n, sample.ball_);
            EXPECT_EQ(p, b.getPosition(n, sample.ball_));
            if (a.isSymmetryType(n)) {
                continue;
            }
            const Vector2D d = p - sample.players_[n - 1];
            // Divides each axis by 115 and 78 so the error is in the same scaled units as the
            // training target.
            const double scaled = (d.x / 115.0) * (d.x / 115.0) + (d.y / 78.0) * (d.y / 78.0);
            EXPECT_LT(scaled, 0.004) << "player " << n << " ball " << sample.ball_ << " at " << p;
        }
    }
}

TEST(FormationBPN, WrittenAndReadBackGivesTheSamePositions)
{
    FormationBPN f;
    seeded_default(f, 8);
    std::ostringstream first;
    f.print(first);
    // Print writes a mirror as "player 3 2" with no role block, and a side player as "-1" followed
    // by its role.
    EXPECT_NE(first.str().find("player 3 2\nplayer 4 -1\nRole SideBack\n"), std::string::npos);

    FormationBPN copy;
    const auto result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;
    std::ostringstream second;
    copy.print(second);
    // Identical printed text shows that reading keeps everything that print writes.
    EXPECT_EQ(second.str(), first.str());
    for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(20.0, -10.0), Vector2D(-9, 9) }) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(copy.getPosition(n, ball), f.getPosition(n, ball));
        }
    }
}

}  // namespace
