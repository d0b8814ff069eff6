/*
 * Exercises reading, writing, opening, saving and constraint checks of SampleDataSet in the block
 * format. A block has a 'Begin Samples 2 n' header, then for each sample a '----- i -----' segment
 * line, a Ball line and eleven numbered player lines, then 'End Samples' and an optional
 * constraint block. Texts are built from block, square and the sample helpers and read through
 * read_text, whose outcome carries the success flag and the captured reports. Malformed input is
 * judged by the report text it leaves, and written text is read back to show it reproduces itself.
 */
#include <vorn/formation/sample_data.h>

#include "support/formation_texts.h"
#include "support/stream_capture.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::Vector2D;
using vorn::formation::SampleData;
using vorn::formation::SampleDataSet;
using vorn_test::read_text;
using vorn_test::sample_line;
using vorn_test::sample_v2;

// Wraps sample text in a version-2 header announcing n samples. The tail follows the end tag, for
// example a constraint block or a line left for the caller.
std::string block(const int n, const std::string& samples, const std::string& tail = "")
{
    return "Begin Samples 2 " + std::to_string(n) + "\n" + samples + "End Samples\n" + tail;
}

// Four samples at the corners of a 20 x 20 square around (10, 10).
std::string square()
{
    // The last two arguments of sample_v2 shift the players, so sample i has player 11 at (i + 11,
    // -11), as checked further down.
    return sample_v2(0, 0, 0, 0, 0) + sample_v2(1, 20, 0, 1, 0) + sample_v2(2, 20, 20, 2, 0)
           + sample_v2(3, 0, 20, 3, 0);
}

// One reading case: label names it in the failure trace, and ok and samples are the expected
// outcome.
struct TextCase {
    const char* label;
    std::string text;
    bool ok;
    std::size_t samples;  // after reading
    std::string report;   // expected within the reports; empty: no "ERROR" at all
};

