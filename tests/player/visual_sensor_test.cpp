/*
 * Tests how the visual sensor parses "see" messages. Each test passes message text to parse with a
 * team name, a protocol version and a game time. It then checks the per-kind object lists, the
 * exact text written to std::cerr, the sensor's time and the opponent team name it learned.
 * parse_at wraps one parse in a capture of the error stream, so an empty result means the parser
 * raised no complaint. total_objects adds the nine lists together, so one assertion can show that
 * nothing was recorded anywhere. Most cases use a fresh sensor, but some reuse one to show that a
 * repeated game time is ignored and that a new time replaces every list.
 */
#include <vorn/player/visual_sensor.h>

#include "support/fixture_lines.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

using vorn::GameTime;
using vorn::VisualSensor;

namespace {

// Passed as our team on every parse. Only a quoted name exactly equal to this string, with the
// same length and case, puts a player in the teammate lists; PlayerNamesAndTeams checks this case
// by case.
const char* const OUR_TEAM = "VORNFC";

// Copies any iterable container into a vector, so a test can index markers() and behindMarkers()
// by position after sorting.
template <typename Cont>
std::vector<typename Cont::value_type> as_vector(const Cont& c)
{
    return std::vector<typename Cont::value_type>(c.begin(), c.end());
}

// Parses one message at a fresh time; returns what went to the error stream.
std::string parse_at(VisualSensor& sensor, const std::string& msg, long cycle,
                     double version = 15.0)
{
    // The capture lives until this function returns, so everything parse writes to std::cerr
    // during the call is in err.text().
    vorn_test::StreamCapture err(std::cerr);
    // The stopped count is always 0, so each distinct cycle is a new game time. The version
    // defaults to 15.0, which selects the short names; OldProtocolNames passes 5.9 and 6.0 to test
    // the threshold between the two name sets.
    sensor.parse(msg.c_str(), OUR_TEAM, version, GameTime(cycle, 0));
    return err.text();
}

std::size_t total_objects(const VisualSensor& s)
{
    // Sums every list checked here, including behind markers and the three player lists without a
    // number or side. A result of 0 means the message left no object in any of them.
    return s.balls().size() + s.markers().size() + s.behindMarkers().size() + s.lines().size()
           + s.teammates().size() + s.unknownTeammates().size() + s.opponents().size()
           + s.unknownOpponents().size() + s.unknownPlayers().size();
}

}  // namespace

TEST(VisualSensor, RecordedSeeLinesParseWithoutErrors)
{
    // Two recorded server captures. Every line selected by the "(see " prefix must parse without
    // any error output.
    for (const char* file : {"server-capture-v15.txt", "server-capture-v15-kickoff.txt"}) {
        const std::vector<std::string> lines = vorn_test::fixture_lines(file, "(see ");
        ASSERT_FALSE(lines.empty()) << file;
        long cycle = 0;
        for (const std::string& line : lines) {
            // A fresh sensor for each line, so the counts of one line never mix with those of
            // another.
            VisualSensor sensor;
            // Pre-increment makes the first cycle 1, which differs from the initial time of -1
            // that time() reports.
            const std::string err = parse_at(sensor, line, ++cycle);
            EXPECT_EQ(err, "") << line;
            // every object of these captures is a named flag or goal with a direction
            std::size_t objects = 0;
            // Counts the "((" openings by searching again from two characters past each hit. For
            // "(see 5 ((f c) 1 2) ((g l) 3 4))" the count is 2, one per object.
            for (std::size_t i = line.find("(("); i != std::string::npos;
                 i = line.find("((", i + 2)) {
                ++objects;
            }
            // All objects are markers, and the total over every list equals that count. Together
            // these show that no object landed in any other list.
            EXPECT_EQ(sensor.markers().size(), objects) << line;
            EXPECT_EQ(total_objects(sensor), objects) << line;
        }
    }
}

