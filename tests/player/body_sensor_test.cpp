/*
 * Tests BodySensor, which reads a "sense_body" message for a given protocol version into a record
 * that its accessors expose. fields_of copies that record into a Fields struct, and expect_fields
 * compares two such structs field by field. Expected records are built from INITIAL, v4_fields,
 * v7_fields or FULL_V15_FIELDS by overriding only the fields a message sets. Many tests first
 * parse FULL_V15 so that any field a later parse leaves alone still holds a distinct value and
 * shows up. Anything written to std::cerr during a parse is captured and compared as exact text.
 */
#include <vorn/player/body_sensor.h>

#include "support/fixture_lines.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using vorn::BodySensor;
using vorn::GameTime;
using vorn::ViewQuality;
using vorn::ViewWidth;

namespace {

// Every field of the record, so that whole records can be compared in a table.
struct Fields {
    // Aggregate initialization is positional, so the order here must match the order in fields_of
    // and in the INITIAL and FULL_V15_FIELDS tables. Moving a member shifts every value after it
    // without a compile error.
    int quality, width;
    double stamina, effort, capacity, speed_mag, speed_dir, neck;
    int kick, dash, turn, say, turn_neck, catch_, move, change_view;
    int arm_movable, arm_expires;
    double pointto_dist, pointto_dir;
    int pointto_count;
    int att_side, att_unum, att_count;
    int tackle_expires, tackle_count;
    bool none, ball, player, post;
    int charged, card;
};

// Reads every accessor in the same order as the members of Fields. The view quality and width are
// stored as the int returned by type(), so they can be compared against the ViewQuality and
// ViewWidth constants.
Fields fields_of(const BodySensor& s)
{
    return Fields{s.viewQuality().type(), s.viewWidth().type(), s.stamina(), s.effort(),
                  s.staminaCapacity(), s.speedMag(), s.speedDir(), s.neckDir(), s.kickCount(),
                  s.dashCount(), s.turnCount(), s.sayCount(), s.turnNeckCount(), s.catchCount(),
                  s.moveCount(), s.changeViewCount(), s.armMovable(), s.armExpires(),
                  s.pointtoDist(), s.pointtoDir(), s.pointtoCount(), s.attentiontoSide(),
                  s.attentiontoUnum(), s.attentiontoCount(), s.tackleExpires(), s.tackleCount(),
                  s.noneCollided(), s.ballCollided(), s.playerCollided(), s.postCollided(),
                  s.chargedExpires(), s.card()};
}

// Each field gets its own EXPECT_EQ so a failure names the field and the case ("where") instead of
// failing on the whole struct. Doubles are compared exactly, so expected values must be the exact
// values the parser yields.
void expect_fields(const Fields& a, const Fields& e, const std::string& where)
{
// "#f" stringizes the member name, and the adjacent literals join into one message, e.g. " field
// quality".
#define VORN_EXPECT_FIELD(f) EXPECT_EQ(a.f, e.f) << where << " field " #f
    VORN_EXPECT_FIELD(quality);
    VORN_EXPECT_FIELD(width);
    VORN_EXPECT_FIELD(stamina);
    VORN_EXPECT_FIELD(effort);
    VORN_EXPECT_FIELD(capacity);
    VORN_EXPECT_FIELD(speed_mag);
    VORN_EXPECT_FIELD(speed_dir);
    VORN_EXPECT_FIELD(neck);
    VORN_EXPECT_FIELD(kick);
    VORN_EXPECT_FIELD(dash);
    VORN_EXPECT_FIELD(turn);
    VORN_EXPECT_FIELD(say);
    VORN_EXPECT_FIELD(turn_neck);
    VORN_EXPECT_FIELD(catch_);
    VORN_EXPECT_FIELD(move);
    VORN_EXPECT_FIELD(change_view);
    VORN_EXPECT_FIELD(arm_movable);
    VORN_EXPECT_FIELD(arm_expires);
    VORN_EXPECT_FIELD(pointto_dist);
    VORN_EXPECT_FIELD(pointto_dir);
    VORN_EXPECT_FIELD(pointto_count);
    VORN_EXPECT_FIELD(att_side);
    VORN_EXPECT_FIELD(att_unum);
    VORN_EXPECT_FIELD(att_count);
    VORN_EXPECT_FIELD(tackle_expires);
    VORN_EXPECT_FIELD(tackle_count);
    VORN_EXPECT_FIELD(none);
    VORN_EXPECT_FIELD(ball);
    VORN_EXPECT_FIELD(player);
    VORN_EXPECT_FIELD(post);
    VORN_EXPECT_FIELD(charged);
    VORN_EXPECT_FIELD(card);
#undef VORN_EXPECT_FIELD
}

// The initial values of a fresh record.
const Fields INITIAL = {ViewQuality::HIGH, ViewWidth::NORMAL, 4000, 1, -1, 0, 0, 0,
                        0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, 0,
                        vorn::NEUTRAL, 0, 0,
                        0, 0,
                        false, false, false, false,
                        0, vorn::NO_CARD};

// The version-4 message every table starts from, and the record it gives.
const char* const MSG_V4
    = "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5) (kick 1) (dash 2)"
      " (turn 3) (say 4))";

// Quality is not set here because INITIAL already holds HIGH. Capacity stays -1 because a
// version-4 stamina group has only two numbers.
Fields v4_fields()
{
    Fields f = INITIAL;
    f.width = ViewWidth::WIDE;
    f.stamina = 3500;
    f.effort = 0.9;
    f.speed_mag = 0.5;
    f.kick = 1;
    f.dash = 2;
    f.turn = 3;
    f.say = 4;
    return f;
}

// MSG_V4 grown by the version-7 groups, and the record it gives.
const char* const MSG_V7
    = "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
      " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8))";

// Speed now carries a direction of 12, and head_angle, turn_neck, catch, move and change_view are
// new. Everything else comes unchanged from the version-4 record.
Fields v7_fields()
{
    Fields f = v4_fields();
    f.speed_dir = 12;
    f.neck = -20;
    f.turn_neck = 5;
    f.catch_ = 6;
    f.move = 7;
    f.change_view = 8;
    return f;
}

// Every group carries a value that differs from INITIAL and from the other cases. A field that a
// later parse fails to write therefore still shows its FULL_V15 value.
const char* const FULL_V15
    = "(sense_body 812 (view_mode low narrow) (stamina 7012.5 0.93 125000) (speed 0.42 -17)"
      " (head_angle 35) (kick 11) (dash 222) (turn 33) (say 4) (turn_neck 55) (catch 6) (move 7)"
      " (change_view 8) (arm (movable 2) (expires 19) (target 12.5 -48) (count 9))"
      " (focus (target r 7) (count 10)) (tackle (expires 3) (count 12))"
      " (collision (ball) (post)) (foul (charged 5) (card yellow)))";

// FULL_V15 as read by a version-15 client, worked out by hand.
const Fields FULL_V15_FIELDS = {ViewQuality::LOW, ViewWidth::NARROW, 7012.5, 0.93, 125000, 0.42, -17, 35,
                                11, 222, 33, 4, 55, 6, 7, 8,
                                2, 19, 12.5, -48, 9,
                                vorn::RIGHT, 7, 10,
                                3, 12,
                                false, true, false, true,
                                5, vorn::YELLOW};

// The capture covers only the parse1 call, and its text is returned as a string, so "" means
// parse1 printed nothing. The default time (1, 0) is the one used when a case does not care about
// time.
std::string parse1_errors(BodySensor& s, const std::string& msg, double version,
                          GameTime t = GameTime(1, 0))
{
    vorn_test::StreamCapture err(std::cerr);
    s.parse1(msg.c_str(), version, t);
    return err.text();
}

}  // namespace