TEST(SampleDataSet, ReadsValidAndRefusesMalformedBlocks)
{
    const std::string one = sample_v2(0, 1, 2, 0, 0);
    const std::string first_player = "1 1 -1\n";
    // Comments and blank lines are accepted only before the header; inside a block a comment line
    // is taken as data and fails. A constraint naming one sample twice is reported and skipped
    // without failing the read, while every other malformed constraint block fails it. Old-format
    // errors number their sample lines from 1, so the empty second line gives data=2. Dropping the
    // last value of an old-format line leaves player 11 without its y, reported as unum=11.
    const std::vector<TextCase> cases = {
        { "empty block", block(0, ""), true, 0, "" },
        { "comments before the header", "# samples\n\n// here\n" + block(1, one), true, 1, "" },
        { "stream at its end", "", true, 0, "" },
        { "only comments", "# nothing\n", true, 0, "" },
        { "old format", sample_line(1, 2, 0, 0) + sample_line(3, 4, 0, 0), true, 2, "" },
        { "old format after a version-1 header",
          "Begin Samples 1 1\n" + sample_line(1, 2, 0, 0), false, 0,
          " *** ERROR *** Illegal player data. data=1 unum=1" },
        { "duplicate ball positions are kept",
          block(2, sample_v2(0, 5, 5, 0, 0) + sample_v2(1, 5, 5, 1, 1)), true, 2, "" },
        { "zero constraints", block(1, one, "Begin Constraints 0\nEnd Constraints\n"), true, 1,
          "" },
        { "constraints", block(4, square(), "Begin Constraints 2\n0 1\n1 2\nEnd Constraints\n"),
          true, 4, "" },
        { "constraint naming one sample twice is skipped",
          block(4, square(), "Begin Constraints 2\n1 1\n0 1\nEnd Constraints\n"), true, 4,
          " addConstraint() duplicated index first=1 second=1" },

        { "header without numbers", "Begin Samples two\n", false, 0,
          " Illegal header [Begin Samples two]" },
        { "negative size", "Begin Samples 2 -1\nEnd Samples\n", false, 0,
          "Formationdata::readV2() illegal data size =-1" },
        { "segment numbered 1 for sample 0", block(1, sample_v2(1, 1, 2, 0, 0)), false, 0,
          " *** ERROR *** Illegal data segment.  data=0[----- 1 -----]" },
        { "ball line missing at the end", "Begin Samples 2 1\n----- 0 -----\n", false, 0,
          " *** ERROR *** failed to read ball data. data=0" },
        { "ball line malformed", block(1, "----- 0 -----\nBall 1\n"), false, 0,
          " *** ERROR *** Illegal ball data. data=0 [Ball 1]" },
        { "comment between ball and players",
          block(1, "----- 0 -----\nBall 1 2\n# players\n" + first_player), false, 0,
          " *** ERROR *** Illegal player data. data=0 unum=1 [# players]" },
        { "player lines end early", "Begin Samples 2 1\n----- 0 -----\nBall 1 2\n" + first_player,
          false, 0, " *** ERROR *** failed to read player data. data=0 unum=2" },
        { "player number out of order",
          block(1, "----- 0 -----\nBall 1 2\n2 0 0\n"), false, 0,
          " *** ERROR *** Illegal player data. data=0 unum=1 [2 0 0]" },
        { "no end of samples", "Begin Samples 2 1\n" + one, false, 0,
          " *** ERROR *** readV2(). No end tag add 'End Samples' at the end of data." },
        { "comment before the end of samples", "Begin Samples 2 1\n" + one + "#\nEnd Samples\n",
          false, 0, "No end tag" },
        { "constraint size missing", block(1, one, "Begin Constraints\n"), false, 0,
          " *** ERROR *** readConstraints(). Could not parse the size of constraints. "
          "[Begin Constraints]" },
        { "constraint lines end early", block(4, square(), "Begin Constraints 2\n0 1\n"), false,
          0, " readConstraints() Could not read a new line" },
        { "constraint line malformed", block(4, square(), "Begin Constraints 1\n0 x\n"), false, 0,
          " readConstraints() Illegal format. [0 x]" },
        { "no end of constraints", block(4, square(), "Begin Constraints 1\n0 1\n"), false, 0,
          " readConstraints(). No end tag add 'End Constraints' at the end of constraints." },
        { "old-format line of 23 numbers",
          sample_line(1, 2, 0, 0).substr(0, sample_line(1, 2, 0, 0).rfind(' ')) + "\n", false, 0,
          " *** ERROR *** Illegal player data. data=1 unum=11" },
        { "old-format empty line", sample_line(1, 2, 0, 0) + "\n" + sample_line(3, 4, 0, 0), false,
          0, " *** ERROR *** Illegal player data. data=2 unum=1" },
    };

    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        SampleDataSet set;
        const vorn_test::ReadOutcome result = read_text(set, c.text);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(set.dataCont().size(), c.samples);
        // A failed read leaves no constraints behind.
        if (!c.ok) {
            EXPECT_TRUE(set.constraints().empty());
        }
        // With no expected report, warnings may still appear, but nothing marked ERROR.
        if (c.report.empty()) {
            EXPECT_EQ(result.report.find("ERROR"), std::string::npos) << result.report;
        } else {
            EXPECT_NE(result.report.find(c.report), std::string::npos) << result.report;
        }
    }
}

TEST(SampleDataSet, ReadNumbersTheSamplesAndKeepsTheirValues)
{
    SampleDataSet set;
    ASSERT_TRUE(read_text(set, block(4, square(), "Begin Constraints 1\n3 1\nEnd Constraints\n")).ok);
    int i = 0;
    for (const SampleData& d : set.dataCont()) {
        // Block-format samples are numbered from 0 in reading order.
        EXPECT_EQ(d.index_, i);
        ASSERT_EQ(d.players_.size(), 11u);
        // getPosition takes the 1-based player number, so 11 is the last element of players_.
        EXPECT_EQ(d.getPosition(11), Vector2D(i + 11.0, -11.0));
        ++i;
    }
    EXPECT_EQ(set.data(2)->ball_, Vector2D(20.0, 20.0));
    // data returns nullptr past the last index.
    EXPECT_EQ(set.data(4), nullptr);
    ASSERT_EQ(set.constraints().size(), 1u);
    // Each constraint holds pointers to its two samples in the order written, here 3 then 1.
    EXPECT_EQ(set.constraints()[0].first, set.data(3));
    EXPECT_EQ(set.constraints()[0].second, set.data(1));

    SampleDataSet old;
    ASSERT_TRUE(read_text(old, sample_line(1, 2, 0, 0)).ok);
    // Old-format samples stay unnumbered.
    EXPECT_EQ(old.dataCont().front().index_, -1);
    EXPECT_EQ(old.dataCont().front().getPosition(2), Vector2D(2.0, -2.0));
}