TEST(VisualSensor, RecordedSeeLineFieldByField)
{
    const std::vector<std::string> lines
        = vorn_test::fixture_lines("server-capture-v15.txt", "(see ");
    ASSERT_FALSE(lines.empty());
    VisualSensor sensor;
    EXPECT_EQ(parse_at(sensor, lines.front(), 1), "");

    // Worked out from the line: ids by ascending distance, equal distances in message order
    // ("f g r t" before "f r t 20" at 62.8, "f g r b" before "f r 0" at 70.8).
    const int expected_ids[] = {24, 25, 26, 27, 12, 28, 29, 13, 7, 48, 17, 49, 50, 1, 18, 51, 52, 53};
    // EXPECT_DOUBLE_EQ needs each parsed distance to be exactly the double written here, so the
    // parser must read the text without rounding it.
    const double expected_dist[] = {3.6,  13.2, 23.1, 33.1, 42.5, 42.9, 53.0, 53.5, 55.7,
                                    60.9, 62.8, 62.8, 66.0, 66.7, 70.8, 70.8, 76.7, 83.1};
    // The markers come back sorted by distance, so index i of the copy is compared with entry i of
    // both arrays.
    const auto markers = as_vector(sensor.markers());
    ASSERT_EQ(markers.size(), 18u);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i].id_, expected_ids[i]) << i;
        EXPECT_DOUBLE_EQ(markers[i].dist_, expected_dist[i]) << i;
        // The object type follows the id: Goal_R gives Obj_Goal and every other id gives
        // Obj_Marker.
        EXPECT_EQ(markers[i].object_type_,
                  markers[i].id_ == vorn::Goal_R ? VisualSensor::Obj_Goal : VisualSensor::Obj_Marker);
    }
    EXPECT_DOUBLE_EQ(markers[0].dir_, -34.0);  // "f t 0" 3.6 -34 0 0: trailing values ignored
    EXPECT_DOUBLE_EQ(markers[13].dir_, 34.0);  // "g r" 66.7 34
    EXPECT_TRUE(sensor.balls().empty());
    EXPECT_TRUE(sensor.lines().empty());
    // time() reports the GameTime handed to parse, not the cycle number written inside the
    // message.
    EXPECT_EQ(sensor.time(), GameTime(1, 0));
}

TEST(VisualSensor, ParsesOnlyTheFirstMessageOfAGameTime)
{
    VisualSensor sensor;
    // A sensor that has parsed nothing reports time (-1, 0).
    EXPECT_EQ(sensor.time(), GameTime(-1, 0));

    sensor.parse("(see 7 ((b) 10 20))", OUR_TEAM, 15.0, GameTime(7, 0));
    // This is the same game time as the call above, so the whole message is skipped. The one ball
    // from the first message stays, at distance 10.
    sensor.parse("(see 7 ((b) 1 2) ((b) 3 4))", OUR_TEAM, 15.0, GameTime(7, 0));
    ASSERT_EQ(sensor.balls().size(), 1u);
    EXPECT_DOUBLE_EQ(sensor.balls()[0].dist_, 10.0);

    // same cycle, higher stopped count: a new game time
    sensor.parse("(see 7 ((b) 1 2) ((b) 3 4))", OUR_TEAM, 15.0, GameTime(7, 1));
    // The lists are replaced, not added to: there are exactly two balls, not three.
    EXPECT_EQ(sensor.balls().size(), 2u);
    EXPECT_EQ(sensor.time(), GameTime(7, 1));

    // the time written in the message is not read; no objects empties every list
    sensor.parse("(see 999)", OUR_TEAM, 15.0, GameTime(8, 0));
    EXPECT_EQ(total_objects(sensor), 0u);
    EXPECT_EQ(sensor.time(), GameTime(8, 0));
}

TEST(VisualSensor, UnknownNamesAreReportedAndOnlyThatObjectIsDropped)
{
    struct Case {
        const char* msg;
        const char* error;
        std::size_t markers;
        std::size_t lines;
    };
    // Each case gives the message, the exact error text, and the expected numbers of markers and
    // lines. A bad object is dropped alone, and the valid object beside it is still recorded,
    // which is why the counts are 1. The error text is matched character for character, including
    // whatever the parser prints after the name.
    const Case cases[] = {
        {"(see 1 ((f x y) 10 20) ((f c) 5 6))",
         "VisualSensor::parseMarker. unknown marker f x y) 10 20) ((]\n", 1, 0},
        {"(see 1 ((f t l 0) 10 20) ((g l) 5 6))",  // no side letter before 0 on the lines
         "VisualSensor::parseMarker. unknown marker f t l 0) 10 20) ]\n", 1, 0},
        {"(see 1 ((x) 1 2) ((l b) 5 6))", "Unknown Object Type [x]\n", 0, 1},
        {"(see 1 ((l q) 1 2) ((f c) 5 6))", "Unknown line type [q]\n", 1, 0},
        // a name too short for its side letter: the line shows what stands at that place
        {"(see 1 ((l) 1 2) ((f c) 5 6))", "Unknown line type [ ]\n", 1, 0},
        {"(see 1 ((f c) 5 6) ((l)))", "Unknown line type [)]\n", 1, 0},
    };
    // A fresh sensor per case, so the counts belong to this message only.
    for (const Case& c : cases) {
        VisualSensor sensor;
        EXPECT_EQ(parse_at(sensor, c.msg, 1), c.error) << c.msg;
        EXPECT_EQ(sensor.markers().size(), c.markers) << c.msg;
        EXPECT_EQ(sensor.lines().size(), c.lines) << c.msg;
    }
}

