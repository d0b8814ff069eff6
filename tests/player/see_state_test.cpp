/*
 * Exercises SeeState, which tracks the view width and quality, the timing of the last see within
 * the cycle, the cycles till the next see and the synch type. Sees arrive through updateBySee,
 * sense_body reports through updateBySenseBody and width changes through setViewMode, while the
 * tests force a timing with setLastSeeTiming. Results depend on the order of these calls within
 * one game time. The static S_synch_see_mode flag switches between synchronous behaviour and the
 * timing table, so the fixture saves and clears it around each case. What SeeState writes to
 * std::cerr is captured and compared word for word.
 */
#include <vorn/player/see_state.h>

#include <vorn/common/game_time.h>
#include <vorn/player/view_mode.h>

#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

using vorn::GameTime;
using vorn::SeeState;
using vorn::ViewQuality;
using vorn::ViewWidth;
using vorn_test::StreamCapture;

namespace {

// ViewWidth and ViewQuality objects built once from the enumerators, so the tables and the
// comparisons with viewWidth() and viewQuality() all use the same types.
const ViewWidth NARROW(ViewWidth::NARROW);
const ViewWidth NORMAL(ViewWidth::NORMAL);
const ViewWidth WIDE(ViewWidth::WIDE);
const ViewWidth ILLEGAL_WIDTH(ViewWidth::ILLEGAL);
const ViewQuality HIGH(ViewQuality::HIGH);
const ViewQuality LOW(ViewQuality::LOW);

// The synchronous-see flag is process-wide: every case starts with it off and puts back
// what it found.
class SeeStateTest : public ::testing::Test {
protected:
    // Runs before the test body, so any SeeState created in a test starts with the flag off unless
    // the test sets it.
    void SetUp() override
    {
        M_saved_flag = SeeState::S_synch_see_mode;
        SeeState::S_synch_see_mode = false;
    }

    // Restores the saved value even when a test leaves the flag on.
    void TearDown() override { SeeState::S_synch_see_mode = M_saved_flag; }

