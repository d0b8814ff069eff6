/*
 * Checks how FullstateSensor reads a fullstate message: ball, scores and one entry per player. It
 * covers two forms. The grouped form is parsed here with 15.0 or 14.0, and its head may or may not
 * carry a stamina group. The flat form is parsed with 7.0. Each test builds the message text,
 * calls parse, then reads the results through the time, score, ball and team accessors. Some tests
 * then call reverse or print on the same object. Each parse replaces the teams from the previous
 * one, and an entry cut off before its end is dropped.
 */
#include <vorn/player/fullstate_sensor.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using vorn::FullstateSensor;
using vorn::GameTime;

namespace {

// Head with the agent's own "(stamina ...)" group. The head below is the same text without it, so
// BODY must give the same players after either head.
const char* const HEAD_WITH_STAMINA
    = "(fullstate 120 (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
      " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))";
const char* const HEAD_WITHOUT_STAMINA
    = "(fullstate 120 (pmode play_on) (vmode high normal)"
      " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))";
// Four entries. Each has a side and number, an optional "g" for goalie, the type, then the
// position, velocity, body and neck. The "(p r 7 3)" entry adds two pointing numbers, 5.5 and 45.
// After the stamina group come the letters: "k" sets kicked_, "t" sets tackle_, "f" sets charged_,
// and "y" or "r" set the card. The last stamina group has only three numbers, and the final ")"
// closes the whole message.
const char* const BODY
    = " (score 2 1) ((b) 0.5 -1.25 0.1 -0.2)"
      " ((p l 1 g 0) -50 0 0 0 0 0 (stamina 8000 1 1 130600))"
      " ((p l 5 2) -10.5 3 0.2 -0.1 45 -30 (stamina 7500 0.95 0.98 130000) k)"
      " ((p r 7 3) 10 -5 1 0 30 -20 5.5 45 (stamina 6000 0.9 0.95 100000) t y)"
      " ((p r 1 g 4) 50 0 0 0 -170 10 (stamina 8000 1 1) f r))";

// One row of expected values per player entry. A capacity or pdist of -1 and a pdir of 0 are what
// an entry without those parts yields.
struct Expected {
    int side, unum;
    bool goalie;
    int type;
    double x, y, vx, vy, body, neck, stamina, effort, recovery, capacity, pdist, pdir;
    bool kicked, tackle, charged;
    int card;
};

// Compares every field separately and tags each failure with where, so a mismatch names both the
// player and the field.
void expect_player(const FullstateSensor::PlayerT& p, const Expected& e, const std::string& where)
{
    EXPECT_EQ(p.side_, e.side) << where;
    EXPECT_EQ(p.unum_, e.unum) << where;
    EXPECT_EQ(p.goalie_, e.goalie) << where;
    EXPECT_EQ(p.type_, e.type) << where;
    EXPECT_DOUBLE_EQ(p.pos_.x, e.x) << where;
    EXPECT_DOUBLE_EQ(p.pos_.y, e.y) << where;
    EXPECT_DOUBLE_EQ(p.vel_.x, e.vx) << where;
    EXPECT_DOUBLE_EQ(p.vel_.y, e.vy) << where;
    EXPECT_DOUBLE_EQ(p.body_, e.body) << where;
    EXPECT_DOUBLE_EQ(p.neck_, e.neck) << where;
    EXPECT_DOUBLE_EQ(p.stamina_, e.stamina) << where;
    EXPECT_DOUBLE_EQ(p.effort_, e.effort) << where;
    EXPECT_DOUBLE_EQ(p.recovery_, e.recovery) << where;
    EXPECT_DOUBLE_EQ(p.stamina_capacity_, e.capacity) << where;
    EXPECT_DOUBLE_EQ(p.pointto_dist_, e.pdist) << where;
    EXPECT_DOUBLE_EQ(p.pointto_dir_, e.pdir) << where;
    EXPECT_EQ(p.kicked_, e.kicked) << where;
    EXPECT_EQ(p.tackle_, e.tackle) << where;
    EXPECT_EQ(p.charged_, e.charged) << where;
    EXPECT_EQ(p.card_, e.card) << where;
}

// BODY worked out by hand.
const Expected LEFT1 = {vorn::LEFT, 1, true, 0, -50, 0, 0, 0, 0, 0, 8000, 1, 1, 130600, -1, 0,
                        false, false, false, vorn::NO_CARD};
const Expected LEFT5 = {vorn::LEFT, 5, false, 2, -10.5, 3, 0.2, -0.1, 45, -30, 7500, 0.95, 0.98,
                        130000, -1, 0, true, false, false, vorn::NO_CARD};
const Expected RIGHT7 = {vorn::RIGHT, 7, false, 3, 10, -5, 1, 0, 30, -20, 6000, 0.9, 0.95, 100000,
                         5.5, 45, false, true, false, vorn::YELLOW};
// The "(p r 1 g 4)" entry's stamina group has no fourth number, so its capacity stays at -1. Its
// letters "f r" give charged_ and a red card.
const Expected RIGHT1 = {vorn::RIGHT, 1, true, 4, 50, 0, 0, 0, -170, 10, 8000, 1, 1, -1, -1, 0,
                         false, false, true, vorn::RED};

}  // namespace

