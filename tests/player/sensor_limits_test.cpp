// Numbers far beyond the field and the server's limits are refused where a message is read,
// like nan and inf: the part is not used and one line says so. Numbers a server does send,
// up to the limits, go through unchanged.

#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/sensor_limits.h>
#include <vorn/player/visual_sensor.h>

#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using vorn::GameTime;

namespace {

// Builds a fullstate message with the given ball text and one left-team player, number 7, whose
// part starts with the player text. The cases below put position x and y first and velocity x and
// y next in both texts, with the player's body angle fifth.
std::string fullstate(const std::string& ball, const std::string& player)
{
    return "(fullstate 3 (pmode play_on) (vmode high normal) (stamina 8000 1 1 130600)"
           " (count 0 0 0 0 0 0 0 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
           " (score 0 0) ((b) "
           + ball + ") ((p l 7 0) " + player + " (stamina 8000 1 1 130600)))";
}

// Builds a sense_body message with the given stamina and speed texts; the first speed number is
// the one speedMag reports.
std::string sense_body(const std::string& stamina, const std::string& speed)
{
    return "(sense_body 3 (view_mode high normal) (stamina " + stamina + ") (speed " + speed
           + ") (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0)"
             " (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
             " (focus (target none) (count 0)) (tackle (expires 0) (count 0))"
             " (collision none) (foul (charged 0) (card none)))";
}

// Holds one of each sensor so a single helper can take any message; parse fills only the sensor
// matching the message's head.
struct Parsed {
    vorn::FullstateSensor fullstate;
    vorn::BodySensor body;
    vorn::VisualSensor see;
    std::string err;
};

// rfind with position 0 tests whether msg starts with the head. Any other text goes to the visual
// sensor with team name T; all three parsers get version 18 and time 3.
void parse(const std::string& msg, Parsed& p)
{
    vorn_test::StreamCapture err(std::cerr);
    const GameTime t(3, 0);
    if (msg.rfind("(fullstate", 0) == 0) {
        p.fullstate.parse(msg.c_str(), 18.0, t);
    } else if (msg.rfind("(sense_body", 0) == 0) {
        p.body.parse1(msg.c_str(), 18.0, t);
    } else {
        p.see.parse(msg.c_str(), "T", 18.0, t);
    }
    // err is replaced, not appended, so a reused Parsed holds only the output of its last call.
    p.err = err.text();
}

// Counts line ends, so an empty capture counts 0 and a last line without a newline is not counted.
int lines(const std::string& text)
{
    int n = 0;
    for (const char c : text) {
        n += (c == '\n');
    }
    return n;
}

// Answers a shared default-constructed player when no left-team player was parsed, so the checks
// never read from an empty list.
const vorn::FullstateSensor::PlayerT& player(const Parsed& p)
{
    static const vorn::FullstateSensor::PlayerT none;
    return p.fullstate.leftTeam().empty() ? none : p.fullstate.leftTeam().front();
}

}  // namespace

// A message with the value at "@".
std::string with(std::string msg, const std::string& value)
{
    // Only the first '@' is replaced; without one, find returns npos and replace throws
    // std::out_of_range.
    return msg.replace(msg.find('@'), 1, value);
}