// A fresh sensor must match INITIAL exactly, and its time starts at (0, 0).
TEST(BodySensor, InitialValues)
{
    const BodySensor s;
    expect_fields(fields_of(s), INITIAL, "fresh");
    EXPECT_EQ(s.time(), GameTime(0, 0));
}

// Lines are taken from two recorded server captures, keeping only those that begin with
// "(sense_body ". The ASSERT stops the test if a fixture is missing or empty, so the loop cannot
// pass vacuously.
TEST(BodySensor, RecordedLinesParseWithoutErrors)
{
    for (const char* file : {"server-capture-v15.txt", "server-capture-v15-kickoff.txt"}) {
        const auto lines = vorn_test::fixture_lines(file, "(sense_body ");
        ASSERT_FALSE(lines.empty()) << file;
        for (const std::string& line : lines) {
            // start from a record full of other values, so that every field must be written
            BodySensor s;
            // Parsing FULL_V15 first puts a non-initial value in every field, so each field of the
            // recorded line must actually be written to reach the expected record.
            EXPECT_EQ(parse1_errors(s, FULL_V15, 15.0), "");
            EXPECT_EQ(parse1_errors(s, line, 15.0, GameTime(40, 2)), "") << line;
            // The same expected record is used for every recorded line, so each line in these
            // fixtures must carry exactly these values.
            Fields e = INITIAL;
            e.capacity = 130600;
            e.stamina = 8000;
            e.att_unum = -1;  // "none"
            e.none = true;
            expect_fields(fields_of(s), e, line);
            // The time comes from the GameTime argument, not from the message.
            EXPECT_EQ(s.time(), GameTime(40, 2));  // the cycle in the message is not read
        }
    }
}