    // Leaves the state at t1 (sense_body received, no see yet) with the given cycles till
    // the next see (0 to 2), the given timing and the synch type SYNCH_NO: a see at t0
    // without synchronisation lets setViewMode store the cycles plus one (1, 2 or 3 for
    // narrow, normal and wide), and the sense_body of t1 takes one away.
    static void prepare(SeeState& state, const GameTime& t0, const GameTime& t1,
                        const int cycles, const SeeState::Timing timing)
    {
        // Indexed by the wanted cycles: 0 picks NARROW, 1 NORMAL and 2 WIDE. For example, cycles 2
        // stores 3 for WIDE, and the sense_body at t1 brings that down to 2.
        const ViewWidth widths[] = { NARROW, NORMAL, WIDE };
        // The see at t0 must come first, because setViewMode is ignored when there is no see in
        // the current cycle.
        state.updateBySee(t0, NORMAL, HIGH);
        state.setViewMode(widths[cycles], HIGH);
        // Reporting the same width that was just set keeps the sense_body from logging a mismatch.
        state.updateBySenseBody(t1, widths[cycles], HIGH);
        // The timing is forced last, after setViewMode has already set the cycles and the synch
        // type.
        state.setLastSeeTiming(timing);
        // These fatal assertions end only prepare, not the calling test, so the test body still
        // runs after a failed setup.
        ASSERT_EQ(state.cyclesTillNextSee(), cycles);
        ASSERT_EQ(state.synchType(), SeeState::SYNCH_NO);
    }

private:
    bool M_saved_flag = false;
};

TEST_F(SeeStateTest, FreshState)
{
    // A default state has seen nothing yet: cycles 100, normal width, high quality and no timing.
    const SeeState state;
    EXPECT_FALSE(state.isSynch());
    EXPECT_EQ(state.cyclesTillNextSee(), 100);
    EXPECT_EQ(state.lastTiming(), SeeState::TIME_NOSYNCH);
    EXPECT_EQ(state.synchType(), SeeState::SYNCH_NO);
    EXPECT_EQ(state.viewWidth(), NORMAL);
    EXPECT_EQ(state.viewQuality(), HIGH);
    EXPECT_FALSE(state.isSynchedSeeCountNormalMode());
    EXPECT_FALSE(state.isSynchedSeeCountSynchMode());
    // With no see stored, no width change is allowed at any time.
    for (const GameTime& now : { GameTime(0, 0), GameTime(1, 0) }) {
        for (const ViewWidth& w : { NARROW, NORMAL, WIDE }) {
            EXPECT_FALSE(state.canChangeViewTo(w, now));
        }
    }
}

TEST_F(SeeStateTest, FlagAccessorsShareTheClassMember)
{
    EXPECT_FALSE(SeeState::synch_see_mode());
    // setSynchSeeMode and S_synch_see_mode share one static, so a SeeState built afterwards is
    // synchronous; TearDown puts the flag back.
    SeeState::setSynchSeeMode();
    EXPECT_TRUE(SeeState::S_synch_see_mode);
    EXPECT_TRUE(SeeState::synch_see_mode());
    EXPECT_TRUE(SeeState().isSynch());
}

// One see of a new time, with a sense_body of that time received before it.
TEST_F(SeeStateTest, SeeOfANewTimeFollowsTheTimingTable)
{
    struct Case {
        bool flag;
        SeeState::Timing timing;  // before the see
        int cycles;               // till the next see, before the see
        ViewWidth width;
        ViewQuality quality;
        SeeState::Timing next_timing;
        int next_cycles;
        SeeState::SynchType next_synch;
        const char* err;  // the error stream's text, "" when none
    };
    // Reading the rows: a due see with cycles 2 and NORMAL after TIME_0_00 moves to TIME_50_0 and
    // sets cycles 1 and SYNCH_EVERY. With cycles 0 the timing still moves, but the cycles stay 0
    // and the synch type stays SYNCH_NO. A width the current timing forbids drops to TIME_NOSYNCH
    // with cycles 0 and logs two lines.
    const Case cases[] = {
        // synchronised timings step through the table; a due see (cycles > 0) also sets
        // the cycles and the rhythm of the width
        { false, SeeState::TIME_0_00, 2, NORMAL, HIGH, SeeState::TIME_50_0, 1,
          SeeState::SYNCH_EVERY, "" },
        { false, SeeState::TIME_0_00, 0, NORMAL, HIGH, SeeState::TIME_50_0, 0,
          SeeState::SYNCH_NO, "" },
        { false, SeeState::TIME_0_00, 1, WIDE, HIGH, SeeState::TIME_0_00, 3,
          SeeState::SYNCH_WIDE, "" },
        { false, SeeState::TIME_0_00, 1, NARROW, HIGH, SeeState::TIME_NOSYNCH, 0,
          SeeState::SYNCH_NO,
          "[7, 0] SeeState. TIME_0_00. Narrow is illegal.\n"
          "[7, 0] Invalid view width. no synchronization... \n" },
        { false, SeeState::TIME_22_5, 1, NARROW, HIGH, SeeState::TIME_0_00, 1,
          SeeState::SYNCH_EVERY, "" },
        { false, SeeState::TIME_22_5, 2, NORMAL, HIGH, SeeState::TIME_NOSYNCH, 0,
          SeeState::SYNCH_NO,
          "SeeState. TIME_22_5. Normal is illegal.\n"
          "[7, 0] Invalid view width. no synchronization... \n" },
        { false, SeeState::TIME_22_5, 1, WIDE, HIGH, SeeState::TIME_22_5, 3,
          SeeState::SYNCH_WIDE, "" },
        { false, SeeState::TIME_50_0, 1, NARROW, HIGH, SeeState::TIME_22_5, 1,
          SeeState::SYNCH_EVERY, "" },
        { false, SeeState::TIME_50_0, 1, NORMAL, HIGH, SeeState::TIME_0_00, 2,
          SeeState::SYNCH_NORMAL, "" },
        { false, SeeState::TIME_50_0, 2, WIDE, HIGH, SeeState::TIME_50_0, 3,
          SeeState::SYNCH_WIDE, "" },
        { false, SeeState::TIME_50_0, 0, WIDE, HIGH, SeeState::TIME_50_0, 0,
          SeeState::SYNCH_NO, "" },
        { false, SeeState::TIME_50_0, 1, ILLEGAL_WIDTH, HIGH, SeeState::TIME_NOSYNCH, 0,
          SeeState::SYNCH_NO, "[7, 0] Invalid view width. no synchronization... \n" },
        // without a synchronised timing nothing moves
        { false, SeeState::TIME_NOSYNCH, 2, NORMAL, HIGH, SeeState::TIME_NOSYNCH, 2,
          SeeState::SYNCH_NO, "" },
        { false, SeeState::TIME_12_5, 2, NORMAL, HIGH, SeeState::TIME_12_5, 2,
          SeeState::SYNCH_NO, "" },
        // low quality always loses the timing
        { false, SeeState::TIME_50_0, 1, NORMAL, LOW, SeeState::TIME_NOSYNCH, 1,
          SeeState::SYNCH_NO, "" },
        { true, SeeState::TIME_NOSYNCH, 1, NORMAL, LOW, SeeState::TIME_NOSYNCH, 1,
          SeeState::SYNCH_NO, "" },
        // with the flag every see is synchronous
        { true, SeeState::TIME_NOSYNCH, 2, NARROW, HIGH, SeeState::TIME_SYNC, 1,
          SeeState::SYNCH_NARROW, "" },
        { true, SeeState::TIME_NOSYNCH, 1, NORMAL, HIGH, SeeState::TIME_SYNC, 2,
          SeeState::SYNCH_NORMAL, "" },
        { true, SeeState::TIME_0_00, 1, WIDE, HIGH, SeeState::TIME_SYNC, 3,
          SeeState::SYNCH_WIDE, "" },
    };
    // Error lines carry the time of the see under test, hence the [7, 0] prefix.
    const GameTime t0(6, 0);
    const GameTime t1(7, 0);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i++));
        // prepare runs without the flag, so its setViewMode takes the non-synchronous path, which
        // it asserts as SYNCH_NO.
        SeeState::S_synch_see_mode = false;
        SeeState state;
        prepare(state, t0, t1, c.cycles, c.timing);
        // The flag is switched on only now, for the see under test; rows with the flag set expect
        // TIME_SYNC and cycles 1, 2 or 3 according to the width.
        SeeState::S_synch_see_mode = c.flag;

        // Captures only what this single updateBySee writes.
        StreamCapture err(std::cerr);
        state.updateBySee(t1, c.width, c.quality);
        EXPECT_EQ(state.lastTiming(), c.next_timing);
        EXPECT_EQ(state.cyclesTillNextSee(), c.next_cycles);
        EXPECT_EQ(state.synchType(), c.next_synch);
        EXPECT_EQ(err.text(), c.err);
    }
}