TEST(SampleDataSet, ReadingAgainRemovesTheOldSamples)
{
    SampleDataSet set;
    ASSERT_TRUE(read_text(set, block(4, square())).ok);
    // A failed read clears the samples read before instead of keeping them.
    EXPECT_FALSE(read_text(set, "Begin Samples 2 1\n").ok);
    EXPECT_TRUE(set.dataCont().empty());
}

TEST(SampleDataSet, LineAfterTheSamplesStaysOnTheStream)
{
    // Reading stops right after End Samples and leaves the next line for the caller, whether or
    // not that line ends with a newline.
    for (const std::string& tail : { std::string("End\n"), std::string("End") }) {
        SampleDataSet set;
        std::istringstream is(block(1, sample_v2(0, 1, 2, 0, 0), tail));
        ASSERT_TRUE(set.read(is));
        std::string next;
        ASSERT_TRUE(std::getline(is, next));
        EXPECT_EQ(next, "End");
    }
}

TEST(SampleDataSet, CoordinatesAreRoundedToHundredthsHalfToEven)
{
    EXPECT_EQ(SampleData::round(12.346), 12.35);
    EXPECT_EQ(SampleData::round(12.345), 12.34);
    // -0.0 compares equal to 0.0, so only the value is checked here, not the sign.
    EXPECT_EQ(SampleData::round(-0.004), -0.0);

    SampleDataSet set;
    // The printed block must show 12.346 and 12.345 as 12.35 and 12.34, and 0.001 as 0.
    ASSERT_TRUE(read_text(set, block(1, "----- 0 -----\nBall 12.346 12.345\n"
                                        "1 12.346 12.345\n2 0 0\n3 0 0\n4 0 0\n5 0 0\n6 0 0\n"
                                        "7 0 0\n8 0 0\n9 0 0\n10 0 0\n11 0.001 -7.777\n"))
                    .ok);
    std::ostringstream os;
    set.print(os);
    EXPECT_NE(os.str().find("Ball 12.35 12.34\n1 12.35 12.34\n"), std::string::npos) << os.str();
    EXPECT_NE(os.str().find("\n11 0 -7.78\n"), std::string::npos) << os.str();
}

TEST(SampleDataSet, PrintWritesTheBlockAndReadsBack)
{
    SampleDataSet set;
    ASSERT_TRUE(read_text(set, block(4, square(), "Begin Constraints 2\n0 1\n3 2\nEnd Constraints\n")).ok);

    std::ostringstream os;
    set.print(os);
    const std::string text = os.str();
    // rfind starting at position 0 returns 0 only when the text begins with this prefix.
    EXPECT_EQ(text.rfind("Begin Samples 2 4\n----- 0 -----\nBall 0 0\n1 1 -1\n2 2 -2\n", 0), 0u)
        << text;
    // Sample 3's player 11 sits at (14, -11), the last line before the end tag. Constraints are
    // written in the order given, so 3 2 is not reordered.
    EXPECT_NE(text.find("\n11 14 -11\nEnd Samples\nBegin Constraints 2\n0 1\n3 2\n"
                        "End Constraints\n"),
              std::string::npos)
        << text;

    SampleDataSet copy;
    ASSERT_TRUE(read_text(copy, text).ok);
    std::ostringstream again;
    copy.print(again);
    // Printing what was read back gives the same text.
    EXPECT_EQ(again.str(), text);
}