// Checks the hand-worked FULL_V15_FIELDS table and that the time passed in is stored.
TEST(BodySensor, FullMessageFieldByField)
{
    BodySensor s;
    EXPECT_EQ(parse1_errors(s, FULL_V15, 15.0, GameTime(3, 1)), "");
    expect_fields(fields_of(s), FULL_V15_FIELDS, "v15");
    EXPECT_EQ(s.time(), GameTime(3, 1));
}

// Each version's expected record extends an earlier one. Version 5 adds head_angle and turn_neck,
// 6 adds a speed direction, 8 adds the arm, focus and tackle groups, 12 adds collision, 13 adds
// stamina capacity and 14 adds foul.
TEST(BodySensor, EveryProtocolVersionReadsItsOwnGroups)
{
    struct Case {
        double version;
        const char* msg;
        Fields expected;
    };
    Fields v5 = v4_fields();
    v5.neck = -20;
    v5.turn_neck = 5;
    Fields v6 = v5;
    v6.speed_dir = 12;
    Fields v8 = v7_fields();
    v8.arm_movable = 1;
    v8.arm_expires = 2;
    v8.pointto_dist = 3.5;
    v8.pointto_dir = -4;
    v8.pointto_count = 5;
    v8.att_side = vorn::LEFT;
    v8.att_unum = 11;
    v8.att_count = 6;
    v8.tackle_expires = 7;
    v8.tackle_count = 8;
    Fields v12 = v8;
    v12.player = true;
    Fields v13 = v12;
    v13.capacity = 99;
    Fields v14 = v13;
    v14.charged = 4;
    v14.card = vorn::RED;

    const Case cases[] = {
        {4.0, MSG_V4, v4_fields()},
        {5.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5))",
         v5},
        {6.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5))",
         v6},
        {7.0, MSG_V7, v7_fields()},
        {8.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
         " (arm (movable 1) (expires 2) (target 3.5 -4) (count 5)) (focus (target l 11) (count 6))"
         " (tackle (expires 7) (count 8)))",
         v8},
        {12.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
         " (arm (movable 1) (expires 2) (target 3.5 -4) (count 5)) (focus (target l 11) (count 6))"
         " (tackle (expires 7) (count 8)) (collision (player)))",
         v12},
        {13.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9 99) (speed 0.5 12) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
         " (arm (movable 1) (expires 2) (target 3.5 -4) (count 5)) (focus (target l 11) (count 6))"
         " (tackle (expires 7) (count 8)) (collision (player)))",
         v13},
        {14.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9 99) (speed 0.5 12) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
         " (arm (movable 1) (expires 2) (target 3.5 -4) (count 5)) (focus (target l 11) (count 6))"
         " (tackle (expires 7) (count 8)) (collision (player)) (foul (charged 4) (card red)))",
         v14},
    };
    // A fresh sensor per case means any group the version does not read stays at its INITIAL
    // value.
    for (const Case& c : cases) {
        BodySensor s;
        EXPECT_EQ(parse1_errors(s, c.msg, c.version), "") << c.version;
        expect_fields(fields_of(s), c.expected, "version " + std::to_string(c.version));
    }

    // the same full message read by an older client stops where that version stops
    BodySensor s;
    // The error output is deliberately not checked here; only the resulting record is compared.
    parse1_errors(s, FULL_V15, 7.0);
    // Every group above version 7 goes back to its INITIAL value, because the fresh sensor never
    // wrote it.
    Fields e = FULL_V15_FIELDS;
    e.arm_movable = 0;
    e.arm_expires = 0;
    e.pointto_dist = 0;
    e.pointto_dir = 0;
    e.pointto_count = 0;
    e.att_side = vorn::NEUTRAL;
    e.att_unum = 0;
    e.att_count = 0;
    e.tackle_expires = 0;
    e.tackle_count = 0;
    e.ball = false;
    e.post = false;
    e.charged = 0;
    e.card = vorn::NO_CARD;
    e.capacity = -1;
    // below 13 the capacity is not a number of the stamina group: 125000 is skipped by position
    expect_fields(fields_of(s), e, "v15 text at version 7");
}

