/*
 * Exercises FormationNGNet, which keeps one network per player, maps the ball position through it
 * and limits the answer to the enlarged pitch. Reading is checked on one-unit texts with single
 * edits, each either accepted or refused with its error text. Other tests cover players without an
 * entry and training from default data. Training adds one unit centre per new sample ball and
 * writes a report to std::cerr, which the tests check. Print output must read back unchanged.
 * Training and addCenter draw random numbers, so each such test calls NGNet::seed first to make
 * its networks repeat.
 */
#include <vorn/formation/formation_ngnet.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationNGNet;
using vorn::Vector2D;
using vorn_test::read_text;
using vorn_test::replaced_once;

// The one-unit texts give player n the weights (-50 + 5n, 2n - 12).
Vector2D one_unit_pos(const int n)
{
    // Player 3, for example, gets (-35, -6); player 1's (-45, -10) matches the unit line that some
    // tests replace.
    return Vector2D(-50.0 + 5 * n, 2.0 * n - 12);
}

// Reads a sample block into a shared set; a bad block fails the calling test, but the set is still
// returned.
vorn::formation::SampleDataSet::Ptr sample_set(const std::string& block)
{
    auto set = std::make_shared<vorn::formation::SampleDataSet>();
    std::istringstream is(block);
    EXPECT_TRUE(set->read(is));
    return set;
}

TEST(FormationNGNet, ReadsValidAndRefusesMalformedTexts)
{
    using namespace vorn_test;
    const std::string text = one_unit_text("NGNet");

    // A unit line is read as a unit count followed, per unit, by a centre, two weights and a
    // width; the cases cut or zero these to reach each error, while a symmetry of -5 and text
    // after the numbers are still accepted.
    check_text_cases<FormationNGNet>({
        { "one-unit networks", text, true, "" },
        { "with a sample block",
          text + "Begin Samples 2 1\n" + sample_v2(0, 0, 0, 0, 0) + "End Samples\n", true, "" },
        { "no units, text after the numbers, symmetry -5",
          replaced_once(replaced_once(text, "player 4 -1", "player 4 -5 back"),
                        "1 0 0 -30 -4 100 ", "0"),
          true, "" },

        { "empty line before a block", replaced_once(text, "player 2", "\nplayer 2"), false,
          " *** ERROR *** failed to read formation at number 2 []" },
        { "players out of order", replaced_once(text, "player 2 -1", "player 3 -1"), false,
          " Invalid player number.  Expected 2  but read number = 3" },
        { "mirror of itself", replaced_once(text, "player 5 4", "player 5 5"), false,
          " Invalid symmetry number. at 4 mirroing player itself. unum = 5  symmetry = 5" },
        { "symmetry over 11", replaced_once(text, "player 5 4", "player 5 12"), false,
          "  Symmetry number is out of range. unum = 5  symmetry = 12" },
        { "Role line missing", replaced_once(text, "Role Role6\n", ""), false,
          " *** ERROR *** failed to read formation. at number 6 [player 6 0]" },
        { "role name missing", replaced_once(text, "Role Role6", "Role"), false,
          " Failed to read role name" },
        { "unit cut short", replaced_once(text, "-20 0 100 ", "-20 0"), false,
          " Failed to read position param" },
        { "width 0", replaced_once(text, "-20 0 100 ", "-20 0 0 "), false,
          " Failed to read parameters" },
        { "input ends after ten players",
          text.substr(0, text.find("player 11")), false,
          " ***ERROR*** Invalid formation format. The number of read player is 10" },
        { "no End", replaced_once(text, "End\n", "Fin\n"), false,
          ": ***ERROR*** Illegal end tag." },
        { "mirror of a mirror", replaced_once(text, "player 5 4", "player 5 3"), false,
          "Bad symmetrying. player 5 mirro = 3" },
    });
}

