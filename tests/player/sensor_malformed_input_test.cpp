// Every sensor parser against cut-off, garbage and wrongly nested messages. Each text is
// copied into a buffer of exactly its length plus the terminating zero, so that reading one
// character past the end is caught by the address sanitizer.

#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/visual_sensor.h>

#include "support/fixture_lines.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using vorn::BodySensor;
using vorn::FullstateSensor;
using vorn::GameTime;
using vorn::VisualSensor;

namespace {

// Copies the text and appends the terminating zero. shrink_to_fit is a non-binding request to drop
// spare capacity, asking that the allocation end at that zero.
std::vector<char> exact_buffer(const std::string& text)
{
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    buf.shrink_to_fit();
    return buf;
}

// -1 stands for an unknown number; otherwise only 1 to 11 pass.
bool valid_unum(int unum) { return unum == -1 || (1 <= unum && unum <= 11); }

// Every distance and direction must be finite, and distances must not fall along the list. The
// start value -1e300 lets the first object pass, and equal distances pass too.
template <typename Cont>
void check_sorted_and_usable(const Cont& list, const std::string& where)
{
    double last = -1.0e300;
    for (const auto& obj : list) {
        EXPECT_TRUE(std::isfinite(obj.dist_)) << where;
        EXPECT_TRUE(std::isfinite(obj.dir_)) << where;
        EXPECT_LE(last, obj.dist_) << where;
        last = obj.dist_;
    }
}

// With known_unum every player must carry 1 to 11, without it exactly -1. Change values are
// checked only when has_vel_ is set, but body, face and arm must be finite for every player,
// whether or not the message gave them.
void check_players(const VisualSensor::PlayerCont& list, bool known_unum, const std::string& where)
{
    check_sorted_and_usable(list, where);
    for (const auto& p : list) {
        EXPECT_GE(p.dist_, 0.0) << where;
        EXPECT_TRUE(known_unum ? (1 <= p.unum_ && p.unum_ <= 11) : p.unum_ == -1) << where;
        if (p.has_vel_) {
            EXPECT_TRUE(std::isfinite(p.dist_chng_) && std::isfinite(p.dir_chng_)) << where;
        }
        EXPECT_TRUE(std::isfinite(p.body_) && std::isfinite(p.face_) && std::isfinite(p.arm_))
            << where;
    }
}

// Feeds one text to every parser whatever its head, so each parser also meets text shaped for
// another. Every parse uses a fresh sensor, so one run's values cannot hide another's; the checks
// only ask that what was kept is usable.
void run_all_parsers(const std::string& text)
{
    const std::vector<char> buf = exact_buffer(text);
    const char* msg = buf.data();
    const std::string where = "[" + text + "]";

    for (const double version : {4.0, 5.0, 6.0, 7.0, 8.0, 12.0, 13.0, 14.0, 15.0}) {
        BodySensor body;
        body.parse1(msg, version, GameTime(1, 0));
        // 0 is accepted beside -1 and 1 to 11.
        EXPECT_TRUE(valid_unum(body.attentiontoUnum()) || body.attentiontoUnum() == 0) << where;
        BodySensor body2;
        body2.parse2(msg, version, GameTime(1, 0));
        EXPECT_TRUE(valid_unum(body2.attentiontoUnum()) || body2.attentiontoUnum() == 0) << where;
    }
    {
        BodySensor body;
        // Both calls start at the text's beginning, and their results go unchecked: this part only
        // requires that they return without reading past the buffer.
        const char* next = nullptr;
        body.parseCollision(msg, &next);
        body.parseFoul(msg, &next);
    }

    for (const double version : {5.9, 15.0}) {
        VisualSensor see;
        // VORNFC is the team name of the known teammate in WELL_FORMED, so that object reaches the
        // teammate list.
        see.parse(msg, "VORNFC", version, GameTime(1, 0));
        check_sorted_and_usable(see.markers(), where);
        check_sorted_and_usable(see.behindMarkers(), where);
        check_sorted_and_usable(see.lines(), where);
        for (const auto& b : see.balls()) {
            EXPECT_TRUE(std::isfinite(b.dist_) && std::isfinite(b.dir_)) << where;
            EXPECT_TRUE(std::isfinite(b.dist_chng_) && std::isfinite(b.dir_chng_)) << where;
        }
        check_players(see.teammates(), true, where);
        check_players(see.opponents(), true, where);
        check_players(see.unknownTeammates(), false, where);
        check_players(see.unknownOpponents(), false, where);
        check_players(see.unknownPlayers(), false, where);
    }

    for (const double version : {7.0, 15.0}) {
        FullstateSensor full;
        full.parse(msg, version, GameTime(1, 0));
        // reverse runs on whatever parse left, empty or half-filled teams included; a player type
        // below -1 fails the check.
        full.reverse();
        for (const auto* team : {&full.leftTeam(), &full.rightTeam()}) {
            for (const auto& p : *team) {
                EXPECT_TRUE(valid_unum(p.unum_)) << where;
                EXPECT_GE(p.type_, -1) << where;
            }
        }
    }
}

// Full messages in several layouts: a sense_body with collision and foul and one without, see
// messages with short and long object names, and fullstate with bracketed player parts and with
// the l_1 and r form.
const char* const WELL_FORMED[] = {
    "(sense_body 812 (view_mode low narrow) (stamina 7012.5 0.93 125000) (speed 0.42 -17)"
    " (head_angle 35) (kick 11) (dash 222) (turn 33) (say 4) (turn_neck 55) (catch 6) (move 7)"
    " (change_view 8) (arm (movable 2) (expires 19) (target 12.5 -48) (count 9))"
    " (focus (target r 7) (count 10)) (tackle (expires 3) (count 12))"
    " (collision (ball) (post)) (foul (charged 5) (card yellow)))",
    "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
    " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
    " (arm (movable 1) (expires 2) (target 3.5 -4) (count 5)) (focus (target l 11) (count 6))"
    " (tackle (expires 7) (count 8)))",
    "(see 12 ((f c t) 10 20) ((g l) 30 -4 0.1 0.2) ((F) 5 170) ((G) 8 -170) ((l b) 15 80)"
    " ((b) 2.5 -10 0.3 1) ((B) 1 179) ((p \"VORNFC\" 7) 3 4 0.1 0.2 30 -40 15 k)"
    " ((p \"opp\" 1 goalie) 40 -3 0 0 10 20) ((p \"opp\") 50 5) ((p) 60 6) ((P) 1 -179))",
    "(see 3 ((flag c t) 10 20) ((goal r) 30 1) ((line t) 5 90) ((ball) 2 3) ((player opp 3) 4 5))",
    "(fullstate 120 (pmode play_on) (vmode high normal) (stamina 7000 0.9 1 120000)"
    " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
    " (score 2 1) ((b) 0.5 -1.25 0.1 -0.2)"
    " ((p l 1 g 0) -50 0 0 0 0 0 (stamina 8000 1 1 130600))"
    " ((p r 7 3) 10 -5 1 0 30 -20 5.5 45 (stamina 6000 0.9 0.95 100000) t y))",
    "(fullstate 50 (pmode play_on) (vmode high normal) (score 3 4) ((b) 1 2 0.5 0.25)"
    " (l_1 -50 0 0 0 90 0 4000 1 1) (r 10 10 5 -0.5 0 -90 45 3500 0.9 0.8))",
};

}  // namespace