// The time comes from the GameTime argument, (120, 3), and not from the 120 in the text. Both
// heads must give identical results.
TEST(FullstateSensor, Version8FormWithAndWithoutTheStaminaGroup)
{
    for (const char* head : {HEAD_WITH_STAMINA, HEAD_WITHOUT_STAMINA}) {
        FullstateSensor s;
        const std::string msg = std::string(head) + BODY;
        s.parse(msg.c_str(), 15.0, GameTime(120, 3));
        EXPECT_EQ(s.time(), GameTime(120, 3));
        EXPECT_EQ(s.leftScore(), 2);
        EXPECT_EQ(s.rightScore(), 1);
        EXPECT_DOUBLE_EQ(s.ball().pos_.x, 0.5);
        EXPECT_DOUBLE_EQ(s.ball().pos_.y, -1.25);
        EXPECT_DOUBLE_EQ(s.ball().vel_.x, 0.1);
        EXPECT_DOUBLE_EQ(s.ball().vel_.y, -0.2);
        // Players are kept in message order within each team, so index 0 is the first entry of
        // that side.
        ASSERT_EQ(s.leftTeam().size(), 2u);
        ASSERT_EQ(s.rightTeam().size(), 2u);
        expect_player(s.leftTeam()[0], LEFT1, "l1");
        expect_player(s.leftTeam()[1], LEFT5, "l5");
        expect_player(s.rightTeam()[0], RIGHT7, "r7");
        expect_player(s.rightTeam()[1], RIGHT1, "r1");
    }
}

// Of the action letters, only the first one sets its flag: "k t" gives kicked_ but no tackle_. A
// card letter after an action letter is still read, so "t r" gives tackle_ and a red card.
TEST(FullstateSensor, OnlyTheFirstFlagLetterCounts)
{
    FullstateSensor s;
    const std::string msg = std::string(HEAD_WITHOUT_STAMINA)
                            + " (score 0 0) ((b) 0 0 0 0)"
                              " ((p l 9 0) 1 2 0 0 0 0 (stamina 1 1 1 1) k t)"
                              " ((p l 10 0) 1 2 0 0 0 0 (stamina 1 1 1 1) t r))";
    s.parse(msg.c_str(), 14.0, GameTime(1, 0));
    ASSERT_EQ(s.leftTeam().size(), 2u);
    EXPECT_TRUE(s.leftTeam()[0].kicked_);
    EXPECT_FALSE(s.leftTeam()[0].tackle_);
    EXPECT_EQ(s.leftTeam()[0].card_, vorn::NO_CARD);
    EXPECT_TRUE(s.leftTeam()[1].tackle_);
    EXPECT_EQ(s.leftTeam()[1].card_, vorn::RED);
}