// The same full message is read at 14, 12 and 13. This shows that capacity is read from 13 on,
// collision from 12 on and foul only from 14 on.
TEST(BodySensor, StaminaCapacityByVersion)
{
    const std::string with_capacity
        = "(sense_body 1 (view_mode high normal) (stamina 8000 1 1300) (speed 0 0) (head_angle 0)"
          " (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0)"
          " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0))"
          " (tackle (expires 0) (count 0)) (collision (ball)) (foul (charged 6) (card red)))";
    BodySensor s14;
    s14.parse1(with_capacity.c_str(), 14.0, GameTime(1, 0));
    EXPECT_EQ(s14.staminaCapacity(), 1300);
    EXPECT_EQ(s14.card(), vorn::RED);

    BodySensor s12;
    s12.parse1(with_capacity.c_str(), 12.0, GameTime(1, 0));
    // At version 12 the third stamina number is not taken as capacity, so capacity keeps its
    // initial -1.
    EXPECT_EQ(s12.staminaCapacity(), -1);
    EXPECT_TRUE(s12.ballCollided());     // collision read
    EXPECT_EQ(s12.chargedExpires(), 0);  // foul not read
    EXPECT_EQ(s12.card(), vorn::NO_CARD);

    // at 13, a group without capacity keeps the previous one
    BodySensor s13;
    const std::string no_capacity
        = "(sense_body 1 (view_mode high normal) (stamina 7000 0.8) (speed 0 0) (head_angle 0)"
          " (kick 0) (dash 0) (turn 0) (say 0))";
    // No capacity has been seen yet, so the initial -1 remains.
    s13.parse1(no_capacity.c_str(), 13.0, GameTime(1, 0));
    EXPECT_EQ(s13.staminaCapacity(), -1);
    s13.parse1(with_capacity.c_str(), 13.0, GameTime(2, 0));
    // The message without capacity still updates stamina to 7000, but capacity keeps the 1300 from
    // the message at time (2, 0).
    s13.parse1(no_capacity.c_str(), 13.0, GameTime(3, 0));
    EXPECT_EQ(s13.staminaCapacity(), 1300);
    EXPECT_EQ(s13.stamina(), 7000);
}

// Each case starts from a sensor set to "low wide", so a word that is not read leaves LOW or WIDE
// in place.
TEST(BodySensor, ViewModeWordsAndErrors)
{
    struct Case {
        const char* mode;
        int quality, width;
        const char* error;
    };
    const Case cases[] = {
        {"low narrow", ViewQuality::LOW, ViewWidth::NARROW, ""},
        {"high wide", ViewQuality::HIGH, ViewWidth::WIDE, ""},
        {"low normal", ViewQuality::LOW, ViewWidth::NORMAL, ""},
        // the width keeps its earlier value (WIDE, set first below) on an unknown word
        {"low nxrrow", ViewQuality::LOW, ViewWidth::WIDE, "sense_body: Unknown View Width\n"},
        {"medium narrow", ViewQuality::LOW, ViewWidth::NARROW, "sense_body: Unknown View Quality\n"},
    };
    // The "medium narrow" case shows that an unknown quality word keeps the earlier LOW but the
    // width word after it is still read as NARROW.
    for (const Case& c : cases) {
        BodySensor s;
        s.parse1("(sense_body 1 (view_mode low wide) (stamina 1 1) (speed 0) (kick 0) (dash 0)"
                 " (turn 0) (say 0))",
                 4.0, GameTime(1, 0));
        const std::string msg = std::string("(sense_body 2 (view_mode ") + c.mode
                                + ") (stamina 1 1) (speed 0) (kick 0) (dash 0) (turn 0) (say 0))";
        EXPECT_EQ(parse1_errors(s, msg, 4.0), c.error) << c.mode;
        EXPECT_EQ(s.viewQuality().type(), c.quality) << c.mode;
        EXPECT_EQ(s.viewWidth().type(), c.width) << c.mode;
    }
}

