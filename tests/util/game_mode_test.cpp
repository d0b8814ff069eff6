/*
 * Tests GameMode, which turns referee play-mode words into a kind, a side and the time the word
 * arrived. It keeps both scores from goal words and answers predicates, server play-mode numbers
 * and a printed line from that state. update returns false and changes nothing for a word it does
 * not know. parse maps a word to its kind and side, giving MODE_MAX and NEUTRAL when the word is
 * unknown. One case depends on earlier state: a free kick for the catching side, arriving at the
 * same time as a goalie catch, keeps the catch.
 */
#include <vorn/util/game_mode.h>

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

using vorn::GameMode;
using vorn::GameTime;
using vorn::LEFT;
using vorn::NEUTRAL;
using vorn::RIGHT;
using vorn::SideID;

namespace {

// A referee word, with the kind and side update is expected to store for it.
struct WordCase {
    const char* word;
    GameMode::Type type;
    SideID side;
};

// Every referee play-mode word with the kind and side it stands for.
const WordCase kWords[] = {
    {"kick_off_l", GameMode::KickOff_, LEFT},
    {"kick_off_r", GameMode::KickOff_, RIGHT},
    {"kick_in_l", GameMode::KickIn_, LEFT},
    {"kick_in_r", GameMode::KickIn_, RIGHT},
    {"free_kick_l", GameMode::FreeKick_, LEFT},
    {"free_kick_r", GameMode::FreeKick_, RIGHT},
    {"corner_kick_l", GameMode::CornerKick_, LEFT},
    {"corner_kick_r", GameMode::CornerKick_, RIGHT},
    {"goal_kick_l", GameMode::GoalKick_, LEFT},
    {"goal_kick_r", GameMode::GoalKick_, RIGHT},
    {"offside_l", GameMode::OffSide_, LEFT},
    {"offside_r", GameMode::OffSide_, RIGHT},
    {"penalty_kick_l", GameMode::PenaltyKick_, LEFT},
    {"penalty_kick_r", GameMode::PenaltyKick_, RIGHT},
    {"foul_charge_l", GameMode::FoulCharge_, LEFT},
    {"foul_charge_r", GameMode::FoulCharge_, RIGHT},
    {"foul_push_l", GameMode::FoulPush_, LEFT},
    {"foul_push_r", GameMode::FoulPush_, RIGHT},
    {"foul_multiple_attack_l", GameMode::FoulMultipleAttacker_, LEFT},
    {"foul_multiple_attack_r", GameMode::FoulMultipleAttacker_, RIGHT},
    {"foul_ballout_l", GameMode::FoulBallOut_, LEFT},
    {"foul_ballout_r", GameMode::FoulBallOut_, RIGHT},
    {"back_pass_l", GameMode::BackPass_, LEFT},
    {"back_pass_r", GameMode::BackPass_, RIGHT},
    {"free_kick_fault_l", GameMode::FreeKickFault_, LEFT},
    {"free_kick_fault_r", GameMode::FreeKickFault_, RIGHT},
    {"catch_fault_l", GameMode::CatchFault_, LEFT},
    {"catch_fault_r", GameMode::CatchFault_, RIGHT},
    {"indirect_free_kick_l", GameMode::IndFreeKick_, LEFT},
    {"indirect_free_kick_r", GameMode::IndFreeKick_, RIGHT},
    {"penalty_setup_l", GameMode::PenaltySetup_, LEFT},
    {"penalty_setup_r", GameMode::PenaltySetup_, RIGHT},
    {"penalty_ready_l", GameMode::PenaltyReady_, LEFT},
    {"penalty_ready_r", GameMode::PenaltyReady_, RIGHT},
    {"penalty_taken_l", GameMode::PenaltyTaken_, LEFT},
    {"penalty_taken_r", GameMode::PenaltyTaken_, RIGHT},
    {"penalty_miss_l", GameMode::PenaltyMiss_, LEFT},
    {"penalty_miss_r", GameMode::PenaltyMiss_, RIGHT},
    {"penalty_score_l", GameMode::PenaltyScore_, LEFT},
    {"penalty_score_r", GameMode::PenaltyScore_, RIGHT},
    {"penalty_onfield_l", GameMode::PenaltyOnfield_, LEFT},
    {"penalty_onfield_r", GameMode::PenaltyOnfield_, RIGHT},
    {"penalty_foul_l", GameMode::PenaltyFoul_, LEFT},
    {"penalty_foul_r", GameMode::PenaltyFoul_, RIGHT},
    {"goalie_catch_ball_l", GameMode::GoalieCatch_, LEFT},
    {"goalie_catch_ball_r", GameMode::GoalieCatch_, RIGHT},
    {"before_kick_off", GameMode::BeforeKickOff, NEUTRAL},
    {"time_over", GameMode::TimeOver, NEUTRAL},
    {"play_on", GameMode::PlayOn, NEUTRAL},
    {"drop_ball", GameMode::PlayOn, NEUTRAL},
    {"first_half_over", GameMode::FirstHalfOver, NEUTRAL},
    {"half_time", GameMode::FirstHalfOver, NEUTRAL},
    {"pause", GameMode::Pause, NEUTRAL},
    {"human_judge", GameMode::Human, NEUTRAL},
    {"time_extended", GameMode::ExtendHalf, NEUTRAL},
    {"time_up_without_a_team", GameMode::TimeOver, NEUTRAL},
    {"time_up", GameMode::TimeOver, NEUTRAL},
    {"penalty_winner_l", GameMode::TimeOver, NEUTRAL},
    {"penalty_winner_r", GameMode::TimeOver, NEUTRAL},
    {"penalty_draw", GameMode::TimeOver, NEUTRAL},
    {"foul_l", GameMode::FreeKick_, RIGHT},  // the offender's opponents take the free kick
    {"foul_r", GameMode::FreeKick_, LEFT},
};

TEST(GameMode, StartsBeforeKickOffWithNoTimeAndNoScore)
{
    const GameMode mode;
    EXPECT_EQ(mode.time(), GameTime(-1, 0));
    EXPECT_EQ(mode.type(), GameMode::BeforeKickOff);
    EXPECT_EQ(mode.side(), NEUTRAL);
    EXPECT_EQ(mode.scoreLeft(), 0);
    EXPECT_EQ(mode.scoreRight(), 0);
}

// Every table word is applied to a fresh mode, so each check sees only that word's effect.
TEST(GameMode, EveryRefereeWordSetsItsKindSideAndTime)
{
    for (const WordCase& c : kWords) {
        GameMode mode;
        // The second part of the time is nonzero, so the check also catches a stored time that
        // drops it.
        const GameTime now(250, 3);
        EXPECT_TRUE(mode.update(c.word, now)) << c.word;
        EXPECT_EQ(mode.type(), c.type) << c.word;
        EXPECT_EQ(mode.side(), c.side) << c.word;
        EXPECT_EQ(mode.time(), now) << c.word;
        // only goal words touch the scores
        EXPECT_EQ(mode.scoreLeft(), 0) << c.word;
        EXPECT_EQ(mode.scoreRight(), 0) << c.word;
    }
}

TEST(GameMode, UnknownWordsChangeNothing)
{
    // Near misses of known words: wrong case, surrounding blanks, missing, unknown or doubled side
    // letters, and goal words too short or with a side character other than l or r. Each must be
    // rejected whole, so no trimming or prefix match may take place.
    const char* const unknown[] = {
        "kick_off",   // no side suffix
        "",           "goal",     "goal_", "goal_x_1", "Play_on", "play_on ",
        " play_on",   "kick_off_x", "foul", "kick_off_lr",
    };
    for (const char* word : unknown) {
        GameMode mode;
        // A known state is set first, so the test can see that a rejected word leaves the kind,
        // side and time as they were.
        ASSERT_TRUE(mode.update("kick_in_r", GameTime(40, 1)));
        EXPECT_FALSE(mode.update(word, GameTime(41, 0))) << '"' << word << '"';
        EXPECT_EQ(mode.type(), GameMode::KickIn_) << word;
        EXPECT_EQ(mode.side(), RIGHT) << word;
        EXPECT_EQ(mode.time(), GameTime(40, 1)) << word;
        // parse gives the same verdict without going through update: MODE_MAX and NEUTRAL for
        // every one of these words.
        EXPECT_EQ(mode.parse(word).first, GameMode::MODE_MAX) << word;
        EXPECT_EQ(mode.parse(word).second, NEUTRAL) << word;
    }
}

// A goal word, the scoring side it should give, and the left and right scores expected on a fresh
// mode afterwards.
struct GoalCase {
    std::string word;
    SideID side;
    int left;
    int right;
};

TEST(GameMode, GoalWordsStoreTheScorersScoreOnly)
{
    // Worked cases: in goal_r_12abc the side letter is r, the next character is skipped, and the
    // digits 1 and 2 are read before a ends the number, giving 12. 99999999999 exceeds INT_MAX, so
    // the score clamps to it. The last word is ten bytes with a NUL right after the 4, and the
    // score is 4, so reading ends at the NUL even though the string continues.
    const GoalCase cases[] = {
        {"goal_l_3", LEFT, 3, 0},
        {"goal_r_12", RIGHT, 0, 12},
        {"goal_r_12abc", RIGHT, 0, 12},  // reading stops at the first non-digit
        {"goal_lX5", LEFT, 5, 0},        // the character after the prefix is skipped unseen
        {"goal_l_", LEFT, 0, 0},         // no digits
        {"goal_l", LEFT, 0, 0},          // truncated: nothing after the prefix
        {"goal_r", RIGHT, 0, 0},
        {"goal_l_x7", LEFT, 0, 0},
        {"goal_l_ 7", LEFT, 7, 0},       // leading blanks are skipped
        {"goal_r_+4", RIGHT, 0, 4},
        {"goal_l_-2", LEFT, -2, 0},
        {"goal_l_99999999999", LEFT, INT_MAX, 0},  // clamped to the score's range
        {"goal_r_-99999999999", RIGHT, 0, INT_MIN},
        {std::string("goal_l_4\0" "9", 10), LEFT, 4, 0},
    };
    // Each word starts from a fresh mode, so the other team's score stays 0. Every goal word is
    // accepted as AfterGoal_, even one with no digits.
    for (const GoalCase& c : cases) {
        GameMode mode;
        EXPECT_TRUE(mode.update(c.word, GameTime(10, 0))) << c.word;
        EXPECT_EQ(mode.type(), GameMode::AfterGoal_) << c.word;
        EXPECT_EQ(mode.side(), c.side) << c.word;
        EXPECT_EQ(mode.scoreLeft(), c.left) << c.word;
        EXPECT_EQ(mode.scoreRight(), c.right) << c.word;
    }
}

TEST(GameMode, GoalWordKeepsTheOtherTeamsScore)
{
    GameMode mode;
    // A goal word replaces only the scorer's count, so left keeps its 2 after right's goal sets
    // right to 1. The side follows the latest scorer.
    ASSERT_TRUE(mode.update("goal_l_2", GameTime(100, 0)));
    ASSERT_TRUE(mode.update("goal_r_1", GameTime(800, 0)));
    EXPECT_EQ(mode.scoreLeft(), 2);
    EXPECT_EQ(mode.scoreRight(), 1);
    EXPECT_EQ(mode.side(), RIGHT);

    // a goal kick is a table word, not a goal
    ASSERT_TRUE(mode.update("goal_kick_l", GameTime(900, 0)));
    EXPECT_EQ(mode.type(), GameMode::GoalKick_);
    EXPECT_EQ(mode.scoreLeft(), 2);
    EXPECT_EQ(mode.scoreRight(), 1);

    // a truncated goal word announces the scorer's score as 0
    ASSERT_TRUE(mode.update("goal_l", GameTime(950, 0)));
    // goal_l carries no number, so the left score falls from 2 to 0 while right keeps its 1.
    EXPECT_EQ(mode.scoreLeft(), 0);
    EXPECT_EQ(mode.scoreRight(), 1);
}

TEST(GameMode, FreeKickInTheSameStepAsAGoalieCatchKeepsTheCatch)
{
    // One word sent after goalie_catch_ball_l at GameTime(100, 0), the time it arrives, and the
    // kind and side expected afterwards.
    struct Case {
        const char* word;
        GameTime when;
        GameMode::Type type;
        SideID side;
    };
    // The catch is kept only for a free kick to the catching side at the very same time. A
    // different second part, as in (100, 1), or a later cycle gives a plain free kick. A free kick
    // for the other side, or any other kind of word, is taken as it is. foul_r counts as a free
    // kick for LEFT, so it keeps the catch too.
    const Case cases[] = {
        {"free_kick_l", GameTime(100, 0), GameMode::GoalieCatch_, LEFT},
        {"free_kick_l", GameTime(100, 1), GameMode::FreeKick_, LEFT},
        {"free_kick_l", GameTime(101, 0), GameMode::FreeKick_, LEFT},
        {"free_kick_r", GameTime(100, 0), GameMode::FreeKick_, RIGHT},
        {"foul_r", GameTime(100, 0), GameMode::GoalieCatch_, LEFT},  // a free kick for LEFT
        {"kick_in_l", GameTime(100, 0), GameMode::KickIn_, LEFT},
    };
    for (const Case& c : cases) {
        GameMode mode;
        ASSERT_TRUE(mode.update("goalie_catch_ball_l", GameTime(100, 0)));
        EXPECT_TRUE(mode.update(c.word, c.when)) << c.word;
        EXPECT_EQ(mode.type(), c.type) << c.word << ' ' << c.when;
        EXPECT_EQ(mode.side(), c.side) << c.word << ' ' << c.when;
        // Even when the catch is kept, the stored time moves to the later word's time.
        EXPECT_EQ(mode.time(), c.when) << c.word;
    }

    // without a catch before it, the same free kick is taken as it is
    GameMode mode;
    ASSERT_TRUE(mode.update("kick_in_l", GameTime(100, 0)));
    ASSERT_TRUE(mode.update("free_kick_l", GameTime(100, 0)));
    EXPECT_EQ(mode.type(), GameMode::FreeKick_);
}

// The expected answer of each predicate for one word. set_play_left and set_play_right are the
// expected values of both isTeamsSetPlay and isOurSetPlay for that side.
struct PredicateCase {
    const char* word;
    bool stopped;
    bool game_end;
    bool penalty;
    bool set_play_left;
    bool set_play_right;
};

TEST(GameMode, Predicates)
{
    // Stopped words with a set play give it to the non-offending side, e.g. offside_l is a set
    // play for RIGHT. Goal words stop the cycle but are nobody's set play. Kick-offs, kick-ins,
    // corners, goal kicks and catches are set plays for the named side and do not stop the cycle.
    // Penalty kicks, multiple-attack fouls and ball-out fouls are no team's set play.
    const PredicateCase cases[] = {
        // word                   stopped end    penalty left   right
        {"before_kick_off",        true,  false, false, false, false},
        {"goal_l_1",               true,  false, false, false, false},
        {"offside_l",              true,  false, false, false, true},
        {"foul_charge_l",          true,  false, false, false, true},
        {"foul_push_r",            true,  false, false, true,  false},
        {"back_pass_l",            true,  false, false, false, true},
        {"free_kick_fault_r",      true,  false, false, true,  false},
        {"catch_fault_l",          true,  false, false, false, true},
        {"kick_off_l",             false, false, false, true,  false},
        {"kick_in_l",              false, false, false, true,  false},
        {"free_kick_r",            false, false, false, false, true},
        {"foul_l",                 false, false, false, false, true},
        {"corner_kick_l",          false, false, false, true,  false},
        {"goal_kick_r",            false, false, false, false, true},
        {"indirect_free_kick_l",   false, false, false, true,  false},
        {"goalie_catch_ball_r",    false, false, false, false, true},
        {"penalty_kick_l",         false, false, false, false, false},
        {"foul_multiple_attack_l", false, false, false, false, false},
        {"foul_ballout_r",         false, false, false, false, false},
        {"play_on",                false, false, false, false, false},
        {"drop_ball",              false, false, false, false, false},
        {"half_time",              false, false, false, false, false},
        {"pause",                  false, false, false, false, false},
        {"human_judge",            false, false, false, false, false},
        {"time_extended",          false, false, false, false, false},
        {"time_over",              false, true,  false, false, false},
        {"time_up",                false, true,  false, false, false},
        {"time_up_without_a_team", false, true,  false, false, false},
        {"penalty_winner_l",       false, true,  false, false, false},
        {"penalty_winner_r",       false, true,  false, false, false},
        {"penalty_draw",           false, true,  false, false, false},
        {"penalty_setup_l",        false, false, true,  false, false},
        {"penalty_ready_r",        false, false, true,  false, false},
        {"penalty_taken_l",        false, false, true,  false, false},
        {"penalty_miss_r",         false, false, true,  false, false},
        {"penalty_score_l",        false, false, true,  false, false},
        {"penalty_onfield_r",      false, false, true,  false, false},
        {"penalty_foul_l",         false, false, true,  false, false},
    };
    // Each row asks isOurSetPlay with each side in turn as ours, and it must agree with
    // isTeamsSetPlay for that side.
    for (const PredicateCase& c : cases) {
        GameMode mode;
        ASSERT_TRUE(mode.update(c.word, GameTime(5, 0))) << c.word;
        EXPECT_EQ(mode.isServerCycleStoppedMode(), c.stopped) << c.word;
        EXPECT_EQ(mode.isGameEndMode(), c.game_end) << c.word;
        EXPECT_EQ(mode.isPenaltyKickMode(), c.penalty) << c.word;
        EXPECT_EQ(mode.isTeamsSetPlay(LEFT), c.set_play_left) << c.word;
        EXPECT_EQ(mode.isTeamsSetPlay(RIGHT), c.set_play_right) << c.word;
        EXPECT_EQ(mode.isOurSetPlay(LEFT), c.set_play_left) << c.word;
        EXPECT_EQ(mode.isOurSetPlay(RIGHT), c.set_play_right) << c.word;
    }
}

TEST(GameMode, ServerPlayModeNumbers)
{
    struct Case {
        const char* word;
        int number;
    };
    // Sided kinds take a left number and the next one for right, e.g. kick_off_l is 4 and
    // kick_off_r is 5. foul_l reads as a free kick for RIGHT and gets 9. drop_ball shares 3 with
    // play_on. penalty_onfield_l, penalty_foul_r, goalie_catch_ball_l and time_extended all give
    // 50.
    const Case cases[] = {
        {"before_kick_off", 1},     {"time_up", 2},          {"play_on", 3},
        {"drop_ball", 3},           {"kick_off_l", 4},       {"kick_off_r", 5},
        {"kick_in_r", 7},           {"foul_l", 9},           {"corner_kick_l", 10},
        {"goal_kick_r", 13},        {"goal_l_1", 14},        {"goal_r_1", 15},
        {"offside_l", 17},          {"penalty_kick_l", 19},  {"penalty_kick_r", 20},
        {"half_time", 21},          {"pause", 22},           {"human_judge", 23},
        {"foul_charge_r", 25},      {"foul_push_l", 26},     {"foul_multiple_attack_r", 29},
        {"foul_ballout_l", 30},     {"back_pass_r", 33},     {"free_kick_fault_l", 34},
        {"catch_fault_r", 37},      {"indirect_free_kick_l", 38},
        {"penalty_setup_r", 41},    {"penalty_ready_l", 42}, {"penalty_taken_r", 45},
        {"penalty_miss_l", 46},     {"penalty_score_r", 49},
        {"penalty_onfield_l", 50},  {"penalty_foul_r", 50},  {"goalie_catch_ball_l", 50},
        {"time_extended", 50},
    };
    for (const Case& c : cases) {
        GameMode mode;
        ASSERT_TRUE(mode.update(c.word, GameTime(1, 0))) << c.word;
        EXPECT_EQ(static_cast<int>(mode.getServerPlayMode()), c.number) << c.word;
    }
}

TEST(GameMode, PrintWritesTimeLabelAndSide)
{
    struct Case {
        const char* word;  // nullptr: the initial state
        const char* line;
    };
    // Goal and penalty_taken labels follow the closing bracket with no blank. Every goal word
    // prints as goal_? whatever its score. penalty_kick prints Unexpected playmode, and time_up
    // prints game_over.
    const Case cases[] = {
        {nullptr, "[-1, 0] before_kick_off Neutral\n"},
        {"goal_l_1", "[7, 2]goal_? Left\n"},
        {"free_kick_r", "[7, 2] free_kick Right\n"},
        {"penalty_kick_l", "[7, 2] Unexpected playmode Left\n"},
        {"penalty_taken_r", "[7, 2]penalty_taken Right\n"},
        {"time_up", "[7, 2] game_over Neutral\n"},
    };
    for (const Case& c : cases) {
        GameMode mode;
        if (c.word) {
            ASSERT_TRUE(mode.update(c.word, GameTime(7, 2)));
        }
        std::ostringstream os;
        // print returns the stream it was given, so calls can be chained.
        EXPECT_EQ(&mode.print(os), &os);
        EXPECT_EQ(os.str(), c.line);
    }
}

}  // namespace
