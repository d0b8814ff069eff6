/*
 * Exercises editing of a SampleDataSet against a Delaunay formation carrying default roles, which
 * supply the player pairs that mirroring swaps. sample() puts player n at (n + tag, n), so a
 * mirrored or replaced sample can be recognised from its players, and balls_x() reduces a set to
 * its ball x values so that order can be compared. Each test starts from the fixture's empty set
 * and captures cerr, both to keep informational lines out of the output and to check some of them.
 * The checks pin the editing limits: 128 samples, a 0.5 nearness limit, constraints that new
 * samples and edges may not cross, and index ranges; they also check that index_ and constraint
 * ends follow samples through insertion, removal and reordering.
 */
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/sample_data.h>

#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorn::FormationDT;
using vorn::Vector2D;
using vorn::formation::SampleData;
using vorn::formation::SampleDataSet;

// Player n at (n + tag, n) so that samples can be told apart by their players.
SampleData sample(const double bx, const double by, const double tag = 0.0)
{
    SampleData d;
    d.ball_.assign(bx, by);
    for (int n = 1; n <= 11; ++n) {
        // players_ is in player order, so index 0 holds player 1.
        d.players_.emplace_back(n + tag, n);
    }
    return d;
}

// Ball x of each sample in container order; the tests choose balls whose x values tell the samples
// apart.
std::vector<double> balls_x(const SampleDataSet& set)
{
    std::vector<double> xs;
    for (const SampleData& d : set.dataCont()) {
        xs.push_back(d.ball_.x);
    }
    return xs;
}

class SampleEditing : public testing::Test {
protected:
    // Default roles are needed because mirroring reads partner numbers from the formation.
    void SetUp() override { M_formation.createDefaultData(); }

    // Silences the informational lines of the editing operations.
    vorn_test::StreamCapture M_capture{ std::cerr };
    FormationDT M_formation;
    SampleDataSet M_set;
};

TEST_F(SampleEditing, AddDataLimits)
{
    for (int i = 0; i < 128; ++i) {
        // Balls on a 16 by 8 grid with 1 metre spacing, far enough apart for all 128 to be
        // accepted.
        ASSERT_EQ(M_set.addData(M_formation, sample(i % 16, i / 16), false), SampleDataSet::NO_ERROR);
    }
    EXPECT_EQ(M_set.addData(M_formation, sample(50, 30), false), SampleDataSet::TOO_MANY_DATA);
    EXPECT_EQ(M_set.insertData(M_formation, 0, sample(50, 30), false),
              SampleDataSet::TOO_MANY_DATA);
    EXPECT_EQ(M_set.dataCont().size(), 128u);
    // index_ counts from 0, so the 128th sample has index 127.
    EXPECT_EQ(M_set.dataCont().back().index_, 127);
}

TEST_F(SampleEditing, NearnessIsHalfAMetre)
{
    ASSERT_EQ(M_set.addData(M_formation, sample(0, 0), false), SampleDataSet::NO_ERROR);
    // 0.49 from the first ball is refused, while 0.5 below is accepted, so only a distance under
    // 0.5 counts as too near.
    EXPECT_EQ(M_set.addData(M_formation, sample(0.49, 0), false), SampleDataSet::TOO_NEAR_DATA);
    EXPECT_EQ(M_set.insertData(M_formation, 0, sample(0, -0.49), false),
              SampleDataSet::TOO_NEAR_DATA);
    EXPECT_EQ(M_set.addData(M_formation, sample(0.5, 0), false), SampleDataSet::NO_ERROR);
    // The first size-2 message is also the last "Added" line, so the refused calls printed no
    // "Added" line after it.
    EXPECT_EQ(M_capture.text().find("Added data. current data size = 2\n"), M_capture.text().rfind("Added"));
}

