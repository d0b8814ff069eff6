/*
 * Exercises FormationRBF, which keeps one network per player like the NGNet formation but does not
 * normalise its output, so a unit's weights are scaled by its activation. The tests read one-unit
 * texts and single-edit variants, and trace the Gaussian fall-off away from a centre. They check
 * that outputs past the pitch, not-a-number outputs and overflowing training all still end in
 * finite positions. Seeded training from default data must fit two samples, repeat exactly and
 * survive a print and read.
 */
#include <vorn/formation/formation_rbf.h>

#include "support/expect_point.h"
#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::FormationRBF;
using vorn::Vector2D;
using vorn_test::read_text;
using vorn_test::replaced_once;

// Reads a block into a shared set; a bad block fails the test, but the set is returned anyway.
vorn::formation::SampleDataSet::Ptr sample_set(const std::string& block)
{
    auto set = std::make_shared<vorn::formation::SampleDataSet>();
    std::istringstream is(block);
    EXPECT_TRUE(set->read(is));
    return set;
}

TEST(FormationRBF, ReadsValidAndRefusesMalformedTexts)
{
    using namespace vorn_test;
    const std::string text = one_unit_text("RBF");

    // The reader takes the same unit lines as the NGNet one; a text naming NGNet is refused, and
    // removing End is refused too.
    check_text_cases<FormationRBF>({
        { "one-unit networks", text, true, "" },
        { "no units", replaced_once(text, "1 0 0 -30 -4 100 ", "0"), true, "" },

        { "players out of order", replaced_once(text, "player 2 -1", "player 3 -1"), false,
          " Invalid player number.  Expected 2  but read number = 3" },
        { "bad player line", replaced_once(text, "player 7 -1", "player seven"), false,
          " *** ERROR *** failed to read formation at number 7 [player seven]" },
        { "unit cut short", replaced_once(text, "-20 0 100 ", "-20 0"), false,
          " Failed to read position param" },
        { "Role line missing", replaced_once(text, "Role Role6\n", ""), false,
          " *** ERROR *** failed to read formation. at number 6 [player 6 0]" },
        { "no End", replaced_once(text, "End\n", ""), false, ": ***ERROR*** Illegal end tag." },
        { "other type name", replaced_once(text, "RBF", "NGNet"), false,
          "The name has to be RBF" },
    });
}

// Without normalisation a unit's weight falls off with its activation away from the centre;
// outputs beyond the enlarged pitch are cut at its edge.
TEST(FormationRBF, NetworksAnswerWeightTimesActivation)
{
    FormationRBF f;
    ASSERT_TRUE(read_text(f, vorn_test::one_unit_text("RBF")).ok);
    // At its centre a unit's activation is 1, so player 2 gets its weights (-40, -8) unchanged.
    vorn_test::expect_point(f.getPosition(2, Vector2D(0.0, 0.0)), Vector2D(-40.0, -8.0), 1e-12);
    // This is a Gaussian activation with width 100: at distance 50 it is exp(-2500 / 20000) =
    // exp(-0.125), about 0.8825.
    const double a = std::exp(-(30.0 * 30.0 + 40.0 * 40.0) / (2.0 * 100.0 * 100.0));
    vorn_test::expect_point(f.getPosition(2, Vector2D(30.0, 40.0)),
                            Vector2D(-40.0 * a, -8.0 * a), 1e-12);

    FormationRBF huge;
    // Two units at (0, 0) with weights of 1e308 each: the sums overflow to plus and minus infinity
    // and are cut to the pitch edge at (57.5, -39).
    ASSERT_TRUE(read_text(huge, replaced_once(vorn_test::one_unit_text("RBF"),
                                              "1 0 0 -45 -10 100 ",
                                              "2 0 0 1e308 -1e308 100 0 0 1e308 -1e308 100 "))
                    .ok);
    vorn_test::expect_point(huge.getPosition(1, Vector2D(0.0, 0.0)), Vector2D(57.5, -39.0), 0.0);
}

TEST(FormationRBF, MissingEntryAnswersTheInvalidVector)
{
    FormationRBF f;
    vorn_test::StreamCapture capture(std::cerr);
    // A missing entry answers the invalid vector here, unlike the (0, 0) the NGNet formation
    // gives.
    EXPECT_FALSE(f.getPosition(4, Vector2D(1.0, 1.0)).isValid());
    EXPECT_NE(capture.text().find(" *** ERROR *** FormationRBF::Param not found. unum = 4"),
              std::string::npos);

    // A network without units answers (0, 0).
    f.createNewRole(4, "Back", vorn::Formation::SIDE);
    vorn_test::expect_point(f.getPosition(4, Vector2D(1.0, 1.0)), Vector2D(0.0, 0.0), 0.0);
}