TEST(VisualSensor, ObjectsSeenBehind)
{
    VisualSensor sensor;
    // Upper-case single letters carry no name: F and G go to behindMarkers, B goes to balls, and P
    // goes to unknownPlayers.
    EXPECT_EQ(parse_at(sensor, "(see 1 ((F) 5 10) ((G) 3 -30) ((B) 1.5 2) ((P) 4 90))", 1), "");

    const auto behind = as_vector(sensor.behindMarkers());
    ASSERT_EQ(behind.size(), 2u);
    // The behind list is sorted by distance too: G at 3 comes before F at 5, although F appears
    // first in the message.
    EXPECT_EQ(behind[0].object_type_, VisualSensor::Obj_Goal_Behind);  // 3 m: nearer
    // An object seen behind has no name to identify it, so its id is Marker_Unknown.
    EXPECT_EQ(behind[0].id_, vorn::Marker_Unknown);
    EXPECT_DOUBLE_EQ(behind[0].dir_, -30.0);
    EXPECT_EQ(behind[1].object_type_, VisualSensor::Obj_Marker_Behind);
    EXPECT_EQ(behind[1].id_, vorn::Marker_Unknown);
    EXPECT_TRUE(sensor.markers().empty());

    ASSERT_EQ(sensor.balls().size(), 1u);
    EXPECT_DOUBLE_EQ(sensor.balls()[0].dist_, 1.5);
    ASSERT_EQ(sensor.unknownPlayers().size(), 1u);
    EXPECT_DOUBLE_EQ(sensor.unknownPlayers().front().dir_, 90.0);
    // A player seen without a number has unum_ -1.
    EXPECT_EQ(sensor.unknownPlayers().front().unum_, -1);
}

TEST(VisualSensor, SingleValueObjectsAreLeftOutSilently)
{
    VisualSensor sensor;
    // Objects with only a distance are dropped without any error text. The one ball that also has
    // a direction is kept.
    EXPECT_EQ(parse_at(sensor,
                       "(see 1 ((f c) 10) ((l b) 20) ((b) 5) ((p \"opp\" 2) 7) ((p) 8) ((b) 1 2))", 1),
              "");
    EXPECT_TRUE(sensor.markers().empty());
    EXPECT_TRUE(sensor.lines().empty());
    ASSERT_EQ(sensor.balls().size(), 1u);  // only the one with a direction
    EXPECT_DOUBLE_EQ(sensor.balls()[0].dist_, 1.0);
    EXPECT_TRUE(sensor.opponents().empty());
    EXPECT_TRUE(sensor.unknownPlayers().empty());
    // The quoted team name of a dropped player still sets the opponent team name.
    EXPECT_EQ(sensor.opponentTeamName(), "opp");  // learned although the sighting was dropped
}

