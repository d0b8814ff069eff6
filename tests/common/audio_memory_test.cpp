/*
 * Checks AudioMemory, which keeps what teammates said as one list per kind of message, each list
 * stamped with the game time it was heard. A set* call appends to its kind's list when the time
 * matches that kind's last time, and first empties the list when the time differs. time() follows
 * the latest write of any kind. The debugText helper captures printDebug, which lists only the
 * kinds whose time equals time(). A fresh memory stamps every kind with GameTime(-1, 0) and prints
 * nothing.
 */
#include <vorn/common/audio_memory.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using vorn::AudioMemory;
using vorn::GameTime;
using vorn::Vector2D;

// Captures the printDebug output as a string, so tests can compare its exact text, including the
// empty output of a fresh memory.
std::string debugText(const AudioMemory& memory)
{
    std::ostringstream os;
    memory.printDebug(os);
    return os.str();
}

TEST(AudioMemory, NewMemoryIsEmptyAtTimeMinusOne)
{
    const AudioMemory memory;
    // (-1, 0) is the time a kind carries before anything is written to it, and every accessor
    // checked here must report it.
    const GameTime never(-1, 0);
    EXPECT_EQ(memory.time(), never);
    EXPECT_EQ(memory.ballTime(), never);
    EXPECT_EQ(memory.playerTime(), never);
    EXPECT_EQ(memory.freeMessageTime(), never);
    EXPECT_TRUE(memory.ball().empty());
    EXPECT_TRUE(memory.player().empty());
    EXPECT_TRUE(memory.playerRecord().empty());
    EXPECT_EQ(debugText(memory), "");
}

TEST(AudioMemory, SameTimeAccumulatesAndNewTimeReplaces)
{
    AudioMemory memory;
    memory.setBall(3, Vector2D(1, 2), Vector2D(0.5, 0), GameTime(10, 0));
    // The time (10, 0) is the same as in the first call, so sender 5's entry is appended after
    // sender 3's and insertion order is kept.
    memory.setBall(5, Vector2D(3, 4), Vector2D(0, 0.5), GameTime(10, 0));
    ASSERT_EQ(memory.ball().size(), 2u);
    EXPECT_EQ(memory.ball()[0].sender_, 3);
    EXPECT_EQ(memory.ball()[1].sender_, 5);
    EXPECT_DOUBLE_EQ(memory.ball()[1].pos_.y, 4.0);
    EXPECT_DOUBLE_EQ(memory.ball()[1].vel_.y, 0.5);

    // A later time drops both earlier entries instead of appending, so only sender 7 remains and
    // ballTime moves to (11, 0).
    memory.setBall(7, Vector2D(5, 6), Vector2D(0, 0), GameTime(11, 0));
    ASSERT_EQ(memory.ball().size(), 1u);
    EXPECT_EQ(memory.ball()[0].sender_, 7);
    EXPECT_EQ(memory.ballTime(), GameTime(11, 0));
}

TEST(AudioMemory, OtherStoppedCountIsANewTime)
{
    AudioMemory memory;
    memory.setOffsideLine(2, 30.0, GameTime(50, 0));
    // Cycle 50 with stopped count 1 instead of 0 is still a different time, so sender 2's line is
    // replaced rather than joined.
    memory.setOffsideLine(4, 31.0, GameTime(50, 1));
    ASSERT_EQ(memory.offsideLine().size(), 1u);
    EXPECT_EQ(memory.offsideLine()[0].sender_, 4);
    EXPECT_EQ(memory.offsideLineTime(), GameTime(50, 1));
}