// Weights that training has driven to infinity on both signs give outputs that are not
// numbers; the player is then placed as by a network without units instead of at NaN.
TEST(FormationRBF, OutputThatIsNotANumberCountsAsZero)
{
    FormationRBF f;
    vorn_test::StreamCapture capture(std::cerr);
    f.createNewRole(4, "Back", vorn::Formation::SIDE);
    vorn::RBFNetwork& net = f.getParam(4)->getNet();
    // Two centres one metre apart are trained toward opposite largest doubles, so the weights
    // overflow with both signs.
    net.addCenter({ 0.0, 0.0 });
    net.addCenter({ 1.0, 0.0 });
    const double big = std::numeric_limits<double>::max();
    for (int i = 0; i < 4; ++i) {
        net.train({ 0.0, 0.0 }, { big, -big });
        net.train({ 1.0, 0.0 }, { -big, big });
    }
    std::vector<double> out;
    // Midway, both units are equally active, so infinities of opposite sign meet and give NaN.
    net.propagate({ 0.5, 0.0 }, out);
    ASSERT_TRUE(std::isnan(out[0]) || std::isnan(out[1]));

    // The position must stay finite and within the enlarged pitch, 57.5 by 39 either way.
    const Vector2D p = f.getPosition(4, Vector2D(0.5, 0.0));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p;
    EXPECT_LE(std::fabs(p.x), 57.5);
    EXPECT_LE(std::fabs(p.y), 39.0);
}

// Errors that overflow stop that player's training at once, with a report, instead of running
// on (an error that is not a number would otherwise pass the convergence test).
TEST(FormationRBF, TrainingStopsWhenTheErrorOverflows)
{
    vorn::RBFNetwork::seed(2);
    FormationRBF f;
    vorn_test::StreamCapture capture(std::cerr);
    f.createDefaultData();
    // Targets of 1e300 make the training error overflow in the first epoch.
    f.setSamples(sample_set("Begin Samples 2 2\n" + vorn_test::sample_v2(0, 0, 0, 1e300, 0)
                            + vorn_test::sample_v2(1, 20, 10, 0, -1e300) + "End Samples\n"));
    f.train();
    // Players 1 and 11 must each report divergence at epoch 1, and no player may report converged.
    EXPECT_NE(capture.text().find(" *** ERROR *** training diverged. player 1 epoch 1\n"),
              std::string::npos)
        << capture.text().substr(0, 2000);
    EXPECT_NE(capture.text().find(" *** ERROR *** training diverged. player 11 epoch 1\n"),
              std::string::npos);
    EXPECT_EQ(capture.text().find("converged"), std::string::npos);
    // The stopped networks still answer a finite position.
    const Vector2D p = f.getPosition(1, Vector2D(10.0, 5.0));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p;
}

TEST(FormationRBF, TrainingIsSeededAndFitsTheSamples)
{
    const auto samples = sample_set("Begin Samples 2 2\n" + vorn_test::sample_v2(0, 0, 0, -20, 0)
                                    + vorn_test::sample_v2(1, 20, 10, 0, 5) + "End Samples\n");
    FormationRBF a;
    FormationRBF b;
    std::string report;
    {
        vorn_test::StreamCapture capture(std::cerr);
        for (FormationRBF* f : { &a, &b }) {
            // Each formation is seeded afresh, so the two train identically.
            vorn::RBFNetwork::seed(5);
            f->createDefaultData();
            f->setSamples(samples);
            f->train();
        }
        report = capture.text();
    }
    EXPECT_NE(report.find("FormationRBF::train. Started!!"), std::string::npos);
    // The default data give player 11 a network with no units before training.
    EXPECT_NE(report.find("FormationRBF::train. 11 current unit size = 0"), std::string::npos);
    EXPECT_NE(report.find("FormationRBF::train. Ended!!"), std::string::npos);
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;

    for (const vorn::formation::SampleData& sample : samples->dataCont()) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(a.getPosition(n, sample.ball_), b.getPosition(n, sample.ball_));
            vorn_test::expect_point(a.getPosition(n, sample.ball_), sample.players_[n - 1], 0.5);
        }
    }

    // The trained networks are printed and read back, and the copy must answer exactly as a, so no
    // weight digits are lost.
    std::ostringstream first;
    a.print(first);
    FormationRBF copy;
    const auto result = read_text(copy, first.str());
    ASSERT_TRUE(result.ok) << result.report;
    for (const Vector2D& ball : { Vector2D(3.0, 4.0), Vector2D(20.0, 10.0), Vector2D(-9.0, 9.0) }) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(copy.getPosition(n, ball), a.getPosition(n, ball));
        }
    }
}

}  // namespace
