/*
 * Drives PenaltyKickState through the referee words of a penalty shoot-out. The fixture feeds each
 * word to a GameMode at a fresh cycle and then updates the state with LEFT as our side. Every
 * assertion therefore sees the state after a sequence of words. The tests cover the fresh state,
 * the taker numbers that count down from 11 and wrap, the scores, which words move time(), and
 * which modes clear the taker.
 */
#include <vorn/player/penalty_kick_state.h>

#include <vorn/util/game_mode.h>

#include <gtest/gtest.h>

#include <string>

using vorn::GameMode;
using vorn::GameTime;
using vorn::PenaltyKickState;
using vorn::SideID;

namespace {

// We play on the left; "_l" words are ours, "_r" words theirs.
class PenaltyKickStateTest : public ::testing::Test {
protected:
    PenaltyKickState M_state;
    GameMode M_mode;
    // Each word is applied one cycle after the previous, so time() tells which word set it.
    long M_cycle = 6000;

    // Applies one referee word at the next cycle.
    void apply(const std::string& word)
    {
        // Pre-increment, so the first word lands on cycle 6001 and each later word on its own
        // cycle.
        const GameTime now(++M_cycle, 0);
        // GameMode rejects an unknown word, which stops the test at that word.
        ASSERT_TRUE(M_mode.update(word, now)) << word;
        M_state.update(M_mode, vorn::LEFT, now);
    }

    // The number of our taker, -1 when no player of ours is the taker.
    int ourTaker() const
    {
        // Player numbers 1..11; the first match is returned, so two takers would show as the lower
        // number.
        for (int unum = 1; unum <= 11; ++unum) {
            if (M_state.isKickTaker(vorn::LEFT, unum)) {
                return unum;
            }
        }
        return -1;
    }
};

TEST_F(PenaltyKickStateTest, FreshState)
{
    EXPECT_EQ(M_state.time(), GameTime(0, 0));
    EXPECT_EQ(M_state.onfieldSide(), vorn::NEUTRAL);
    EXPECT_EQ(M_state.currentTakerSide(), vorn::NEUTRAL);
    EXPECT_EQ(M_state.ourTakerCounter(), 0);
    EXPECT_EQ(M_state.theirTakerCounter(), 0);
    EXPECT_EQ(M_state.ourScore(), 0);
    EXPECT_EQ(M_state.theirScore(), 0);
    // With no kick under way the state reports a NEUTRAL side and number -1 as the taker.
    EXPECT_TRUE(M_state.isKickTaker(vorn::NEUTRAL, -1));
    EXPECT_EQ(ourTaker(), -1);
}

TEST_F(PenaltyKickStateTest, OurKickersCountDownFromElevenAndWrapAround)
{
    // Kick n takes number 12 - n for n up to 11; the 12th and 13th kicks wrap to 11 and 10.
    const int expected[] = { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 11, 10 };
    int n = 0;
    for (const int unum : expected) {
        ++n;
        apply("penalty_setup_l");
        EXPECT_EQ(M_state.ourTakerCounter(), n);
        EXPECT_EQ(M_state.currentTakerSide(), vorn::LEFT);
        EXPECT_EQ(ourTaker(), unum) << "kick " << n;
        apply("penalty_ready_l");
        EXPECT_EQ(ourTaker(), unum) << "kick " << n << " ready";
        apply("penalty_taken_l");
        EXPECT_EQ(ourTaker(), unum) << "kick " << n << " taken";
        // Even kicks score, so kicks 2, 4, ..., 12 give six goals out of thirteen.
        apply(n % 2 == 0 ? "penalty_score_l" : "penalty_miss_l");
        // Both score and miss end the kick and clear the taker.
        EXPECT_EQ(ourTaker(), -1) << "kick " << n << " over";
        EXPECT_TRUE(M_state.isKickTaker(vorn::NEUTRAL, -1));
    }
    EXPECT_EQ(M_state.theirTakerCounter(), 0);
    EXPECT_EQ(M_state.ourScore(), 6);
    EXPECT_EQ(M_state.theirScore(), 0);
}

TEST_F(PenaltyKickStateTest, TheirKickIsNeverOurs)
{
    apply("penalty_setup_l");
    apply("penalty_score_l");
    apply("penalty_setup_r");
    // Each side counts its own setups only.
    EXPECT_EQ(M_state.ourTakerCounter(), 1);
    EXPECT_EQ(M_state.theirTakerCounter(), 1);
    EXPECT_EQ(M_state.currentTakerSide(), vorn::RIGHT);
    EXPECT_EQ(ourTaker(), -1);
    // Their first taker is 11, counted as ours would be.
    EXPECT_TRUE(M_state.isKickTaker(vorn::RIGHT, 11));
    apply("penalty_taken_r");
    EXPECT_EQ(ourTaker(), -1);
    EXPECT_TRUE(M_state.isKickTaker(vorn::RIGHT, 11));
    apply("penalty_score_r");
    EXPECT_EQ(M_state.ourScore(), 1);
    EXPECT_EQ(M_state.theirScore(), 1);
    EXPECT_TRUE(M_state.isKickTaker(vorn::NEUTRAL, -1));
}

// setup, ready and taken each set time() to their cycle. miss, onfield and score leave it, so it
// stays at the taken cycle.
TEST_F(PenaltyKickStateTest, TimeFollowsSetupReadyAndTakenOnly)
{
    apply("penalty_setup_l");
    const GameTime setup(M_cycle, 0);
    EXPECT_EQ(M_state.time(), setup);
    apply("penalty_ready_l");
    EXPECT_EQ(M_state.time(), GameTime(M_cycle, 0));
    apply("penalty_taken_l");
    const GameTime taken(M_cycle, 0);
    EXPECT_EQ(M_state.time(), taken);
    apply("penalty_miss_l");
    apply("penalty_onfield_r");
    apply("penalty_score_r");
    EXPECT_EQ(M_state.time(), taken);
}

TEST_F(PenaltyKickStateTest, OnfieldSideAndOtherModesClearTheTaker)
{
    apply("penalty_onfield_r");
    EXPECT_EQ(M_state.onfieldSide(), vorn::RIGHT);
    apply("penalty_setup_l");
    EXPECT_EQ(ourTaker(), 11);
    apply("penalty_onfield_l");
    EXPECT_EQ(M_state.onfieldSide(), vorn::LEFT);
    EXPECT_EQ(ourTaker(), -1);
    apply("penalty_setup_l");
    EXPECT_EQ(ourTaker(), 10);
    // A foul clears the taker but not the counter, which stays at 2 after two setups.
    apply("penalty_foul_r");
    EXPECT_EQ(ourTaker(), -1);
    EXPECT_EQ(M_state.ourTakerCounter(), 2);
}

TEST_F(PenaltyKickStateTest, SetKickTakerStoresDirectly)
{
    // setKickTaker stores the number directly, without the counter, and only for the side given.
    M_state.setKickTaker(vorn::LEFT, 4);
    EXPECT_EQ(ourTaker(), 4);
    EXPECT_FALSE(M_state.isKickTaker(vorn::RIGHT, 4));
}

}  // namespace