TEST(SampleDataSet, OpenAndSave)
{
    SampleDataSet set;
    ASSERT_TRUE(read_text(set, block(4, square())).ok);

    vorn_test::TempFile file;
    ASSERT_FALSE(file.path().empty());
    // save writes the print format, so opening the file must give the same print.
    ASSERT_TRUE(set.save(file.path()));

    SampleDataSet loaded;
    ASSERT_TRUE(loaded.open(file.path()));
    EXPECT_EQ(loaded.dataCont().size(), 4u);
    std::ostringstream a, b;
    set.print(a);
    loaded.print(b);
    EXPECT_EQ(a.str(), b.str());

    vorn_test::StreamCapture capture(std::cerr);
    // A file that cannot be opened leaves the loaded samples as they were.
    EXPECT_FALSE(loaded.open(file.path() + "-missing"));
    EXPECT_NE(capture.text().find("Failed to open the training data file [" + file.path()
                                  + "-missing]"),
              std::string::npos);
    EXPECT_EQ(loaded.dataCont().size(), 4u);

    EXPECT_FALSE(set.save("/nonexistent-folder/samples.dat"));
    EXPECT_NE(capture.text().find(" *** ERROR *** failed to open the data file "
                                  "[/nonexistent-folder/samples.dat]"),
              std::string::npos);

    // A file that opens but fails to read clears the samples, unlike a missing file.
    vorn_test::TempFile broken("Begin Samples 2 1\n");
    EXPECT_FALSE(loaded.open(broken.path()));
    EXPECT_NE(capture.text().find("Failed to read the training data file [" + broken.path() + "]"),
              std::string::npos);
    EXPECT_TRUE(loaded.dataCont().empty());
}

TEST(SampleDataSet, AddConstraintChecks)
{
    // Samples: 0 (0, 0), 1 (20, 0), 2 (20, 20), 3 (0, 20), 4 (10, 0) on the segment 0-1.
    SampleDataSet set;
    ASSERT_TRUE(read_text(set, block(5, square() + sample_v2(4, 10, 0, 4, 0))).ok);

    vorn_test::StreamCapture capture(std::cerr);
    // The diagonal 0-2 crosses no constraint and passes no other sample.
    EXPECT_EQ(set.addConstraint(0, 2), SampleDataSet::NO_ERROR);
    EXPECT_EQ(set.addConstraint(2, 2), SampleDataSet::DUPLICATED_INDEX);
    EXPECT_NE(capture.text().find(" addConstraint() duplicated index first=2 second=2"),
              std::string::npos);
    // Index 5 is out of range with five samples numbered 0 to 4.
    EXPECT_EQ(set.addConstraint(0, 5), SampleDataSet::INVALID_INDEX);
    EXPECT_NE(capture.text().find(" addConstraint() range over. data_size=5 first=0 second=5"),
              std::string::npos);
    // The same pair in reverse order counts as already registered.
    EXPECT_EQ(set.addConstraint(2, 0), SampleDataSet::DUPLICATED_CONSTRAINT);
    EXPECT_NE(capture.text().find(" addConstraint() the constraint is already registered.  "
                                  "first=2 second=0"),
              std::string::npos);
    // The other diagonal crosses 0-2 at (10, 10).
    EXPECT_EQ(set.addConstraint(1, 3), SampleDataSet::INTERSECTS_CONSTRAINT);
    EXPECT_NE(capture.text().find(" input:(20, 0)-(0, 20) intersected:(0, 0)-(20, 20)"),
              std::string::npos)
        << capture.text();
    // Segment 0-1 runs through sample 4 at (10, 0), which the report gives as a zero-length
    // segment at that point.
    EXPECT_EQ(set.addConstraint(0, 1), SampleDataSet::INTERSECTS_CONSTRAINT);
    EXPECT_NE(capture.text().find("intersects with existing sample.  input:(0, 0)-(20, 0) "
                                  "intersected:(10, 0)-(10, 0)"),
              std::string::npos)
        << capture.text();
    // Meeting at an end point is no crossing.
    EXPECT_EQ(set.addConstraint(2, 3), SampleDataSet::NO_ERROR);
    // Only 0-2 and 2-3 were added.
    EXPECT_EQ(set.constraints().size(), 2u);

    // (5, 5) lies on the registered diagonal from (0, 0) to (20, 20); (5, 6) lies on neither
    // constraint.
    EXPECT_TRUE(set.existIntersectedConstraint(Vector2D(5.0, 5.0)));
    EXPECT_FALSE(set.existIntersectedConstraint(Vector2D(5.0, 6.0)));
    // The two registered constraints only share sample 2, so neither crosses the other.
    EXPECT_FALSE(set.existIntersectedConstraints());
}

}  // namespace