TEST(AudioMemory, InterceptSplitsByNumberAndStoresOneCycleLess)
{
    struct Case {
        int unum;
        int cycle;
        bool opponent;
        int stored_unum;
        int stored_cycle;
    };
    // Each row traces one call. Unum 14 with cycle 5 lands in the opponent list as interceptor 3
    // with cycle 4, so numbers above 11 are opponents stored minus 11. A cycle of 0 stays 0
    // instead of dropping to -1.
    const Case cases[] = {
        { 14, 5, true, 3, 4 },  //
        { 2, 0, false, 2, 0 },  // never below 0
        { 11, 1, false, 11, 0 },
        { 12, 73, true, 1, 72 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unum);
        AudioMemory memory;
        memory.setIntercept(9, c.unum, c.cycle, GameTime(3, 0));
        if (c.opponent) {
            ASSERT_EQ(memory.oppIntercept().size(), 1u);
            EXPECT_TRUE(memory.ourIntercept().empty());
            EXPECT_EQ(memory.oppIntercept()[0].sender_, 9);
            EXPECT_EQ(memory.oppIntercept()[0].interceptor_, c.stored_unum);
            EXPECT_EQ(memory.oppIntercept()[0].cycle_, c.stored_cycle);
            EXPECT_EQ(memory.oppInterceptTime(), GameTime(3, 0));
            // Writing one side leaves the other side's time at (-1, 0).
            EXPECT_EQ(memory.ourInterceptTime(), GameTime(-1, 0));
        } else {
            ASSERT_EQ(memory.ourIntercept().size(), 1u);
            EXPECT_TRUE(memory.oppIntercept().empty());
            EXPECT_EQ(memory.ourIntercept()[0].interceptor_, c.stored_unum);
            EXPECT_EQ(memory.ourIntercept()[0].cycle_, c.stored_cycle);
            EXPECT_EQ(memory.oppInterceptTime(), GameTime(-1, 0));
        }
        // time() follows whichever side was written.
        EXPECT_EQ(memory.time(), GameTime(3, 0));
    }
}

TEST(AudioMemory, PlayerWithoutBodyAndRecordOfLastThirty)
{
    AudioMemory memory;
    // The overload without body and stamina stores -360 and -1 for them, and the next two checks
    // pin those values.
    memory.setPlayer(4, 15, Vector2D(-3, 8), GameTime(1, 0));
    ASSERT_EQ(memory.player().size(), 1u);
    EXPECT_EQ(memory.player()[0].unum_, 15);
    EXPECT_DOUBLE_EQ(memory.player()[0].body_, -360.0);
    EXPECT_DOUBLE_EQ(memory.player()[0].stamina_, -1.0);

    // 30 more calls over several times: the first pair drops out of the record.
    for (int k = 0; k < 30; ++k) {
        // k / 10 gives times 2, 3 and 4 in blocks of ten. The last call, k = 29, has body 10 * 29
        // = 290, which record.back() must hold.
        memory.setPlayer(5, 1 + k % 22, Vector2D(k, 0), 10.0 * k, 3000.0, GameTime(2 + k / 10, 0));
    }
    // With the first call there are 31 entries. The record keeps 30, so the entry from time (1, 0)
    // is gone and the front is the k = 0 call.
    const AudioMemory::PlayerRecord& record = memory.playerRecord();
    ASSERT_EQ(record.size(), 30u);
    EXPECT_EQ(record.front().first, GameTime(2, 0));
    EXPECT_EQ(record.front().second.sender_, 5);
    EXPECT_DOUBLE_EQ(record.front().second.pos_.x, 0.0);
    EXPECT_EQ(record.back().first, GameTime(4, 0));
    EXPECT_DOUBLE_EQ(record.back().second.body_, 290.0);
    EXPECT_DOUBLE_EQ(record.back().second.stamina_, 3000.0);

    // Only the entries of the last game time stay in the list.
    EXPECT_EQ(memory.player().size(), 10u);
    // The ten calls at (4, 0), k = 20 to 29, replaced the list's entries from the earlier times.
    EXPECT_EQ(memory.playerTime(), GameTime(4, 0));
}