TEST_F(SeeStateTest, SeeOfANewTimeWithoutSenseBodyOpensTheCycle)
{
    SeeState state;
    prepare(state, GameTime(6, 0), GameTime(7, 0), 2, SeeState::TIME_0_00);
    // no sense_body of (8, 0): the see itself counts the cycle down from 2 to 1, then the
    // due see stores the rhythm of the normal width after TIME_0_00
    state.updateBySee(GameTime(8, 0), NORMAL, HIGH);
    EXPECT_EQ(state.cyclesTillNextSee(), 1);
    EXPECT_EQ(state.synchType(), SeeState::SYNCH_EVERY);
    EXPECT_EQ(state.lastTiming(), SeeState::TIME_50_0);
    // isSynch is true here with the flag off, after the see has left the TIME_50_0 timing; the
    // fresh state with TIME_NOSYNCH reports false.
    EXPECT_TRUE(state.isSynch());
}

TEST_F(SeeStateTest, SecondSeeInOneCycle)
{
    struct Case {
        bool flag;
        SeeState::Timing timing;
        ViewQuality quality;  // of the second see
        SeeState::Timing next_timing;
        bool duplicate_line;
    };
    // The 22.5 and 50 timings fall back to TIME_NOSYNCH on a duplicate even at high quality.
    // TIME_12_5 survives a high-quality duplicate, TIME_SYNC keeps its timing only at high
    // quality, and low quality always ends in TIME_NOSYNCH.
    const Case cases[] = {
        { false, SeeState::TIME_50_0, HIGH, SeeState::TIME_NOSYNCH, true },
        { false, SeeState::TIME_22_5, LOW, SeeState::TIME_NOSYNCH, true },
        { false, SeeState::TIME_NOSYNCH, HIGH, SeeState::TIME_NOSYNCH, false },
        { false, SeeState::TIME_12_5, LOW, SeeState::TIME_NOSYNCH, false },
        { false, SeeState::TIME_12_5, HIGH, SeeState::TIME_12_5, false },
        { true, SeeState::TIME_SYNC, HIGH, SeeState::TIME_SYNC, true },
        { true, SeeState::TIME_SYNC, LOW, SeeState::TIME_NOSYNCH, true },
    };
    const GameTime t(12, 0);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i++));
        SeeState::S_synch_see_mode = c.flag;
        SeeState state;
        // The first see of cycle 12 sets the see time, so the second call below, at the same time,
        // takes the duplicate path.
        state.updateBySee(t, NORMAL, HIGH);
        // The timing is forced between the two sees, so whatever timing the first see produced
        // does not matter.
        state.setLastSeeTiming(c.timing);

        StreamCapture err(std::cerr);
        state.updateBySee(t, NORMAL, c.quality);
        EXPECT_EQ(state.lastTiming(), c.next_timing);
        EXPECT_EQ(err.text(), c.duplicate_line
                                  ? "[12, 0] SeeState.updateSee. estimated synch, but duplicated\n"
                                  : "");
    }
}