// A uniform number outside 1..11 becomes -1 but the type is kept, and a type below 0 becomes -1
// but the number is kept. An overflowing twenty-digit number also becomes -1, and pos_.x still
// reads 1.0, so the parse goes on past the bad number.
TEST(FullstateSensor, NumbersOutOfRangeBecomeUnknown)
{
    struct Case {
        const char* name;
        int unum, type;
    };
    const Case cases[] = {
        {"p l 11 0", 11, 0},
        {"p l 12 0", -1, 0},
        {"p l 0 3", -1, 3},
        {"p l -4 3", -1, 3},
        {"p l 99999999999999999999 1", -1, 1},
        {"p l 3 -2", 3, -1},
    };
    for (const Case& c : cases) {
        FullstateSensor s;
        const std::string msg = std::string(HEAD_WITHOUT_STAMINA) + " (score 0 0) ((b) 0 0 0 0) (("
                                + c.name + ") 1 2 0 0 0 0 (stamina 1 1 1 1)))";
        s.parse(msg.c_str(), 15.0, GameTime(1, 0));
        ASSERT_EQ(s.leftTeam().size(), 1u) << c.name;
        EXPECT_EQ(s.leftTeam()[0].unum_, c.unum) << c.name;
        EXPECT_EQ(s.leftTeam()[0].type_, c.type) << c.name;
        EXPECT_DOUBLE_EQ(s.leftTeam()[0].pos_.x, 1.0) << c.name;
    }
}

// reverse negates the ball's position and velocity and each player's position and velocity. It
// also turns each body by 180 degrees: 30 becomes -150, 45 becomes -135 and -170 becomes 10.
TEST(FullstateSensor, ReverseMirrorsToTheOtherHalf)
{
    FullstateSensor s;
    const std::string msg = std::string(HEAD_WITH_STAMINA) + BODY;
    s.parse(msg.c_str(), 15.0, GameTime(1, 0));
    s.reverse();

    EXPECT_DOUBLE_EQ(s.ball().pos_.x, -0.5);
    EXPECT_DOUBLE_EQ(s.ball().pos_.y, 1.25);
    EXPECT_DOUBLE_EQ(s.ball().vel_.x, -0.1);
    EXPECT_DOUBLE_EQ(s.ball().vel_.y, 0.2);

    // teams stay where they are; neck, pointing and scores do not change
    Expected r7 = RIGHT7;
    r7.x = -10;
    r7.y = 5;
    r7.vx = -1;
    r7.vy = 0;
    r7.body = -150;
    Expected r1 = RIGHT1;
    r1.x = -50;
    r1.body = 10;
    Expected l5 = LEFT5;
    l5.x = 10.5;
    l5.y = -3;
    l5.vx = -0.2;
    l5.vy = 0.1;
    l5.body = -135;
    Expected l1 = LEFT1;
    l1.x = 50;
    // A body of 0 turned by 180 comes out as 180, not -180.
    l1.body = 180;
    ASSERT_EQ(s.leftTeam().size(), 2u);
    ASSERT_EQ(s.rightTeam().size(), 2u);
    expect_player(s.leftTeam()[0], l1, "l1");
    expect_player(s.leftTeam()[1], l5, "l5");
    expect_player(s.rightTeam()[0], r7, "r7");
    expect_player(s.rightTeam()[1], r1, "r1");
    EXPECT_EQ(s.leftScore(), 2);
    EXPECT_EQ(s.rightScore(), 1);
}

// The second message has a single right-side entry. Its left team is empty and its score is 3, so
// nothing from the first parse is kept.
TEST(FullstateSensor, EachParseStartsTheTeamsAfresh)
{
    FullstateSensor s;
    const std::string full = std::string(HEAD_WITH_STAMINA) + BODY;
    s.parse(full.c_str(), 15.0, GameTime(1, 0));
    const std::string one = std::string(HEAD_WITH_STAMINA)
                            + " (score 3 3) ((b) 1 1 0 0) ((p r 9 0) 5 5 0 0 0 0 (stamina 1 1 1)))";
    s.parse(one.c_str(), 15.0, GameTime(2, 0));
    EXPECT_TRUE(s.leftTeam().empty());
    ASSERT_EQ(s.rightTeam().size(), 1u);
    EXPECT_EQ(s.rightTeam()[0].unum_, 9);
    EXPECT_EQ(s.leftScore(), 3);
}