// len runs from 0 to the full size inclusive, so both the empty text and the whole message are
// parsed. The two added messages are the first see and sense_body lines fixture_lines gives from
// the capture; ASSERT_FALSE stops the test if either is missing.
TEST(SensorMalformedInput, EveryCutOfEveryMessage)
{
    std::vector<std::string> messages(std::begin(WELL_FORMED), std::end(WELL_FORMED));
    for (const char* file : {"server-capture-v15.txt"}) {
        for (const char* head : {"(see ", "(sense_body "}) {
            const auto lines = vorn_test::fixture_lines(file, head);
            ASSERT_FALSE(lines.empty());
            messages.push_back(lines.front());
        }
    }

    // The parsers' error lines are kept off the test output for the whole loop.
    vorn_test::StreamCapture quiet(std::cerr);
    for (const std::string& msg : messages) {
        for (std::size_t len = 0; len <= msg.size(); ++len) {
            run_all_parsers(msg.substr(0, len));
        }
    }
}

// Unbalanced brackets, texts cut inside a quoted name or a word, too many values, overflowing
// numbers, nan, inf, nan(123), hex floats, objects nested where none belong and a missing opening
// bracket.
TEST(SensorMalformedInput, GarbageAndWrongNesting)
{
    const char* const cases[] = {
        "",
        "(",
        ")",
        "((((((((((((((((",
        "))))))))))))))))",
        "(see",
        "(see ",
        "(see 1 (",
        "(see 1 ((",
        "(see 1 (()",
        "(see 1 (())",
        "(see 1 ((p \"",
        "(see 1 ((p \"a",
        "(see 1 ((p \"VORNFC\" 7",
        "(see 1 ((p \"VORNFC\" 7)",
        "(see 1 ((p \"VORNFC\" 7) 1",
        "(see 1 ((p \"VORNFC\" 7) 1 2 3 4 5 6 7 8 9 10 11 12)",
        "(see 1 ((b) 1e999999 -1e99999 nan inf))",
        "(see 1 ((b) nan(123) 4) ((f c) 0x1p3 -0x10))",
        "(see 1 ((f c) 1 2 ((p) 3 4)) (l) ((l) 1 2) ((l l 1 2)",
        "(see 1 ((f c t)) ((g l)) ((b)) ((p \"x\" 3)))",
        "(see 1 )((b) 1 2)",
        "see 1 ((b) 1 2))",
        "(sense_body",
        "(sense_body 1 (view_mode",
        "(sense_body 1 (view_mode h",
        "(sense_body 1 (view_mode high n",
        "(sense_body 1 (view_mode x) (stamina) (speed) (head_angle) (kick) (dash) (turn) (say)"
        " (turn_neck) (catch) (move) (change_view) (arm) (focus) (tackle) (collision) (foul))",
        "(sense_body 1 (focus (target l",
        "(sense_body 1 (focus (target r 99999999999999999999999) (count 1)))",
        "(collision ",
        "(collision (",
        "(collision (ball",
        "(collision ((((((",
        "(foul (charged",
        "(foul (charged 1) (card",
        "(foul (charged 1) (card red",
        "(fullstate",
        "(fullstate 1 (pmode (vmode (stamina (count (arm (score ((b) ((p",
        "(fullstate 1 ((p l 1 g",
        "(fullstate 1 ((p l 1 g 0) 1 2 3 4 5 6 7",
        "(fullstate 1 p p p p p p p p p p p p p p p p p p p p p p p p p p p",
        "(fullstate 1 ((((((((((((l 1 2 3 4 5 6 7 8 9 10",
    };
    vorn_test::StreamCapture quiet(std::cerr);
    for (const char* text : cases) {
        run_all_parsers(text);
    }

    // random bytes made of the message alphabet, from a fixed seed
    std::mt19937 rng(20240611u);
    // Brackets, quote, space, object letters, digits and number signs, so the random texts are
    // built from the characters the messages use.
    const std::string alphabet = "()\" pglbfFGBPrtkyx0123456789.-+enaiE";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Lengths run from 0 to 200 inclusive; each of the 300 texts runs under three heads and bare,
    // 1200 runs in all.
    std::uniform_int_distribution<int> length(0, 200);
    for (int i = 0; i < 300; ++i) {
        std::string text;
        const int n = length(rng);
        for (int k = 0; k < n; ++k) {
            text += alphabet[pick(rng)];
        }
        for (const char* head : {"(see 1 ", "(sense_body 1 ", "(fullstate 1 ", ""}) {
            run_all_parsers(head + text);
        }
    }
}