TEST_F(SeeStateTest, SenseBodyReportsAndAdoptsAnotherViewMode)
{
    SeeState state;
    {
        StreamCapture err(std::cerr);
        // A fresh state holds NORMAL and HIGH, so both lines appear; the expected text prints
        // widths as 120, 60 or 180 and quality as 0 for HIGH and 1 for LOW.
        state.updateBySenseBody(GameTime(5, 0), NARROW, LOW);
        EXPECT_EQ(err.text(),
                  "[5, 0] view width does not match . old=120 sense=60\n"
                  "[5, 0] view quality does not match. old=0 sense=1\n");
    }
    // The sense_body values replace the stored ones after they are reported.
    EXPECT_EQ(state.viewWidth(), NARROW);
    EXPECT_EQ(state.viewQuality(), LOW);
    {
        StreamCapture err(std::cerr);
        // Repeating the stored NARROW and LOW logs nothing; only the width change at 7 is
        // reported.
        state.updateBySenseBody(GameTime(6, 0), NARROW, LOW);
        state.updateBySenseBody(GameTime(7, 0), WIDE, LOW);
        EXPECT_EQ(err.text(), "[7, 0] view width does not match . old=60 sense=180\n");
    }
}

TEST_F(SeeStateTest, SetViewModeNeedsASeeInTheCurrentCycle)
{
    SeeState state;
    state.updateBySee(GameTime(3, 0), NORMAL, HIGH);
    // The sense_body of 4 is newer than the last see at 3, so the setViewMode call below finds no
    // see in the current cycle.
    state.updateBySenseBody(GameTime(4, 0), NORMAL, HIGH);
    const int cycles = state.cyclesTillNextSee();
    // This call is ignored: width, quality and cycles all stay as they were.
    state.setViewMode(WIDE, LOW);
    EXPECT_EQ(state.viewWidth(), NORMAL);
    EXPECT_EQ(state.viewQuality(), HIGH);
    EXPECT_EQ(state.cyclesTillNextSee(), cycles);

    // A see at the sense_body's time lets the next setViewMode take effect.
    state.updateBySee(GameTime(4, 0), NORMAL, HIGH);
    state.setViewMode(WIDE, LOW);
    EXPECT_EQ(state.viewWidth(), WIDE);
    EXPECT_EQ(state.viewQuality(), LOW);
    // WIDE sets 3 cycles; with no timing set, the synch type stays SYNCH_NO.
    EXPECT_EQ(state.cyclesTillNextSee(), 3);
    EXPECT_EQ(state.synchType(), SeeState::SYNCH_NO);
}