TEST_F(SampleEditing, NoSampleOnAConstraint)
{
    ASSERT_EQ(M_set.addData(M_formation, sample(0, 0), false), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addData(M_formation, sample(20, 0), false), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addConstraint(0, 1), SampleDataSet::NO_ERROR);
    // Ball (10, 0) lies on the constraint from (0, 0) to (20, 0), so both add and insert are
    // refused and the size stays 2.
    EXPECT_EQ(M_set.addData(M_formation, sample(10, 0), false),
              SampleDataSet::INTERSECTS_CONSTRAINT);
    EXPECT_EQ(M_set.insertData(M_formation, 1, sample(10, 0), false),
              SampleDataSet::INTERSECTS_CONSTRAINT);
    EXPECT_EQ(M_set.dataCont().size(), 2u);
}

TEST_F(SampleEditing, AddDataWithMirroring)
{
    EXPECT_EQ(M_set.addData(M_formation, sample(5, 0.3), true), SampleDataSet::NO_ERROR);
    // Ball y 0.3 gives no mirror; at y 3 below the mirror is appended after the original.
    EXPECT_EQ(M_set.dataCont().size(), 1u);

    SampleData d = sample(10, 3);
    EXPECT_EQ(M_set.addData(M_formation, d, true), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.dataCont().size(), 3u);

    // The mirror has ball y negated and players reflected: centre players 1 and 6 in place, while
    // each mirrored pair swaps slots, so player 2's slot holds player 3's reflected point and
    // player 3's slot holds player 2's.
    const SampleData& m = *M_set.data(2);
    EXPECT_EQ(m.ball_, Vector2D(10.0, -3.0));
    EXPECT_EQ(m.index_, 2);
    // Default roles: 1, 6, 11 centre; 3, 5, 8, 10 mirror 2, 4, 7, 9.
    EXPECT_EQ(m.players_[0], Vector2D(1.0, -1.0));
    EXPECT_EQ(m.players_[5], Vector2D(6.0, -6.0));
    EXPECT_EQ(m.players_[1], Vector2D(3.0, -3.0));
    EXPECT_EQ(m.players_[2], Vector2D(2.0, -2.0));
    EXPECT_EQ(m.players_[6], Vector2D(8.0, -8.0));
    EXPECT_EQ(m.players_[7], Vector2D(7.0, -7.0));
    EXPECT_EQ(m.players_[9], Vector2D(9.0, -9.0));
}

TEST_F(SampleEditing, ReverseYWithASideRoleThatNobodyMirrors)
{
    // Player 8 stops mirroring 7, leaving both as side players with no partner.
    M_formation.createNewRole(8, "Free", vorn::Formation::SIDE);
    std::vector<Vector2D> positions = sample(0, 0).players_;
    M_set.reverseY(M_formation, positions);
    EXPECT_EQ(positions[6], Vector2D(7.0, -7.0));  // 7 no longer mirrored: reflected in place
    EXPECT_EQ(positions[7], Vector2D(8.0, -8.0));

    // A short vector is mirrored as far as it reaches.
    std::vector<Vector2D> two = { Vector2D(1.0, 1.0), Vector2D(2.0, 2.0) };
    // Player 2's partner, player 3, lies outside the two-element vector, so slot 1 is reflected in
    // place rather than swapped.
    M_set.reverseY(M_formation, two);
    EXPECT_EQ(two[0], Vector2D(1.0, -1.0));
    EXPECT_EQ(two[1], Vector2D(2.0, -2.0));
}

TEST_F(SampleEditing, InsertData)
{
    ASSERT_EQ(M_set.addData(M_formation, sample(0, 0), false), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addData(M_formation, sample(10, 0), false), SampleDataSet::NO_ERROR);
    // With two samples, index 2 appends and index 3 is out of range.
    EXPECT_EQ(M_set.insertData(M_formation, 3, sample(20, 0), false),
              SampleDataSet::INSERT_RANGE_OVER);
    EXPECT_EQ(M_set.insertData(M_formation, 2, sample(20, 0), false), SampleDataSet::NO_ERROR);
    // Inserting with mirroring at 1 puts the original at 1 and its mirror (5, -4) at 2, shifting
    // the later samples to 3 and 4.
    EXPECT_EQ(M_set.insertData(M_formation, 1, sample(5, 4), true), SampleDataSet::NO_ERROR);
    EXPECT_EQ(balls_x(M_set), (std::vector<double>{ 0, 5, 5, 10, 20 }));
    EXPECT_EQ(M_set.data(2)->ball_, Vector2D(5.0, -4.0));
    EXPECT_EQ(M_set.data(4)->index_, 4);
    EXPECT_NE(M_capture.text().find("Inserted data at index=3. current data size = 3\n"),
              std::string::npos);
}