TEST(SensorMalformedInput, NullTextReadsAsEmpty)
{
    vorn_test::StreamCapture quiet(std::cerr);
    BodySensor body;
    body.parse1(nullptr, 15.0, GameTime(4, 0));
    // The time is taken even from a null text.
    EXPECT_EQ(body.time(), GameTime(4, 0));
    EXPECT_EQ(body.stamina(), 0.0);  // a text without numbers reads 0
    const char* next = nullptr;
    EXPECT_FALSE(body.parseCollision(nullptr, &next));
    // On null input next stays at nullptr.
    EXPECT_EQ(next, nullptr);
    EXPECT_FALSE(body.parseFoul(nullptr, &next));

    VisualSensor see;
    see.parse("(see 1 ((b) 1 2))", "VORNFC", 15.0, GameTime(1, 0));
    // A null text and null team name after a good parse must clear the ball seen before and still
    // take the new time.
    see.parse(nullptr, nullptr, 15.0, GameTime(2, 0));
    EXPECT_TRUE(see.balls().empty());
    EXPECT_EQ(see.time(), GameTime(2, 0));

    FullstateSensor full;
    full.parse(nullptr, 15.0, GameTime(3, 0));
    EXPECT_TRUE(full.leftTeam().empty());
    EXPECT_EQ(full.time(), GameTime(3, 0));
}