TEST_F(SeeStateTest, SetViewModeTable)
{
    struct Case {
        bool flag;
        SeeState::Timing timing;
        ViewWidth width;
        int cycles;  // 5 when unchanged
        SeeState::SynchType synch;  // SYNCH_NO when unchanged
    };
    // Cycles go to 1, 2 or 3 by width, except that an illegal width, or one the timing forbids,
    // leaves them at 5. The synch type records a rhythm only with the flag or a 0, 22.5 or 50
    // timing, and after TIME_0_00 a normal width gets SYNCH_EVERY with cycles 1.
    const Case cases[] = {
        { true, SeeState::TIME_NOSYNCH, NARROW, 1, SeeState::SYNCH_NARROW },
        { true, SeeState::TIME_NOSYNCH, NORMAL, 2, SeeState::SYNCH_NORMAL },
        { true, SeeState::TIME_NOSYNCH, WIDE, 3, SeeState::SYNCH_WIDE },
        { true, SeeState::TIME_NOSYNCH, ILLEGAL_WIDTH, 5, SeeState::SYNCH_NO },
        { false, SeeState::TIME_0_00, NARROW, 5, SeeState::SYNCH_NO },
        { false, SeeState::TIME_0_00, NORMAL, 1, SeeState::SYNCH_EVERY },
        { false, SeeState::TIME_0_00, WIDE, 3, SeeState::SYNCH_WIDE },
        { false, SeeState::TIME_0_00, ILLEGAL_WIDTH, 5, SeeState::SYNCH_NO },
        { false, SeeState::TIME_50_0, NARROW, 1, SeeState::SYNCH_EVERY },
        { false, SeeState::TIME_50_0, NORMAL, 2, SeeState::SYNCH_NORMAL },
        { false, SeeState::TIME_50_0, WIDE, 3, SeeState::SYNCH_WIDE },
        { false, SeeState::TIME_22_5, NARROW, 1, SeeState::SYNCH_EVERY },
        { false, SeeState::TIME_22_5, NORMAL, 5, SeeState::SYNCH_NO },
        { false, SeeState::TIME_22_5, WIDE, 3, SeeState::SYNCH_WIDE },
        { false, SeeState::TIME_NOSYNCH, NARROW, 1, SeeState::SYNCH_NO },
        { false, SeeState::TIME_37_5, NORMAL, 2, SeeState::SYNCH_NO },
        { false, SeeState::TIME_NOSYNCH, WIDE, 3, SeeState::SYNCH_NO },
        { false, SeeState::TIME_NOSYNCH, ILLEGAL_WIDTH, 5, SeeState::SYNCH_NO },
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i++));
        SeeState::S_synch_see_mode = false;
        SeeState state;
        // a see at (20, 0) with the cycles at 5 (100 less 95 sense_bodies before it)
        for (long cycle = 1; cycle <= 95; ++cycle) {
            // Each new time counts down once from 100, so after 95 sense_bodies the count is 5.
            state.updateBySenseBody(GameTime(cycle, 0), NORMAL, HIGH);
        }
        // The see has the same time as the last sense_body, so it does not count down again, and
        // it makes setViewMode take effect.
        state.updateBySee(GameTime(95, 0), NORMAL, HIGH);
        ASSERT_EQ(state.cyclesTillNextSee(), 5);
        // The flag and the timing are set after the see, so only setViewMode is affected by them.
        SeeState::S_synch_see_mode = c.flag;
        state.setLastSeeTiming(c.timing);
        ASSERT_EQ(state.synchType(), SeeState::SYNCH_NO);

        StreamCapture err(std::cerr);
        state.setViewMode(c.width, HIGH);
        EXPECT_EQ(state.cyclesTillNextSee(), c.cycles);
        EXPECT_EQ(state.synchType(), c.synch);
        // The width is adopted even when the cycles and the synch type stay unchanged, illegal
        // width included.
        EXPECT_EQ(state.viewWidth(), c.width);
    }
}