TEST(BodySensor, FocusTargets)
{
    struct Case {
        const char* focus;
        int side, unum, count;
        const char* error;
    };
    const Case cases[] = {
        {"(target none) (count 3)", vorn::NEUTRAL, -1, 3, ""},
        {"(target r 7) (count 4)", vorn::RIGHT, 7, 4, ""},
        {"(target l 1) (count 0)", vorn::LEFT, 1, 0, ""},
        {"(target l 12) (count 2)", vorn::LEFT, -1, 2, ""},  // not a uniform number
        {"(target r 0) (count 2)", vorn::RIGHT, -1, 2, ""},
        // an unknown target leaves side and number (here from FULL_V15: RIGHT 7)
        {"(target x) (count 5)", vorn::RIGHT, 7, 5,
         "sense_body: focus ?? [x) (count 5)) (tackle (expires 0) (count 0)))\n"},
    };
    for (const Case& c : cases) {
        BodySensor s;
        s.parse1(FULL_V15, 15.0, GameTime(1, 0));
        const std::string msg
            = std::string("(sense_body 2 (view_mode high normal) (stamina 1 1) (speed 0 0)"
                          " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0)"
                          " (catch 0) (move 0) (change_view 0)"
                          " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus ")
              + c.focus + ") (tackle (expires 0) (count 0)))";
        // Version 8 is used so the message can end after the tackle group; the collision and foul
        // groups are not expected at this version.
        EXPECT_EQ(parse1_errors(s, msg, 8.0), c.error) << c.focus;
        EXPECT_EQ(s.attentiontoSide(), c.side) << c.focus;
        EXPECT_EQ(s.attentiontoUnum(), c.unum) << c.focus;
        EXPECT_EQ(s.attentiontoCount(), c.count) << c.focus;
    }
}

// Every case starts from FULL_V15 (ball and post collided, charge 5, yellow card). Errors carry
// the "[7, 0]" prefix from the GameTime passed to parse1.
TEST(BodySensor, CollisionAndFoulGroups)
{
    struct Case {
        const char* tail;  // what follows the tackle group
        bool none, ball, player, post;
        int charged, card;
        const char* error;  // after the "[7, 0]" time prefix, when not empty
    };
    const Case cases[] = {
        {"(collision none) (foul (charged 0) (card none))", true, false, false, false, 0,
         vorn::NO_CARD, ""},
        {"(collision (ball) (post)) (foul (charged 5) (card yellow))", false, true, false, true, 5,
         vorn::YELLOW, ""},
        {"(collision (player)) (foul (charged 2) (card red))", false, false, true, false, 2,
         vorn::RED, ""},
        {"(collision (ball) (wall)) (foul (charged 1) (card none))", false, true, false, false, 1,
         vorn::NO_CARD, " sense_body. Unknown collision type [wall]\n"},
        {"(collision (ball)) (foul (charged 1) (card blue))", false, true, false, false, 1,
         vorn::NO_CARD, " sense_body. unknown card type [blue]\n"},
        // a refused collision group leaves the flags of the earlier message (FULL_V15)
        {"(colision none) (foul (charged 1) (card red))", false, true, false, true, 5, vorn::YELLOW,
         " sense_body. illegal collision tag [(colision none) (foul (charged 1) (card red)))]\n"
         "[7, 0] sense_body. illegal foul charge expires [ none) (foul (charged 1) (card red)))]\n"},
        {"(collision none) (foul (charged x) (card red))", true, false, false, false, 5,
         vorn::YELLOW, " sense_body. illegal foul charge expires [ (charged x) (card red)))]\n"},
        // the charge stays stored when the card cannot be read
        {"(collision none) (foul (charged 3) (kard red))", true, false, false, false, 3,
         vorn::YELLOW, " sense_body. illegal card information [(kard red)))]\n"},
        {"(collision none) (foul (charged 3) (card verylongword))", true, false, false, false, 3,
         vorn::YELLOW, " sense_body. illegal card information [(card verylongword)))]\n"},
        // a name longer than 15 characters ends the list; the foul step then starts at that
        // name's "(" and cannot find its charge
        {"(collision (ball) (abcdefghijklmnopq) (post)) (foul (charged 0) (card none))", false,
         true, false, false, 5, vorn::YELLOW,
         " sense_body. illegal foul charge expires [ (post)) (foul (charged 0) (card none)))]\n"},
    };
    for (const Case& c : cases) {
        BodySensor s;
        s.parse1(FULL_V15, 15.0, GameTime(1, 0));
        const std::string msg
            = std::string("(sense_body 2 (view_mode high normal) (stamina 1 1 1) (speed 0 0)"
                          " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0)"
                          " (catch 0) (move 0) (change_view 0)"
                          " (arm (movable 0) (expires 0) (target 0 0) (count 0))"
                          " (focus (target none) (count 0)) (tackle (expires 0) (count 0)) ")
              + c.tail + ")";
        const std::string err = parse1_errors(s, msg, 15.0, GameTime(7, 0));
        // An empty c.error means no output at all, not even the time prefix.
        EXPECT_EQ(err, c.error[0] ? std::string("[7, 0]") + c.error : std::string()) << c.tail;
        EXPECT_EQ(s.noneCollided(), c.none) << c.tail;
        EXPECT_EQ(s.ballCollided(), c.ball) << c.tail;
        EXPECT_EQ(s.playerCollided(), c.player) << c.tail;
        EXPECT_EQ(s.postCollided(), c.post) << c.tail;
        EXPECT_EQ(s.chargedExpires(), c.charged) << c.tail;
        EXPECT_EQ(s.card(), c.card) << c.tail;
    }
}

