/*
 * Checks the single-line sample format that SampleDataSet::printOld writes: one line per sample
 * with the ball and eleven players as 24 space-separated values rounded to hundredths, and no
 * constraints. SampleDataSetTestPeer turns printOld's output into a string. Each test builds a
 * set, either by reading text or through addData, and then writes it in this format. Where the
 * text is read back, expect_same_samples compares the copy with the rounded values of the
 * original.
 */
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/sample_data.h>

#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vorn {
namespace formation {

class SampleDataSetTestPeer {
public:
    // Collects what printOld writes to a stream, so tests can compare whole texts.
    static std::string printOld(const SampleDataSet& set)
    {
        std::ostringstream os;
        set.printOld(os);
        return os.str();
    }
};

}  // namespace formation
}  // namespace vorn

namespace {

using vorn::Vector2D;
using vorn::formation::SampleData;
using vorn::formation::SampleDataSet;
using vorn::formation::SampleDataSetTestPeer;
using vorn_test::read_text;
using vorn_test::sample_v2;

// Samples read from the old format carry no number, so every index must be -1. Each coordinate
// must equal the original passed through SampleData::round, so an original held unrounded still
// compares. Walks o alongside the loop, so both containers must list their samples in the same
// order.
void expect_same_samples(const SampleDataSet& read_back, const SampleDataSet& original)
{
    ASSERT_EQ(read_back.dataCont().size(), original.dataCont().size());
    auto o = original.dataCont().begin();
    for (const SampleData& d : read_back.dataCont()) {
        EXPECT_EQ(d.index_, -1);
        EXPECT_EQ(d.ball_, Vector2D(SampleData::round(o->ball_.x), SampleData::round(o->ball_.y)));
        ASSERT_EQ(d.players_.size(), o->players_.size());
        for (std::size_t i = 0; i < d.players_.size(); ++i) {
            EXPECT_EQ(d.players_[i], Vector2D(SampleData::round(o->players_[i].x),
                                              SampleData::round(o->players_[i].y)))
                << "player " << i + 1;
        }
        ++o;
    }
}

TEST(SampleDataSetOld, WritesOneLineOfTwentyFourValuesPerSample)
{
    SampleDataSet set;
    // The second sample's offsets 10 and -1 shift every player, so player 1 is written as 11 -2
    // after the ball's -3.5 4.25. Every value is followed by a space, the last one included.
    ASSERT_TRUE(read_text(set, "Begin Samples 2 2\n" + sample_v2(0, 1, 2, 0, 0)
                                   + sample_v2(1, -3.5, 4.25, 10, -1) + "End Samples\n"
                                   + "Begin Constraints 1\n0 1\nEnd Constraints\n")
                    .ok);

    // The constraint has no place in this format.
    EXPECT_EQ(SampleDataSetTestPeer::printOld(set),
              "1 2 1 -1 2 -2 3 -3 4 -4 5 -5 6 -6 7 -7 8 -8 9 -9 10 -10 11 -11 \n"
              "-3.5 4.25 11 -2 12 -3 13 -4 14 -5 15 -6 16 -7 17 -8 18 -9 19 -10 20 -11 21 -12 \n");

    // An empty set writes no lines at all.
    EXPECT_EQ(SampleDataSetTestPeer::printOld(SampleDataSet()), "");
}

// Every value is rounded to hundredths with halves to the even multiple, as the block writer.
TEST(SampleDataSetOld, RoundsEveryValueHalfToEven)
{
    struct Case {
        double value;
        const char* text;
    };
    // Ties show the rule: 0.015 and 0.025 both write 0.02, and 0.125 writes 0.12, while -0.004
    // keeps its sign as -0.
    const std::vector<Case> cases = {
        { 12.345, "12.34" }, { 12.346, "12.35" }, { -12.345, "-12.34" }, { 0.015, "0.02" },
        { 0.025, "0.02" },   { 0.125, "0.12" },   { 0.375, "0.38" },     { 1.005, "1" },
        { -0.004, "-0" },    { 52.5, "52.5" },    { -7.777, "-7.78" },   { 0.001, "0" },
    };

    // The 24 values of one sample cycle through the cases; editing keeps values as given.
    SampleData data;
    std::vector<double> values;
    std::string expected;
    // Twelve cases fill 24 values, so each case is written twice.
    for (std::size_t i = 0; i < 24; ++i) {
        values.push_back(cases[i % cases.size()].value);
        expected += std::string(cases[i % cases.size()].text) + ' ';
    }
    expected += '\n';
    data.ball_.assign(values[0], values[1]);
    for (std::size_t i = 2; i < 24; i += 2) {
        data.players_.emplace_back(values[i], values[i + 1]);
    }

    vorn::FormationDT formation;
    SampleDataSet set;
    {
        // Captures stderr only while addData runs, keeping whatever it prints out of the test
        // output.
        vorn_test::StreamCapture capture(std::cerr);
        ASSERT_EQ(set.addData(formation, data, false), SampleDataSet::NO_ERROR);
    }
    // addData keeps the unrounded value; rounding shows up only in the written text.
    ASSERT_EQ(set.dataCont().front().ball_.x, 12.345);

    const std::string text = SampleDataSetTestPeer::printOld(set);
    EXPECT_EQ(text, expected);

    SampleDataSet copy;
    // The text has no header, so it is read as the old format.
    const vorn_test::ReadOutcome result = read_text(copy, text);
    ASSERT_TRUE(result.ok) << result.report;
    expect_same_samples(copy, set);
}

// The written text is read back in the old format to the same samples (unnumbered), and
// writes the same text again.
TEST(SampleDataSetOld, ReadsBackToTheSameSamples)
{
    SampleDataSet set;
    ASSERT_TRUE(read_text(set, "Begin Samples 2 3\n" + sample_v2(0, 0, 0, -20, 0)
                                   + sample_v2(1, 20.5, -0.25, 0.125, 3.33)
                                   + sample_v2(2, -52.5, 34, -30.01, -10.99) + "End Samples\n")
                    .ok);

    const std::string text = SampleDataSetTestPeer::printOld(set);
    SampleDataSet copy;
    const vorn_test::ReadOutcome result = read_text(copy, text);
    ASSERT_TRUE(result.ok) << result.report;
    // An empty report means reading printed nothing, not even warnings.
    EXPECT_EQ(result.report, "");
    expect_same_samples(copy, set);
    EXPECT_TRUE(copy.constraints().empty());
    // Writing the copy reproduces the text, since its values are already rounded.
    EXPECT_EQ(SampleDataSetTestPeer::printOld(copy), text);
}

}  // namespace