TEST_F(SeeStateTest, WidthsThatBreakTheTimingDropTheRhythm)
{
    struct Case {
        SeeState::Timing timing;
        ViewWidth width;
        SeeState::SynchType synch;
    };
    const Case cases[] = {
        { SeeState::TIME_0_00, NARROW, SeeState::SYNCH_NO },
        { SeeState::TIME_22_5, NORMAL, SeeState::SYNCH_NO },
        { SeeState::TIME_NOSYNCH, ILLEGAL_WIDTH, SeeState::SYNCH_NO },
        { SeeState::TIME_50_0, ILLEGAL_WIDTH, SeeState::SYNCH_NARROW },
        { SeeState::TIME_0_00, ILLEGAL_WIDTH, SeeState::SYNCH_NARROW },
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i++));
        SeeState state;
        state.updateBySee(GameTime(30, 0), NORMAL, HIGH);
        // Turning the flag on for this one call gives SYNCH_NARROW and cycles 1 as the starting
        // rhythm.
        SeeState::S_synch_see_mode = true;
        state.setViewMode(NARROW, HIGH);
        SeeState::S_synch_see_mode = false;
        ASSERT_EQ(state.synchType(), SeeState::SYNCH_NARROW);
        state.setLastSeeTiming(c.timing);

        StreamCapture err(std::cerr);
        // Cycles stay at 1 in every row. The synch type drops to SYNCH_NO for a width the timing
        // forbids and for an illegal width without a timing, but an illegal width after a 0 or 50
        // timing keeps SYNCH_NARROW.
        state.setViewMode(c.width, HIGH);
        EXPECT_EQ(state.synchType(), c.synch);
        EXPECT_EQ(state.cyclesTillNextSee(), 1);
    }
}

TEST_F(SeeStateTest, IllegalWidthsAfterATimingAreReported)
{
    SeeState state;
    state.updateBySee(GameTime(30, 0), NORMAL, HIGH);
    state.setLastSeeTiming(SeeState::TIME_0_00);
    {
        StreamCapture err(std::cerr);
        state.setViewMode(NARROW, HIGH);
        // After TIME_0_00 a narrow width is reported, with the time prefix.
        EXPECT_EQ(err.text(), "[30, 0] SeeState. TIME_0_00. Narrow is illegal.\n");
    }
    state.setLastSeeTiming(SeeState::TIME_22_5);
    {
        StreamCapture err(std::cerr);
        state.setViewMode(NORMAL, HIGH);
        // The expected TIME_22_5 line carries no time prefix.
        EXPECT_EQ(err.text(), "SeeState. TIME_22_5. Normal is illegal.\n");
    }
}

TEST_F(SeeStateTest, SenseBodiesCountTheCyclesDownAndShiftTheHistory)
{
    SeeState state;
    // cycle 8: 3 sees; cycle 9: 2 sees
    for (int i = 0; i < 3; ++i) {
        // Only the first see of a new time counts down, so three sees at 8 and two at 9 take the
        // count from 100 to 98.
        state.updateBySee(GameTime(8, 0), NORMAL, HIGH);
    }
    for (int i = 0; i < 2; ++i) {
        state.updateBySee(GameTime(9, 0), NORMAL, HIGH);
    }
    EXPECT_EQ(state.cyclesTillNextSee(), 98);
    EXPECT_FALSE(state.isSynchedSeeCountNormalMode());

    // The sense_body of 10 shifts the per-cycle see counts, making the previous cycle 2 and the
    // one before it 3, the pattern normal mode looks for.
    state.updateBySenseBody(GameTime(10, 0), NORMAL, HIGH);
    EXPECT_TRUE(state.isSynchedSeeCountNormalMode());
    // At the same time there is neither a shift nor a count-down, so the next new time leaves 98 -
    // 1 = 97.
    state.updateBySenseBody(GameTime(10, 0), NORMAL, HIGH);  // same time: no shift
    EXPECT_TRUE(state.isSynchedSeeCountNormalMode());
    EXPECT_EQ(state.cyclesTillNextSee(), 97);

    // The shift puts 0 sees into the previous cycle, so the pattern breaks.
    state.updateBySenseBody(GameTime(11, 0), NORMAL, HIGH);
    EXPECT_FALSE(state.isSynchedSeeCountNormalMode());
    state.updateBySenseBody(GameTime(12, 0), NORMAL, HIGH);
    EXPECT_EQ(state.cyclesTillNextSee(), 95);

    // a stopped clock is a new time too
    state.updateBySenseBody(GameTime(12, 1), NORMAL, HIGH);
    // (12, 1) differs from (12, 0) only in the stopped-clock part, yet it counts as a new time: 95
    // - 1 = 94.
    EXPECT_EQ(state.cyclesTillNextSee(), 94);
}