TEST(VisualSensor, BallValues)
{
    VisualSensor sensor;
    // Four values on a ball give distance, direction and the two change values. Two values give
    // only distance and direction.
    EXPECT_EQ(parse_at(sensor, "(see 1 ((b) 12.5 -7 0.3 -1.5) ((b) 30 40))", 1), "");
    ASSERT_EQ(sensor.balls().size(), 2u);
    const VisualSensor::BallT& moving = sensor.balls()[0];  // message order, not sorted
    EXPECT_DOUBLE_EQ(moving.dist_, 12.5);
    EXPECT_DOUBLE_EQ(moving.dir_, -7.0);
    EXPECT_TRUE(moving.has_vel_);
    EXPECT_DOUBLE_EQ(moving.dist_chng_, 0.3);
    EXPECT_DOUBLE_EQ(moving.dir_chng_, -1.5);
    const VisualSensor::BallT& still = sensor.balls()[1];
    // A ball without change values has has_vel_ false and zero in the change fields.
    EXPECT_FALSE(still.has_vel_);
    EXPECT_DOUBLE_EQ(still.dist_chng_, 0.0);

    // a ball whose change value is unusable is not recorded at all
    EXPECT_EQ(parse_at(sensor, "(see 2 ((b) 12.5 -7 nan 1))", 2),
              "VisualSensor:: parseBall. chng read error.[ 1))]\n");
    // The list is empty because cycle 2 replaced the earlier lists and the rejected ball was never
    // added.
    EXPECT_TRUE(sensor.balls().empty());
}

TEST(VisualSensor, UnusableValuesAreRefusedIncludingNan)
{
    struct Case {
        const char* object;
        const char* error;
    };
    // Each case holds one object and its exact error text. NaN, infinity, a literal too large for
    // a double ("1e999") and text that is not a number are all refused. total_objects stays 0, so
    // a refused value drops the object instead of being stored.
    const Case cases[] = {
        {"((f c) nan 10)", "VisualSensor::parseMarker. distance read error.[nan 10))]\n"},
        {"((f c) 1e999 10)", "VisualSensor::parseMarker. distance read error.[1e999 10))]\n"},
        {"((g l) 10 inf)", "VisualSensor::parseMarker: dir read error.[ inf))]\n"},
        {"((l t) -nan 3)", "VisualSensor:: parseLine: distance read error.[-nan 3))]\n"},
        {"((l t) 3 NAN)", "VisualSensor::parseLine: dirread error.[ NAN))]\n"},
        {"((b) inf 3)", "VisualSensor::parseBall: distance read error.[inf 3))]\n"},
        {"((b) 3 nan)", "VisualSensor::parseBall: dir read error. [ nan))]\n"},
        {"((b) 3 xyz)", "VisualSensor::parseBall: dir read error. [ xyz))]\n"},
    };
    for (const Case& c : cases) {
        VisualSensor sensor;
        // Wraps the single object in a complete message at cycle 1.
        const std::string msg = std::string("(see 1 ") + c.object + ")";
        EXPECT_EQ(parse_at(sensor, msg, 1), c.error) << msg;
        EXPECT_EQ(total_objects(sensor), 0u) << msg;
    }
}