TEST(AudioMemory, EachWriterFillsItsOwnKind)
{
    AudioMemory memory;
    // There is one call per writer, all at the same time, so each list holds exactly one entry and
    // printDebug shows all of them.
    const GameTime t(20, 0);
    memory.setPass(1, 9, Vector2D(10, -5), t);
    memory.setOpponentGoalie(2, Vector2D(50, 1), vorn::AngleDeg(-90), t);
    memory.setDefenseLine(3, -20.5, t);
    memory.setWaitRequest(4, t);
    memory.setPassRequest(5, Vector2D(30, 10), t);
    memory.setRunRequest(6, 8, Vector2D(-1, -2), t);
    memory.setStamina(7, 0.25, t);
    memory.setRecovery(8, 0.75, t);
    memory.setDribbleTarget(9, Vector2D(12, 13), 4, t);
    memory.setFreeMessage(10, "hello", t);

    ASSERT_EQ(memory.pass().size(), 1u);
    EXPECT_EQ(memory.pass()[0].receiver_, 9);
    EXPECT_DOUBLE_EQ(memory.pass()[0].receive_pos_.x, 10.0);
    ASSERT_EQ(memory.goalie().size(), 1u);
    EXPECT_DOUBLE_EQ(memory.goalie()[0].body_.degree(), -90.0);
    ASSERT_EQ(memory.defenseLine().size(), 1u);
    EXPECT_DOUBLE_EQ(memory.defenseLine()[0].x_, -20.5);
    // setDefenseLine fills its own list and leaves the offside line list empty.
    EXPECT_TRUE(memory.offsideLine().empty());
    ASSERT_EQ(memory.waitRequest().size(), 1u);
    EXPECT_EQ(memory.waitRequest()[0].sender_, 4);
    ASSERT_EQ(memory.passRequest().size(), 1u);
    EXPECT_DOUBLE_EQ(memory.passRequest()[0].pos_.y, 10.0);
    ASSERT_EQ(memory.runRequest().size(), 1u);
    EXPECT_EQ(memory.runRequest()[0].runner_, 8);
    ASSERT_EQ(memory.stamina().size(), 1u);
    EXPECT_DOUBLE_EQ(memory.stamina()[0].rate_, 0.25);
    ASSERT_EQ(memory.recovery().size(), 1u);
    EXPECT_DOUBLE_EQ(memory.recovery()[0].rate_, 0.75);
    ASSERT_EQ(memory.dribble().size(), 1u);
    EXPECT_EQ(memory.dribble()[0].queue_count_, 4);
    EXPECT_DOUBLE_EQ(memory.dribble()[0].target_.y, 13.0);
    ASSERT_EQ(memory.freeMessage().size(), 1u);
    EXPECT_EQ(memory.freeMessage()[0].message_, "hello");
    EXPECT_TRUE(memory.ball().empty());
    // Kinds that no call touched keep the never time.
    EXPECT_EQ(memory.ballTime(), GameTime(-1, 0));

    // Each entry prints as the sender followed by the kind's quoted label. The kinds appear in
    // printDebug's fixed order, which here matches the call order.
    EXPECT_EQ(debugText(memory), "(1 \"Pass\")(2 \"Goalie\")(3 \"DefenseLine\")(4 \"Wait\")(5 \"PassRequest\")"
                                 "(6 \"RunRequest\")(7 \"Stamina\")(8 \"Recovery\")(9 \"Dribble\")"
                                 "(10 \"FreeMessage\")");
}

TEST(AudioMemory, PrintDebugShowsOnlyKindsOfTheLatestTime)
{
    AudioMemory memory;
    const GameTime t1(30, 0);
    // These calls come out of print order, so the expected text shows that printDebug orders by
    // kind and not by call.
    memory.setOffsideLine(11, 40.0, t1);
    memory.setPlayer(6, 7, Vector2D(0, 0), t1);
    memory.setIntercept(4, 14, 5, t1);
    memory.setBall(3, Vector2D(0, 0), Vector2D(0, 0), t1);
    // Player 12 prints as O_1 and player 7 as T_7, the same split at 11 used for intercepts.
    // Within one kind, entries stay in insertion order.
    memory.setPlayer(5, 12, Vector2D(0, 0), t1);
    memory.setIntercept(4, 2, 5, t1);
    // Fixed kind order, entries in insertion order, no separators.
    EXPECT_EQ(debugText(memory), "(3 \"Ball\")(4 \"OurIntercept:2\")(4 \"OppIntercept:3\")(6 \"T_7\")(5 \"O_1\")"
                                 "(11 \"OffsideLine\")");

    const GameTime t2(31, 0);
    // A write at t2 moves time() only. The ball list keeps its t1 entry but drops out of the
    // print, which shows only kinds stamped with time().
    memory.setPassRequest(2, Vector2D(1, 1), t2);
    EXPECT_EQ(memory.time(), t2);
    EXPECT_EQ(memory.ballTime(), t1);
    EXPECT_EQ(memory.ball().size(), 1u);
    EXPECT_EQ(debugText(memory), "(2 \"PassRequest\")");
}

} // namespace