// In the flat form each entry is a side tag followed by nine numbers: position, velocity, body,
// neck, stamina, effort and recovery. "l_1" and "r 10" both name a player.
TEST(FullstateSensor, OlderForm)
{
    FullstateSensor s;
    s.parse("(fullstate 50 (pmode play_on) (vmode high normal) (score 3 4) ((b) 1 2 0.5 0.25)"
            " (l_1 -50 0 0 0 90 0 4000 1 1) (r 10 10 5 -0.5 0 -90 45 3500 0.9 0.8))",
            7.0, GameTime(50, 0));
    EXPECT_EQ(s.leftScore(), 3);
    EXPECT_EQ(s.rightScore(), 4);
    EXPECT_DOUBLE_EQ(s.ball().pos_.x, 1);
    EXPECT_DOUBLE_EQ(s.ball().pos_.y, 2);
    EXPECT_DOUBLE_EQ(s.ball().vel_.x, 0.5);
    EXPECT_DOUBLE_EQ(s.ball().vel_.y, 0.25);
    ASSERT_EQ(s.leftTeam().size(), 1u);
    ASSERT_EQ(s.rightTeam().size(), 1u);
    // no goalie flag, type, capacity, pointing, flags or card in this form
    expect_player(s.leftTeam()[0],
                  {vorn::LEFT, 1, false, 0, -50, 0, 0, 0, 90, 0, 4000, 1, 1, -1, -1, 0, false,
                   false, false, vorn::NO_CARD},
                  "l1");
    // a two-digit number: the values are read after it, not at a fixed place
    expect_player(s.rightTeam()[0],
                  {vorn::RIGHT, 10, false, 0, 10, 5, -0.5, 0, -90, 45, 3500, 0.9, 0.8, -1, -1, 0,
                   false, false, false, vorn::NO_CARD},
                  "r10");
}

TEST(FullstateSensor, CutOffEntriesAreLeftOut)
{
    const std::string full = std::string(HEAD_WITH_STAMINA) + BODY;
    // cut inside the last entry's stamina group, then inside the third entry's position
    const std::string cut1 = full.substr(0, full.find("(stamina 8000 1 1) f r") + 12);
    // Adding 4 keeps "10 -", which cuts the first right entry inside its position, so no right
    // player is kept. The score is read in both cases.
    const std::string cut2 = full.substr(0, full.find("10 -5 1 0") + 4);
    struct Case {
        std::string msg;
        std::size_t left, right;
    };
    const Case cases[] = {{cut1, 2, 1}, {cut2, 2, 0}};
    for (const Case& c : cases) {
        FullstateSensor s;
        s.parse(c.msg.c_str(), 15.0, GameTime(1, 0));
        EXPECT_EQ(s.leftTeam().size(), c.left) << c.msg;
        EXPECT_EQ(s.rightTeam().size(), c.right) << c.msg;
        EXPECT_EQ(s.leftScore(), 2);
    }

    // A flat-form message cut inside the "r 10" entry keeps the complete "l_1" entry and drops the
    // cut one.
    FullstateSensor old;
    old.parse("(fullstate 50 (pmode play_on) (vmode high normal) (score 3 4) ((b) 1 2 0.5 0.25)"
              " (l_1 -50 0 0 0 90 0 4000 1 1) (r 10 10 5 -0.5 0 -90",
              7.0, GameTime(50, 0));
    EXPECT_EQ(old.leftTeam().size(), 1u);
    EXPECT_TRUE(old.rightTeam().empty());
}

TEST(FullstateSensor, PrintedDump)
{
    FullstateSensor s;
    const std::string msg = std::string(HEAD_WITHOUT_STAMINA)
                            + " (score 2 1) ((b) 0.5 -1.25 0.3 -0.4)"
                              " ((p l 5 2) -10.5 3 0.2 -0.1 170 20 (stamina 7500 0.95 0.98 130000) k)"
                              " ((p r 7 3) 10 -5 1 0 30 -20 5.5 45 (stamina 6000 0.9 0.95) t y))";
    s.parse(msg.c_str(), 15.0, GameTime(120, 3));
    std::ostringstream os;
    s.print(os);
    // the ball's speed follows its velocity directly; h is body + neck normalised
    // (170 + 20 -> -170); players end without a line end
    EXPECT_EQ(os.str(),
              "Fullstate: [120, 3] score 2 - 1\n"
              "FS ball (0.5, -1.25)(0.3, -0.4)0.5\n"
              "FS player: side:1 unum:5 goalie:0 type:2\n"
              "    pos:(-10.5, 3) vel:(0.2, -0.1) b:170 n:20 h:-170 s:7500 e:0.95 r:0.98"
              " pdist:-1 pdir:0"
              "FS player: side:-1 unum:7 goalie:0 type:3\n"
              "    pos:(10, -5) vel:(1, 0) b:30 n:-20 h:10 s:6000 e:0.9 r:0.95 pdist:5.5 pdir:45");
}