TEST_F(SampleEditing, ReplaceData)
{
    ASSERT_EQ(M_set.addData(M_formation, sample(0, 0), false), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addData(M_formation, sample(10, 0), false), SampleDataSet::NO_ERROR);
    EXPECT_EQ(M_set.replaceData(M_formation, 2, sample(30, 0), false),
              SampleDataSet::INVALID_INDEX);
    // 0.3 from sample 0 is too near, but a move of 0.2 from the sample's own old place is allowed,
    // so the replaced sample is left out of the check.
    EXPECT_EQ(M_set.replaceData(M_formation, 1, sample(0.3, 0), false),
              SampleDataSet::TOO_NEAR_DATA);
    // Moving a sample by less than the nearness limit from its own old place is allowed.
    EXPECT_EQ(M_set.replaceData(M_formation, 1, sample(10.2, 0, 100), false),
              SampleDataSet::NO_ERROR);
    EXPECT_EQ(M_set.data(1)->ball_, Vector2D(10.2, 0.0));
    // Tag 100 shows the players were replaced too: player 1 at 1 + 100 = 101.
    EXPECT_EQ(M_set.data(1)->players_[0], Vector2D(101.0, 1.0));
    EXPECT_EQ(M_set.data(1)->index_, 1);
    EXPECT_NE(M_capture.text().find("Replaced data at index=1\n"), std::string::npos);
}

TEST_F(SampleEditing, ReplaceDataKeepsConstraintsUncrossed)
{
    // 0 (0, 0) - 1 (20, 20) constrained; 2 (20, 0) - 3 (30, 0) constrained.
    for (const SampleData& d : { sample(0, 0), sample(20, 20), sample(20, 0), sample(30, 0) }) {
        ASSERT_EQ(M_set.addData(M_formation, d, false), SampleDataSet::NO_ERROR);
    }
    ASSERT_EQ(M_set.addConstraint(0, 1), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addConstraint(2, 3), SampleDataSet::NO_ERROR);
    // Sample 3 at (0, 20) would make constraint 2-3 run from (20, 0) to (0, 20), crossing 0-1 from
    // (0, 0) to (20, 20).
    EXPECT_EQ(M_set.replaceData(M_formation, 3, sample(0, 20, 7), false),
              SampleDataSet::INTERSECTS_CONSTRAINT);
    EXPECT_EQ(M_set.data(3)->ball_, Vector2D(30.0, 0.0));
    // The refusal leaves both the ball and the untagged players of sample 3.
    EXPECT_EQ(M_set.data(3)->players_[0], Vector2D(1.0, 1.0));
}

TEST_F(SampleEditing, ReplaceDataWithMirroringReplacesTheMirror)
{
    ASSERT_EQ(M_set.addData(M_formation, sample(10, 5), true), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.dataCont().size(), 2u);

    SampleData moved = sample(12, 6, 50);
    moved.index_ = 0;
    EXPECT_EQ(M_set.replaceData(M_formation, 0, moved, true), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.dataCont().size(), 2u);
    EXPECT_EQ(M_set.data(1)->ball_, Vector2D(12.0, -6.0));
    // Player 3's slot in the new mirror holds player 2's tagged point (52, 2) reflected to (52,
    // -2).
    EXPECT_EQ(M_set.data(1)->players_[2], Vector2D(52.0, -2.0));
    EXPECT_NE(M_capture.text().find("Replaced symmetry data at index=2\n"), std::string::npos);

    // Without a sample at the old mirror place the mirror is added.
    EXPECT_EQ(M_set.replaceSymmetryData(M_formation, sample(30, 10), sample(31, -10)),
              SampleDataSet::NO_ERROR);
    EXPECT_EQ(M_set.dataCont().size(), 3u);
    // A new mirror with ball y 0.2 is refused with ILLEGAL_SYMMETRY_DATA.
    EXPECT_EQ(M_set.replaceSymmetryData(M_formation, sample(30, 10), sample(40, 0.2)),
              SampleDataSet::ILLEGAL_SYMMETRY_DATA);
}