// Calls the collision and foul steps directly. On success each one sets its out-pointer to the
// text just past its own group, so the steps can be chained.
TEST(BodySensor, CollisionAndFoulStepsReportWhereToContinue)
{
    BodySensor s;
    const char* text = "(collision (ball) (player)) (foul (charged 1) (card red)))";
    const char* next = nullptr;
    ASSERT_TRUE(s.parseCollision(text, &next));
    EXPECT_STREQ(next, "(foul (charged 1) (card red)))");
    const char* after = nullptr;
    ASSERT_TRUE(s.parseFoul(next, &after));
    // Only the ")" that closes sense_body remains after the foul group.
    EXPECT_STREQ(after, ")");
    EXPECT_TRUE(s.ballCollided());
    EXPECT_TRUE(s.playerCollided());
    EXPECT_EQ(s.card(), vorn::RED);

    const char* untouched = text;
    // The capture keeps the failure message off the test output; its text is not checked.
    vorn_test::StreamCapture err(std::cerr);
    EXPECT_FALSE(s.parseCollision("(foul none)", &untouched));
    // On failure the out-pointer is not written and the earlier collision flags are kept.
    EXPECT_EQ(untouched, text);
    EXPECT_TRUE(s.ballCollided());
}

// A version-4 message after FULL_V15 changes only the groups it contains. Capacity 125000, speed
// direction -17 and every later group keep their FULL_V15 values.
TEST(BodySensor, SecondParseOverwritesOnlyWhatItReads)
{
    BodySensor s;
    s.parse1(FULL_V15, 15.0, GameTime(1, 0));
    s.parse1("(sense_body 2 (view_mode high wide) (stamina 100 0.5) (speed 1) (kick 90) (dash 91)"
             " (turn 92) (say 93))",
             4.0, GameTime(2, 0));
    Fields e = FULL_V15_FIELDS;
    e.quality = ViewQuality::HIGH;
    e.width = ViewWidth::WIDE;
    e.stamina = 100;
    e.effort = 0.5;
    e.speed_mag = 1;
    e.kick = 90;
    e.dash = 91;
    e.turn = 92;
    e.say = 93;
    expect_fields(fields_of(s), e, "v4 after v15");
}