TEST(VisualSensor, PlayerValueForms)
{
    // DIR_ERR marks a body, face or arm direction that the message did not give.
    const double E = VisualSensor::DIR_ERR;
    struct Case {
        const char* values;
        double dist, dir;
        bool has_vel;
        double dist_chng, dir_chng, body, face, arm;
        bool kicked, tackle;
    };
    // After distance and direction, the count of extra numbers decides their meaning. One number
    // is the arm, two are the change values, three add the body (face stays 0), four add the face,
    // and five add the arm. A trailing "k" sets kicked and a "t" sets tackle; any other word is
    // ignored.
    const Case cases[] = {
        {"10 20", 10, 20, false, 0, 0, E, E, E, false, false},
        {"10 20 k", 10, 20, false, 0, 0, E, E, E, true, false},
        {"10 20 t", 10, 20, false, 0, 0, E, E, E, false, true},
        {"10 20 45", 10, 20, false, 0, 0, E, E, 45, false, false},
        {"10 20 45 k", 10, 20, false, 0, 0, E, E, 45, true, false},
        {"10 20 45 t", 10, 20, false, 0, 0, E, E, 45, false, true},
        {"10 20 0.5 -2", 10, 20, true, 0.5, -2, E, E, E, false, false},
        {"10 20 0.5 -2 30", 10, 20, true, 0.5, -2, 30, 0, E, false, false},
        {"10 20 0.5 -2 30 -60", 10, 20, true, 0.5, -2, 30, -60, E, false, false},
        {"10 20 0.5 -2 30 -60 k", 10, 20, true, 0.5, -2, 30, -60, E, true, false},
        {"10 20 0.5 -2 30 -60 15", 10, 20, true, 0.5, -2, 30, -60, 15, false, false},
        {"10 20 0.5 -2 30 -60 15 t", 10, 20, true, 0.5, -2, 30, -60, 15, false, true},
        {"10 20 0.5 -2 30 -60 15 x", 10, 20, true, 0.5, -2, 30, -60, 15, false, false},
    };
    for (const Case& c : cases) {
        VisualSensor sensor;
        // Every case is an opponent numbered 9, so the opponents list must hold exactly that
        // player.
        const std::string msg = std::string("(see 1 ((p \"opp\" 9) ") + c.values + "))";
        EXPECT_EQ(parse_at(sensor, msg, 1), "") << msg;
        ASSERT_EQ(sensor.opponents().size(), 1u) << msg;
        const VisualSensor::PlayerT& p = sensor.opponents().front();
        EXPECT_EQ(p.unum_, 9) << msg;
        EXPECT_DOUBLE_EQ(p.dist_, c.dist) << msg;
        EXPECT_DOUBLE_EQ(p.dir_, c.dir) << msg;
        EXPECT_EQ(p.has_vel_, c.has_vel) << msg;
        EXPECT_DOUBLE_EQ(p.dist_chng_, c.dist_chng) << msg;
        EXPECT_DOUBLE_EQ(p.dir_chng_, c.dir_chng) << msg;
        EXPECT_DOUBLE_EQ(p.body_, c.body) << msg;
        EXPECT_DOUBLE_EQ(p.face_, c.face) << msg;
        EXPECT_DOUBLE_EQ(p.arm_, c.arm) << msg;
        EXPECT_EQ(p.kicked_, c.kicked) << msg;
        EXPECT_EQ(p.tackle_, c.tackle) << msg;
    }

    // nine values are too many
    VisualSensor sensor;
    // Nine numbers match none of the accepted forms. The player is dropped without any error text.
    EXPECT_EQ(parse_at(sensor, "(see 1 ((p \"opp\" 9) 1 2 3 4 5 6 7 8 9))", 1), "");
    EXPECT_EQ(total_objects(sensor), 0u);
}

TEST(VisualSensor, PlayerNamesAndTeams)
{
    struct Case {
        const char* name;
        int list;  // 0 teammates, 1 unknown teammates, 2 opponents, 3 unknown opponents, 4 unknown
        int unum;
        bool goalie;
    };
    // A team name equal to OUR_TEAM gives a teammate; any other name gives an opponent. A number
    // outside 1..11, or one that is not a number, gives -1 and the list for an unknown number on
    // that side. A quote with no closing quote puts the player in unknownPlayers. An unquoted name
    // is read as the plain word.
    const Case cases[] = {
        {"p \"VORNFC\" 7", 0, 7, false},
        {"p \"VORNFC\" 1 goalie", 0, 1, true},
        {"p \"VORNFC\"", 1, -1, false},
        {"p \"VORNFCX\" 7", 2, 7, false},     // longer than ours
        {"p \"VORNF\" 7", 2, 7, false},       // a shorter beginning of ours
        {"p \"vornfc\" 7", 2, 7, false},      // case matters
        {"p \"opp\" 11 g", 2, 11, true},      // goalie word not examined
        {"p \"opp\"", 3, -1, false},
        {"p", 4, -1, false},
        {"P", 4, -1, false},
        // uniform numbers outside 1..11 are unknown, and so is the kind
        {"p \"VORNFC\" 12", 1, -1, false},
        {"p \"opp\" 0", 3, -1, false},
        {"p \"opp\" -3", 3, -1, false},
        {"p \"opp\" 99999999999999999999", 3, -1, false},
        {"p \"opp\" x", 3, -1, false},
        // malformed team names: no closing quote cannot be told; unquoted is the word
        {"p \"VORNFC 7", 4, -1, false},
        {"p VORNFC 7", 0, 7, false},
    };
    for (const Case& c : cases) {
        VisualSensor sensor;
        const std::string msg = std::string("(see 1 ((") + c.name + ") 10 20))";
        EXPECT_EQ(parse_at(sensor, msg, 1), "") << msg;
        // Ordered to match the codes in Case::list, so lists[c.list] is the one expected to hold
        // the player.
        const VisualSensor::PlayerCont* lists[] = {
            &sensor.teammates(), &sensor.unknownTeammates(), &sensor.opponents(),
            &sensor.unknownOpponents(), &sensor.unknownPlayers()};
        for (int i = 0; i < 5; ++i) {
            // Exactly one list holds one player and all others are empty. The ASSERT stops the
            // case before front() is called on an empty list.
            ASSERT_EQ(lists[i]->size(), i == c.list ? 1u : 0u) << msg << " list " << i;
        }
        const VisualSensor::PlayerT& p = lists[c.list]->front();
        EXPECT_EQ(p.unum_, c.unum) << msg;
        EXPECT_EQ(p.goalie_, c.goalie) << msg;
        EXPECT_DOUBLE_EQ(p.dist_, 10.0) << msg;
    }
}