// A one-unit network puts out its weights wherever its activation is not 0; the output is
// limited to the enlarged pitch; a mirrored player answers its own network, unmirrored.
TEST(FormationNGNet, NetworksAnswerThePlayersPositions)
{
    FormationNGNet f;
    ASSERT_TRUE(read_text(f, vorn_test::one_unit_text("NGNet")).ok);
    EXPECT_EQ(f.getRoleName(3), "Role3");
    // Names and symmetry numbers come from the player and Role lines; player 3 mirrors player 2.
    EXPECT_EQ(f.getSymmetryNumber(3), 2);

    std::vector<Vector2D> positions;
    for (const Vector2D& ball : { Vector2D(0.0, 0.0), Vector2D(50.0, -30.0), Vector2D(-5, 20) }) {
        // The single unit's activation is not 0 at any of these balls, so each player gets its
        // weights whatever the ball.
        f.getPositions(ball, positions);
        ASSERT_EQ(positions.size(), 11u);
        for (int n = 1; n <= 11; ++n) {
            vorn_test::expect_point(positions[n - 1], one_unit_pos(n), 1e-9);
        }
    }

    FormationNGNet wide;
    ASSERT_TRUE(read_text(wide, replaced_once(vorn_test::one_unit_text("NGNet"),
                                              "1 0 0 -45 -10 100", "1 0 0 -80 50 100"))
                    .ok);
    // Weights (-80, 50) lie beyond the enlarged pitch and are cut to its edge at (-57.5, 39).
    vorn_test::expect_point(wide.getPosition(1, Vector2D(3.0, 3.0)), Vector2D(-57.5, 39.0), 0.0);
}

TEST(FormationNGNet, MissingEntriesAndBadNumbers)
{
    FormationNGNet f;
    vorn_test::StreamCapture capture(std::cerr);
    // An empty formation has no entry for player 4, so it answers (0, 0) and reports the missing
    // parameter in both of the wordings checked below.
    vorn_test::expect_point(f.getPosition(4, Vector2D(1.0, 1.0)), Vector2D(0.0, 0.0), 0.0);
    EXPECT_NE(capture.text().find(" *** ERROR *** Parameter not found! unum = 4"),
              std::string::npos);
    EXPECT_NE(capture.text().find(" *** ERROR *** FormationNGNet::Param not found. unum = 4"),
              std::string::npos);
    EXPECT_EQ(f.getRoleName(4), "");
    EXPECT_NE(capture.text().find(" You cannot get the role name of player 4"), std::string::npos);
    // Setting a role name without an entry is refused with a report; createNewRole below is what
    // creates the entry.
    f.setRoleName(4, "Back");
    EXPECT_NE(capture.text().find(" You cannot set the role name of player 4"), std::string::npos);
    // Player numbers run from 1 to 11, so 12 is refused.
    f.createNewRole(12, "Extra", vorn::Formation::SIDE);
    EXPECT_NE(capture.text().find(" *** ERROR *** invalid unum 12"), std::string::npos);

    // A network without units answers (0, 0).
    f.createNewRole(4, "Back", vorn::Formation::CENTER);
    EXPECT_TRUE(f.isCenterType(4));
    EXPECT_EQ(f.getRoleName(4), "Back");
    // The new entry has no units, so its network answers (0, 0).
    vorn_test::expect_point(f.getPosition(4, Vector2D(1.0, 1.0)), Vector2D(0.0, 0.0), 0.0);

    // Written without an entry: reported, the block has only its player line.
    std::ostringstream os;
    // Players without an entry are written as a bare player line with symmetry -1 and reported;
    // player 4 gets its symmetry 0, its Role line and a unit count of 0.
    f.printConf(os);
    EXPECT_NE(capture.text().find(" *** ERROR *** Invalid player Id at number 1.  No formation "
                                  "param!"),
              std::string::npos);
    EXPECT_EQ(os.str().rfind("player 1 -1\nplayer 2 -1\nplayer 3 -1\nplayer 4 0\nRole Back\n0 \n", 0),
              0u)
        << os.str();
}

// The default data give every player, mirrored ones included, an entry, so training reaches
// all eleven. One sample: each network gets one unit and learns that sample's positions.
TEST(FormationNGNet, TrainingOnOneSampleConverges)
{
    // The seed is set before the networks are made, so the random numbers that training draws
    // repeat from run to run.
    vorn::NGNet::seed(11);
    FormationNGNet f;
    std::string report;
    {
        // The capture is confined to this block, so the report holds only what default data and
        // training write.
        vorn_test::StreamCapture capture(std::cerr);
        f.createDefaultData();
        f.train();
        report = capture.text();
    }
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
    EXPECT_NE(report.find("FormationNGNet::train. Started!!\n"), std::string::npos);
    EXPECT_NE(report.find("FormationNGNet::train. Ended!!\n"), std::string::npos);
    std::size_t converged = 0;
    // Each player that reaches the error target writes "converged" once, so eleven hits mean every
    // network converged.
    for (std::size_t pos = report.find("converged"); pos != std::string::npos;
         pos = report.find("converged", pos + 1)) {
        ++converged;
    }
    EXPECT_EQ(converged, 11u);

    // The default data hold one sample; its ball and player positions are what the networks
    // learnt.
    const vorn::formation::SampleData& sample = f.samples()->dataCont().front();
    for (int n = 1; n <= 11; ++n) {
        ASSERT_TRUE(f.param(n));
        EXPECT_EQ(f.param(n)->net().units().size(), 1u);
        // A tolerance of sqrt(0.001), about 0.032 m, ties the check to the 0.001 error target.
        vorn_test::expect_point(f.getPosition(n, sample.ball_), sample.players_[n - 1],
                                std::sqrt(0.001));
    }
}