// Each value is parsed twice into fresh objects, beyond the limit and as nan. Both must be
// refused, and the beyond run must log at least one line and as many lines as the nan run.
TEST(SensorLimits, ValuesNoServerSendsAreRefusedLikeNonNumbers)
{
    struct Case {
        const char* name;
        std::string msg;    //!< "@" marks the value
        const char* value;  //!< beyond the limit
        // A refused fullstate or sense_body value shows as nan; a refused see value shows as a
        // missing object or a cleared velocity flag.
        std::function<bool(const Parsed&)> refused;
    };
    const std::vector<Case> cases = {
        // the inputs of the fault report
        { "fullstate player velocity", fullstate("0 0 0 0", "0 1 @ 0 0 0"), "-1e308",
          [](const Parsed& p) { return std::isnan(player(p).vel_.x); } },
        { "fullstate self y", fullstate("0 0 0 0", "-10 @ 0 0 0 0"), "-1e308",
          [](const Parsed& p) { return std::isnan(player(p).pos_.y); } },
        { "see distance change", "(see 3 ((p \"T\" 9) 10.1 6 @ 0 0 0))", "-1e308",
          [](const Parsed& p) {
              // The player stays listed with its distance and direction; only its change values
              // are dropped.
              return p.see.teammates().size() == 1 && !p.see.teammates().front().has_vel_;
          } },
        // one beyond each kind of limit
        { "fullstate ball position", fullstate("@ 0 0 0", "0 0 0 0 0 0"), "1000.5",
          [](const Parsed& p) { return std::isnan(p.fullstate.ball().pos_.x); } },
        { "fullstate ball speed", fullstate("0 0 0 @", "0 0 0 0 0 0"), "101",
          [](const Parsed& p) { return std::isnan(p.fullstate.ball().vel_.y); } },
        { "fullstate body angle", fullstate("0 0 0 0", "0 0 0 0 @ 0"), "-361",
          [](const Parsed& p) { return std::isnan(player(p).body_); } },
        { "sense_body speed", sense_body("8000 1 130600", "@ 0"), "2147483647",
          [](const Parsed& p) { return std::isnan(p.body.speedMag()); } },
        { "sense_body stamina", sense_body("@ 1 130600", "0 0"), "-1e308",
          [](const Parsed& p) { return std::isnan(p.body.stamina()); } },
        { "see ball distance", "(see 3 ((b) @ 0))", "2.1e9",
          [](const Parsed& p) { return p.see.balls().empty(); } },
        { "see player direction", "(see 3 ((p \"T\" 9) 10 @))", "1e20",
          [](const Parsed& p) { return p.see.teammates().empty(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed beyond;
        parse(with(c.msg, c.value), beyond);
        EXPECT_TRUE(c.refused(beyond));
        Parsed nan;
        parse(with(c.msg, "nan"), nan);
        EXPECT_TRUE(c.refused(nan));
        EXPECT_GE(lines(beyond.err), 1);
        EXPECT_EQ(lines(beyond.err), lines(nan.err)) << beyond.err << nan.err;
    }
}

// EXPECT_EQ compares exactly, so limit values must pass with no clamping or rounding; the checks
// also need MAX_POSITION to be 1000 and MAX_SPEED 100, the numbers written in the messages.
TEST(SensorLimits, ValuesUpToTheLimitsAreKept)
{
    const double pos = vorn::SensorLimits::MAX_POSITION;
    const double speed = vorn::SensorLimits::MAX_SPEED;
    Parsed p;
    parse(fullstate("-1000 1000 -100 100", "1000 -1000 100 -100 -180 90"), p);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.fullstate.ball().pos_.x, -pos);
    EXPECT_EQ(p.fullstate.ball().vel_.y, speed);
    EXPECT_EQ(player(p).pos_.y, -pos);
    EXPECT_EQ(player(p).vel_.x, speed);
    EXPECT_EQ(player(p).body_, -180.0);

    // p is reused: the fullstate values stay, and err holds only this call's output.
    parse(sense_body("8000 1 130600", "100 -180"), p);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.body.speedMag(), speed);

    // Under low view quality a lone value is a direction, negative as often as not.
    Parsed low;
    // Negative lone values, down to -90, must give no error line.
    parse("(see 3 ((f t r 10) -3) ((F) -90) ((b) -45))", low);
    EXPECT_EQ(low.err, "");

    // Distance 1000, direction -180, distance change -100 and direction change 36000 are all
    // accepted without an error line.
    parse("(see 3 ((b) 1000 -180 -100 36000))", p);
    EXPECT_EQ(p.err, "");
    ASSERT_EQ(p.see.balls().size(), 1u);
    EXPECT_EQ(p.see.balls().front().dist_, vorn::SensorLimits::MAX_DISTANCE);
    EXPECT_EQ(p.see.balls().front().dist_chng_, -speed);
}