TEST(VisualSensor, OpponentTeamNameIsLearnedOnceAndKept)
{
    VisualSensor sensor;
    // In message order: our own player, then "first" without a number (an unknown opponent), then
    // "second" numbered 5. The first foreign name becomes the opponent team name.
    parse_at(sensor, "(see 1 ((p \"VORNFC\" 2) 1 2) ((p \"first\") 3 4) ((p \"second\" 5) 5 6))", 1);
    EXPECT_EQ(sensor.opponentTeamName(), "first");
    EXPECT_EQ(sensor.unknownOpponents().size(), 1u);
    // "second" does not match the learned name, yet the player numbered 5 is still filed under
    // opponents.
    EXPECT_EQ(sensor.opponents().size(), 1u);  // a third name still counts as the opponent

    // A later message with yet another name leaves the learned name unchanged.
    parse_at(sensor, "(see 2 ((p \"third\" 5) 5 6))", 2);
    EXPECT_EQ(sensor.opponentTeamName(), "first");

    // long names go into the string whole
    VisualSensor other;
    // A 300-character name is kept whole in the learned name.
    const std::string long_name(300, 'z');
    parse_at(other, "(see 1 ((p \"" + long_name + "\" 3) 1 2))", 1);
    EXPECT_EQ(other.opponentTeamName(), long_name);
}

TEST(VisualSensor, IllegalAndFaultyPlayerValues)
{
    struct Case {
        const char* values;
        const char* error;
        bool kept;
        bool has_vel;
        double body, face, arm;
    };
    const double E = VisualSensor::DIR_ERR;
    // A bad distance or direction drops the player and prints two lines. A bad change, body, neck
    // or pointing value prints one line, and the player is kept with that part unset. A bad change
    // gives has_vel_ false, a bad body gives body DIR_ERR with the face kept, a bad neck gives
    // face DIR_ERR, and a bad point gives arm DIR_ERR.
    const Case cases[] = {
        {"-1 20", "VisualSensor::parsePlayer. polar value error. dist=-1 dir=20\nIllegal player object\n",
         false, false, E, E, E},
        {"nan 20", "VisualSensor::parsePlayer. polar value error. dist=nan dir=20\nIllegal player object\n",
         false, false, E, E, E},
        {"5 inf", "VisualSensor::parsePlayer. polar value error. dist=5 dir=inf\nIllegal player object\n",
         false, false, E, E, E},
        {"5 10 nan 1 30 40", "VisualSensor::parsePlayer. chng value error\n", true, false, 30, 40, E},
        {"5 10 1 1 nan 40", "VisualSensor::parsePlayer. body value error\n", true, true, E, 40, E},
        {"5 10 1 1 30 inf", "VisualSensor::parsePlayer. neck value error\n", true, true, 30, E, E},
        {"5 10 1 1 30 40 nan", "VisualSensor::parsePlayer. point value error\n", true, true, 30, 40, E},
    };
    for (const Case& c : cases) {
        VisualSensor sensor;
        const std::string msg = std::string("(see 1 ((p \"VORNFC\" 4) ") + c.values + "))";
        EXPECT_EQ(parse_at(sensor, msg, 1), c.error) << msg;
        ASSERT_EQ(sensor.teammates().size(), c.kept ? 1u : 0u) << msg;
        if (c.kept) {
            const VisualSensor::PlayerT& p = sensor.teammates().front();
            EXPECT_EQ(p.has_vel_, c.has_vel) << msg;
            if (!c.has_vel) {
                // When the change values are refused, both change fields hold exactly 0.
                EXPECT_EQ(p.dist_chng_, 0.0) << msg;
                EXPECT_EQ(p.dir_chng_, 0.0) << msg;
            }
            EXPECT_DOUBLE_EQ(p.body_, c.body) << msg;
            EXPECT_DOUBLE_EQ(p.face_, c.face) << msg;
            EXPECT_DOUBLE_EQ(p.arm_, c.arm) << msg;
        }
    }
}