TEST_F(SampleEditing, RemoveDataRemovesItsConstraints)
{
    for (const SampleData& d : { sample(0, 0), sample(20, 0), sample(20, 20), sample(0, 20) }) {
        ASSERT_EQ(M_set.addData(M_formation, d, false), SampleDataSet::NO_ERROR);
    }
    ASSERT_EQ(M_set.addConstraint(0, 1), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addConstraint(1, 2), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addConstraint(2, 3), SampleDataSet::NO_ERROR);

    EXPECT_EQ(M_set.removeData(4), SampleDataSet::INVALID_INDEX);
    // Removing sample 1 drops constraints 0-1 and 1-2; the remaining 2-3 is renumbered to 1-2.
    EXPECT_EQ(M_set.removeData(1), SampleDataSet::NO_ERROR);
    EXPECT_EQ(balls_x(M_set), (std::vector<double>{ 0, 20, 0 }));
    ASSERT_EQ(M_set.constraints().size(), 1u);
    EXPECT_EQ(M_set.constraints()[0].first->index_, 1);
    EXPECT_EQ(M_set.constraints()[0].second->index_, 2);
}

TEST_F(SampleEditing, ChangeDataIndexMovesBeforeTheTarget)
{
    struct Case {
        std::size_t from;
        std::size_t to;
        SampleDataSet::ErrorType result;
        std::vector<double> order;
    };
    // A sample moves to just before the target position: 0 to 2 gives 1, 0, 2, 3, while 0 to 1
    // changes nothing. A target equal to the size moves it to the end; from equal to target, from
    // at or past the size, and a target past the size are refused.
    const Case cases[] = {
        { 0, 2, SampleDataSet::NO_ERROR, { 1, 0, 2, 3 } },
        { 0, 1, SampleDataSet::NO_ERROR, { 0, 1, 2, 3 } },
        { 3, 0, SampleDataSet::NO_ERROR, { 3, 0, 1, 2 } },
        { 1, 4, SampleDataSet::NO_ERROR, { 0, 2, 3, 1 } },
        { 2, 2, SampleDataSet::INVALID_INDEX, { 0, 1, 2, 3 } },
        { 4, 0, SampleDataSet::INVALID_INDEX, { 0, 1, 2, 3 } },
        { 0, 5, SampleDataSet::INVALID_INDEX, { 0, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SampleDataSet set;
        for (int i = 0; i < 4; ++i) {
            // Balls (i, 10 i squared) are distinct and spread far beyond the nearness limit.
            ASSERT_EQ(set.addData(M_formation, sample(i, 10 * i * i), false),
                      SampleDataSet::NO_ERROR);
        }
        // Constraint ends refer to samples themselves, so they follow the samples through a move.
        ASSERT_EQ(set.addConstraint(0, 3), SampleDataSet::NO_ERROR);
        EXPECT_EQ(set.changeDataIndex(c.from, c.to), c.result);
        EXPECT_EQ(balls_x(set), c.order);
        // The constraint still joins the same samples, now under their new numbers.
        EXPECT_EQ(set.constraints()[0].first->ball_, Vector2D(0.0, 0.0));
        EXPECT_EQ(set.constraints()[0].second->ball_, Vector2D(3.0, 90.0));
        int i = 0;
        for (const SampleData& d : set.dataCont()) {
            EXPECT_EQ(d.index_, i++);
        }
    }
}

TEST_F(SampleEditing, ConstraintRemovalAndReplacement)
{
    for (const SampleData& d : { sample(0, 0), sample(20, 0), sample(20, 20), sample(0, 20) }) {
        ASSERT_EQ(M_set.addData(M_formation, d, false), SampleDataSet::NO_ERROR);
    }
    // Corners of a 20 metre square: edges 0-1, the diagonal 0-2, and 2-3.
    ASSERT_EQ(M_set.addConstraint(0, 1), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addConstraint(0, 2), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addConstraint(2, 3), SampleDataSet::NO_ERROR);

    // 1-3 would cross 0-2: the old constraint stays at its index.
    EXPECT_EQ(M_set.replaceConstraint(0, 1, 3), SampleDataSet::INTERSECTS_CONSTRAINT);
    EXPECT_NE(M_capture.text().find(" replaceConstraint() could not replace the constraint. "
                                    "index=0"),
              std::string::npos);
    ASSERT_EQ(M_set.constraints().size(), 3u);
    EXPECT_EQ(M_set.constraints()[0].first, M_set.data(0));
    EXPECT_EQ(M_set.constraints()[0].second, M_set.data(1));

    // Edge 1-2 crosses nothing, and the replacement keeps index 0 and the given end order.
    EXPECT_EQ(M_set.replaceConstraint(0, 1, 2), SampleDataSet::NO_ERROR);
    EXPECT_EQ(M_set.constraints()[0].first, M_set.data(1));
    EXPECT_EQ(M_set.constraints()[0].second, M_set.data(2));
    EXPECT_EQ(M_set.constraints().size(), 3u);
    EXPECT_EQ(M_set.replaceConstraint(3, 1, 2), SampleDataSet::INVALID_INDEX);
    EXPECT_NE(M_capture.text().find(" replaceConstraint() range over. size=3 index=3"),
              std::string::npos);

    // The pair is matched in either order, so (3, 2) finds the stored 2-3.
    EXPECT_EQ(M_set.removeConstraint(3, 2), SampleDataSet::NO_ERROR);  // stored as 2-3
    EXPECT_EQ(M_set.removeConstraint(3, 2), SampleDataSet::INVALID_INDEX);
    EXPECT_NE(M_capture.text().find(" removeConstraint() no constraint (3,2)"), std::string::npos);
    EXPECT_EQ(M_set.removeConstraint(0, 4), SampleDataSet::INVALID_INDEX);
    EXPECT_NE(M_capture.text().find(" removeConstraint() range over. data_size=4 first=0 second=4"),
              std::string::npos);
    EXPECT_EQ(M_set.removeConstraint(2), SampleDataSet::INVALID_INDEX);
    EXPECT_NE(M_capture.text().find(" removeConstraint() range over. size=2 index=2"),
              std::string::npos);
    // Only 1-2 at index 0 and 0-2 remain, so removing index 0 leaves 0-2.
    EXPECT_EQ(M_set.removeConstraint(0), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.constraints().size(), 1u);
    EXPECT_EQ(M_set.constraints()[0].first, M_set.data(0));
    EXPECT_EQ(M_set.constraints()[0].second, M_set.data(2));
}

TEST_F(SampleEditing, NearestDataIsTheFirstWithinTheThreshold)
{
    ASSERT_EQ(M_set.addData(M_formation, sample(8, 0), false), SampleDataSet::NO_ERROR);
    ASSERT_EQ(M_set.addData(M_formation, sample(1, 0), false), SampleDataSet::NO_ERROR);
    // The first sample within the threshold in container order wins: sample 0 at distance 8 is
    // returned though sample 1 at distance 1 is nearer.
    const auto found = M_set.nearestData(Vector2D(0.0, 0.0), 10.0);
    EXPECT_EQ(found.first, 0);
    EXPECT_EQ(found.second, M_set.data(0));
    const auto close = M_set.nearestData(Vector2D(0.0, 0.0), 2.0);
    EXPECT_EQ(close.first, 1);
    // Sample 1 at distance exactly 1 is not found, so a match needs a distance below the
    // threshold; no match gives -1 and a null pointer.
    const auto none = M_set.nearestData(Vector2D(0.0, 0.0), 1.0);
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.second, nullptr);
}

}  // namespace