// Two samples: the widths make the two units overlap so much that 5000 epochs stop short of
// the 0.001 target; the positions still come within half a metre of both samples. The same
// seed gives the same networks.
TEST(FormationNGNet, TrainingIsSeededAndFitsTheSamples)
{
    // Balls (0, 0) and (20, 10) with bases (-20, 0) and (0, 5).
    const auto samples = sample_set("Begin Samples 2 2\n" + vorn_test::sample_v2(0, 0, 0, -20, 0)
                                    + vorn_test::sample_v2(1, 20, 10, 0, 5) + "End Samples\n");
    FormationNGNet a;
    FormationNGNet b;
    std::string report;
    {
        vorn_test::StreamCapture capture(std::cerr);
        for (FormationNGNet* f : { &a, &b }) {
            // Seeding again before each formation makes a and b draw the same numbers, so their
            // answers must match exactly.
            vorn::NGNet::seed(5);
            f->createDefaultData();
            f->setSamples(samples);
            f->train();
        }
        report = capture.text();
    }
    // Two new centres are needed, one per sample ball.
    EXPECT_NE(report.find("FormationNGNet::train. need to add new center 2"), std::string::npos);
    // The line for loop 5001 shows that training ran to its epoch limit without reaching the
    // target.
    EXPECT_NE(report.find("  ----> 5001 loop. last average err="), std::string::npos);

    for (const vorn::formation::SampleData& sample : samples->dataCont()) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(a.getPosition(n, sample.ball_), b.getPosition(n, sample.ball_));
            vorn_test::expect_point(a.getPosition(n, sample.ball_), sample.players_[n - 1], 0.5);
        }
    }
}

// A network that already has a unit per sample is trained on without new units.
TEST(FormationNGNet, SecondTrainingAddsOnlyMissingCentres)
{
    vorn::NGNet::seed(3);
    FormationNGNet f;
    vorn_test::StreamCapture capture(std::cerr);
    // Each one-unit network already has a centre at ball (0, 0).
    ASSERT_TRUE(read_text(f, vorn_test::one_unit_text("NGNet")).ok);
    f.setSamples(sample_set("Begin Samples 2 3\n" + vorn_test::sample_v2(0, 0, 0, -20, 0)
                            + vorn_test::sample_v2(1, 20, 0, 0, 0)
                            + vorn_test::sample_v2(2, 0, 20, -20, 10) + "End Samples\n"));
    f.train();
    // Of the three sample balls, (0, 0) is already a centre and is skipped, so only (20, 0) and
    // (0, 20) become new centres, in sample order.
    EXPECT_NE(capture.text().find("FormationNGNet::train. need to add new center 2\n"
                                  "FormationNGNet::train. skip known data....\n"
                                  "FormationNGNet::train. added new center (20, 0)\n"
                                  "FormationNGNet::train. added new center (0, 20)\n"),
              std::string::npos);
    // Player 7's network ends with its first unit plus the two new ones.
    EXPECT_EQ(f.param(7)->net().units().size(), 3u);
}

TEST(FormationNGNet, WrittenAndReadBackGivesTheSamePositions)
{
    vorn::NGNet::seed(9);
    FormationNGNet f;
    {
        vorn_test::StreamCapture capture(std::cerr);
        f.createDefaultData();
        f.setSamples(sample_set(vorn_test::samples_v2_three()));
        for (int n = 1; n <= 11; ++n) {
            // Random weights: positions of full precision.
            for (const vorn::formation::SampleData& s : f.samples()->dataCont()) {
                // One centre per sample ball, each with random weights, gives numbers of many
                // digits, so the round trip below tests printing precision.
                f.getParam(n)->getNet().addCenter({ { s.ball_.x, s.ball_.y } });
            }
        }
    }
    std::ostringstream first;
    f.print(first);

    FormationNGNet copy;
    const auto result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;
    std::ostringstream second;
    copy.print(second);
    // The copy prints the same text and answers exactly the same positions.
    EXPECT_EQ(second.str(), first.str());
    for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(20.0, 0.0), Vector2D(-9.0, 9.0) }) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(copy.getPosition(n, ball), f.getPosition(n, ball));
        }
    }
}

}  // namespace