TEST(VisualSensor, ListsAreSortedByDistanceWithTiesInMessageOrder)
{
    VisualSensor sensor;
    // The opponents stand at 20, 5, 20 and 1 m, so they sort to 6, 4, 3, 5, with 3 before 5
    // because it comes first in the message. The lines stand at 30, 10 and 30 m and sort to top,
    // right, bottom. The balls at 9 and 2 m keep message order.
    parse_at(sensor,
             "(see 1 ((p \"opp\" 3) 20 1) ((p \"opp\" 4) 5 2) ((p \"opp\" 5) 20 3) ((p \"opp\" 6) 1 4)"
             " ((l r) 30 0) ((l t) 10 0) ((l b) 30 5)"
             " ((b) 9 1) ((b) 2 1))",
             1);
    std::vector<int> unums;
    for (const auto& p : sensor.opponents()) unums.push_back(p.unum_);
    EXPECT_EQ(unums, (std::vector<int>{6, 4, 3, 5}));

    std::vector<int> line_ids;
    for (const auto& l : sensor.lines()) line_ids.push_back(l.id_);
    EXPECT_EQ(line_ids, (std::vector<int>{vorn::Line_Top, vorn::Line_Right, vorn::Line_Bottom}));

    ASSERT_EQ(sensor.balls().size(), 2u);
    EXPECT_DOUBLE_EQ(sensor.balls()[0].dist_, 9.0);  // balls keep message order
}

TEST(VisualSensor, ListsOfEarlierMessagesLeaveNothingBehind)
{
    // each message after others gives the lists a fresh sensor gives
    const std::vector<std::string> messages = {
        "(see 1 ((f c) 10 1) ((f l t) 5 2) ((F) 3 4) ((g r) 50 5) ((l r) 30 0) ((l t) 10 0)"
        " ((p \"opp\" 3) 20 1) ((p \"opp\" 4) 5 2) ((p \"VORNFC\" 2) 8 1 0 0 10 20)"
        " ((p \"VORNFC\") 30 9) ((p) 40 1) ((b) 9 1 0.5 1))",
        "(see 2 ((f c b) 7 -3) ((G) 2 2) ((p \"opp\" 9) 12 3))",
        "(see 3)",
        "(see 4 ((f r t) 60 10) ((f r b) 61 11) ((f p r c) 40 12) ((f g r t) 55 13) ((g r) 50 -5)"
        " ((f t r 50) 70 1) ((F) 1 1) ((F) 0.5 2) ((l r) 45 60) ((l b) 20 -60)"
        " ((p \"opp\" 1) 3 1) ((p \"opp\" 2) 3 2) ((p \"opp\") 4 4) ((p \"opp\") 2 2)"
        " ((p \"VORNFC\" 5) 1 1) ((p \"VORNFC\" 6) 0.5 1) ((p) 9 9) ((p) 8 8))",
        "(see 5 ((f c) 10 1) ((p \"opp\" 3) 20 1))",
    };
    VisualSensor reused;
    long cycle = 0;
    for (const std::string& msg : messages) {
        parse_at(reused, msg, ++cycle);
        VisualSensor fresh;
        parse_at(fresh, msg, cycle);

        std::ostringstream reused_text;
        std::ostringstream fresh_text;
        // The text from print is compared for the reused and fresh sensors. The behind markers are
        // compared separately as distance and direction pairs.
        reused.print(reused_text);
        fresh.print(fresh_text);
        EXPECT_EQ(reused_text.str(), fresh_text.str()) << msg;

        std::vector<std::pair<double, double>> reused_behind;
        std::vector<std::pair<double, double>> fresh_behind;
        for (const auto& m : reused.behindMarkers()) reused_behind.emplace_back(m.dist_, m.dir_);
        for (const auto& m : fresh.behindMarkers()) fresh_behind.emplace_back(m.dist_, m.dir_);
        EXPECT_EQ(reused_behind, fresh_behind) << msg;
    }
    // After the last message, the reused sensor holds only what that message names: one opponent,
    // one marker and no teammates.
    EXPECT_EQ(reused.opponents().size(), 1u);
    EXPECT_EQ(reused.markers().size(), 1u);
    EXPECT_TRUE(reused.teammates().empty());
}