TEST_F(SeeStateTest, CyclesTillNextSeeStopAtZero)
{
    SeeState state;
    state.updateBySee(GameTime(1, 0), NORMAL, HIGH);
    // NARROW gives 1 cycle; three more sense_bodies would reach -2, but the count stops at 0.
    state.setViewMode(NARROW, HIGH);
    ASSERT_EQ(state.cyclesTillNextSee(), 1);
    for (long cycle = 2; cycle <= 4; ++cycle) {
        state.updateBySenseBody(GameTime(cycle, 0), NARROW, HIGH);
    }
    EXPECT_EQ(state.cyclesTillNextSee(), 0);
}

TEST_F(SeeStateTest, SeeCountPatterns)
{
    struct Case {
        int counts[4];  // sees in four cycles, the last one the current cycle
        bool normal;
        bool synch;
    };
    // The last entry is the current cycle. Normal mode needs the previous cycle at 2 and the one
    // before at 3; synch mode is true only for 3, 2, 3, 2 and fails when the current cycle has 1.
    const Case cases[] = {
        { { 0, 3, 2, 0 }, true, false },   // previous 2, the one before 3
        { { 0, 2, 3, 0 }, false, false },  // the other order
        { { 3, 2, 3, 2 }, false, true },
        { { 3, 2, 3, 1 }, false, false },
        { { 2, 3, 2, 2 }, true, false },
        { { 3, 3, 2, 0 }, true, false },
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i++));
        SeeState state;
        for (long cycle = 0; cycle < 4; ++cycle) {
            const GameTime t(40 + cycle, 0);
            // Each cycle opens with its sense_body, so the sees that follow are counted in that
            // cycle.
            state.updateBySenseBody(t, NORMAL, HIGH);
            for (int n = 0; n < c.counts[cycle]; ++n) {
                state.updateBySee(t, NORMAL, HIGH);
            }
        }
        EXPECT_EQ(state.isSynchedSeeCountNormalMode(), c.normal);
        EXPECT_EQ(state.isSynchedSeeCountSynchMode(), c.synch);
    }
}

TEST_F(SeeStateTest, CanChangeViewTo)
{
    struct Case {
        bool flag;
        SeeState::Timing timing;
        bool narrow;
        bool normal;
        bool wide;
    };
    // Without the flag, TIME_0_00 forbids narrow, while TIME_22_5 and TIME_NOSYNCH forbid normal;
    // TIME_50_0, or the flag, allows every width.
    const Case cases[] = {
        { false, SeeState::TIME_0_00, false, true, true },
        { false, SeeState::TIME_22_5, true, false, true },
        { false, SeeState::TIME_50_0, true, true, true },
        { false, SeeState::TIME_NOSYNCH, true, false, true },
        { true, SeeState::TIME_0_00, true, true, true },
        { true, SeeState::TIME_22_5, true, true, true },
    };
    const GameTime now(50, 0);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i++));
        // The flag stays off while the state and its see are built, and is set only for the
        // checks.
        SeeState::S_synch_see_mode = false;
        SeeState state;
        state.updateBySee(now, NORMAL, HIGH);
        state.setLastSeeTiming(c.timing);
        SeeState::S_synch_see_mode = c.flag;
        EXPECT_EQ(state.canChangeViewTo(NARROW, now), c.narrow);
        EXPECT_EQ(state.canChangeViewTo(NORMAL, now), c.normal);
        EXPECT_EQ(state.canChangeViewTo(WIDE, now), c.wide);
        for (const ViewWidth& w : { NARROW, NORMAL, WIDE }) {
            // Any time other than that of the last see, even (50, 1), allows no width.
            EXPECT_FALSE(state.canChangeViewTo(w, GameTime(51, 0)));
            EXPECT_FALSE(state.canChangeViewTo(w, GameTime(50, 1)));
        }
    }
}

TEST_F(SeeStateTest, CanChangeViewToAnIllegalWidthIsReported)
{
    SeeState state;
    state.updateBySee(GameTime(50, 0), NORMAL, HIGH);
    StreamCapture err(std::cerr);
    // An illegal width returns true and writes one line to std::cerr.
    EXPECT_TRUE(state.canChangeViewTo(ILLEGAL_WIDTH, GameTime(50, 0)));
    EXPECT_EQ(err.text(), "see_state:394 unexpected reach...\n");
}

}  // namespace