// parse2 must yield the same records as parse1 for versions 4 to 7 and 12, with no output. Every
// case also stores the time passed in.
TEST(BodySensor, PatternParserReadsOlderForms)
{
    struct Case {
        double version;
        const char* msg;
        Fields expected;
        const char* error;
    };
    // Quality is set to LOW because the version-12 message asks for "low wide", unlike the "high"
    // used by the other messages.
    Fields v12 = v7_fields();
    v12.quality = ViewQuality::LOW;
    v12.arm_movable = 1;
    v12.arm_expires = 2;
    v12.pointto_dist = 3.5;
    v12.pointto_dir = -4;
    v12.pointto_count = 5;
    v12.att_side = vorn::RIGHT;
    v12.att_unum = 3;
    v12.att_count = 6;
    v12.tackle_expires = 7;
    v12.tackle_count = 8;
    v12.post = true;
    Fields v5 = v4_fields();
    v5.neck = -20;
    v5.turn_neck = 5;
    Fields v6 = v5;
    v6.speed_dir = 12;

    const Case cases[] = {
        {4.0, MSG_V4, v4_fields(), ""},
        {5.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5))",
         v5, ""},
        {6.0,
         "(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5))",
         v6, ""},
        {7.0, MSG_V7, v7_fields(), ""},
        {12.0,
         "(sense_body 50 (view_mode low wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
         " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
         " (arm (movable 1) (expires 2) (target 3.5 -4) (count 5)) (focus (target r 3) (count 6))"
         " (tackle (expires 7) (count 8)) (collision (post)))",
         v12, ""},
    };
    for (const Case& c : cases) {
        BodySensor s;
        vorn_test::StreamCapture err(std::cerr);
        s.parse2(c.msg, c.version, GameTime(9, 0));
        EXPECT_EQ(err.text(), c.error) << c.version;
        expect_fields(fields_of(s), c.expected, "parse2 " + std::to_string(c.version));
        EXPECT_EQ(s.time(), GameTime(9, 0));
    }
}

TEST(BodySensor, PatternParserFailures)
{
    // the patterns know no stamina capacity: a version-15 text matches none of them
    BodySensor s;
    s.parse1(FULL_V15, 15.0, GameTime(1, 0));
    {
        vorn_test::StreamCapture err(std::cerr);
        s.parse2("(sense_body 0 (view_mode high wide) (stamina 8000 1 130600) (speed 0 0))", 15.0,
                 GameTime(2, 0));
        EXPECT_EQ(err.text(), "parse2 error\n");
    }
    EXPECT_EQ(s.viewQuality().type(), ViewQuality::LOW);  // view mode left alone
    EXPECT_EQ(s.viewWidth().type(), ViewWidth::NARROW);

    // An unknown focus target is reported, but the rest of the message is still read, as
    // tackleCount 8 shows.
    BodySensor t;
    vorn_test::StreamCapture err(std::cerr);
    t.parse2("(sense_body 50 (view_mode high wide) (stamina 3500 0.9) (speed 0.5 12) (head_angle -20)"
             " (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
             " (arm (movable 1) (expires 2) (target 3.5 -4) (count 5)) (focus (target q) (count 6))"
             " (tackle (expires 7) (count 8)))",
             8.0, GameTime(2, 0));
    EXPECT_EQ(err.text(), "Received unknown attentionto target [q]\n");
    EXPECT_EQ(t.attentiontoSide(), vorn::NEUTRAL);
    // The fresh sensor's unum of 0 becomes -1, so parse2 writes the number even when the target is
    // unknown.
    EXPECT_EQ(t.attentiontoUnum(), -1);
    EXPECT_EQ(t.tackleCount(), 8);
}

// Groups in the dump are separated by blank lines. The short count names are padded so the values
// line up, and capacity, collision and foul are not printed.
TEST(BodySensor, PrintedDump)
{
    BodySensor s;
    s.parse1(FULL_V15, 15.0, GameTime(3, 1));
    std::ostringstream os;
    s.print(os);
    EXPECT_EQ(os.str(),
              "sense_body[3, 1]\n view_quality: low\n view_width: narrow\n stamina: 7012.5"
              "\n effort: 0.93\n speed-mag: 0.42\n speed-dir: -17\n neck_angle: 35\n"
              "\n kick:  11\n dash:  222\n turn:  33\n say:   4\n turn_neck: 55\n catch: 6"
              "\n move:  7\n change_view: 8\n attentionto: 10\n pointto: 9\n tackle: 12\n"
              "\n arm-movable: 2\n arm-expire:  19\n pointto-dist: 12.5\n pointto-dir:  -48\n"
              "\n attentionto-side: right\n attentionto-num: 7\n tackle-expires: 3\n");
}