TEST(VisualSensor, OldProtocolNames)
{
    VisualSensor sensor;
    // At version 5.9 the long names "flag", "goal", "line", "ball" and "player" are read. An
    // unquoted team name "opp" counts as the opponent's.
    EXPECT_EQ(parse_at(sensor,
                       "(see 1 ((flag c t) 10 20) ((goal r) 30 1) ((line t) 5 90) ((ball) 2 3)"
                       " ((player opp 3) 4 5))",
                       1, 5.9),
              "");
    const auto markers = as_vector(sensor.markers());
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].id_, vorn::Flag_CT);
    EXPECT_EQ(markers[1].id_, vorn::Goal_R);
    ASSERT_EQ(sensor.lines().size(), 1u);
    EXPECT_EQ(sensor.lines().front().id_, vorn::Line_Top);
    EXPECT_EQ(sensor.balls().size(), 1u);
    ASSERT_EQ(sensor.opponents().size(), 1u);
    EXPECT_EQ(sensor.opponents().front().unum_, 3);

    // at 5.9 a short name is unknown; at exactly 6.0 the short names and third letter are used
    EXPECT_EQ(parse_at(sensor, "(see 2 ((f c t) 10 20))", 2, 5.9),
              "VisualSensor::parseMarker. unknown marker f c t) 10 20))]\n");
    EXPECT_TRUE(sensor.markers().empty());
    // At exactly 6.0 the short names work, while the long name "flag c t" is now reported unknown.
    EXPECT_EQ(parse_at(sensor, "(see 3 ((f c t) 10 20) ((l b) 5 6) ((flag c t) 1 2))", 3, 6.0),
              "VisualSensor::parseMarker. unknown marker flag c t) 1 2))]\n");
    ASSERT_EQ(sensor.markers().size(), 1u);
    EXPECT_EQ(sensor.markers().front().id_, vorn::Flag_CT);
    ASSERT_EQ(sensor.lines().size(), 1u);
    EXPECT_EQ(sensor.lines().front().id_, vorn::Line_Bottom);

    // below 6.0 a short line name holds no sixth character; the text after it is shown, and
    // nothing at all where the message ends there
    EXPECT_EQ(parse_at(sensor, "(see 4 ((l b) 1 2))", 4, 5.9), "Unknown line type [1]\n");
    EXPECT_EQ(parse_at(sensor, "(see 5 ((l)))", 5, 5.9), "Unknown line type []\n");
    EXPECT_TRUE(sensor.lines().empty());
}

TEST(VisualSensor, EveryLandmarkNameIsRecognised)
{
    // Each landmark by its own name, at a distance equal to its number, so the sorted list
    // must come back as the identifiers in order.
    for (const double version : {15.0, 5.0}) {
        std::string msg = "(see 1";
        for (const vorn::MarkerName& row : vorn::marker_names()) {
            // Each landmark's distance equals its id, e.g. id 3 at distance 3. Sorting by distance
            // must therefore return the ids in ascending order.
            msg += std::string(" ((") + (version >= 6.0 ? row.short_name_ : row.long_name_) + ") "
                   + std::to_string(static_cast<int>(row.id_)) + " 0)";
        }
        msg += ")";
        VisualSensor sensor;
        EXPECT_EQ(parse_at(sensor, msg, 1, version), "");
        const auto markers = as_vector(sensor.markers());
        // The name table is expected to give 55 markers with ids 0 to 54.
        ASSERT_EQ(markers.size(), 55u);
        for (int i = 0; i < 55; ++i) {
            EXPECT_EQ(markers[i].id_, i) << version;
        }
    }
}

TEST(VisualSensor, CutOffObjectIsNotRecorded)
{
    VisualSensor sensor;
    // The last object lacks its closing parentheses. It is dropped without any error text, while
    // the complete marker before it is kept.
    EXPECT_EQ(parse_at(sensor, "(see 1 ((f c) 10 20) ((b) 5 6", 1), "");
    EXPECT_EQ(sensor.markers().size(), 1u);
    EXPECT_TRUE(sensor.balls().empty());
}
