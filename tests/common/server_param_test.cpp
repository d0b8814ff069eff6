/*
 * Tests the process-wide ServerParam object through each way this code changes it: named
 * server_param messages from version 8 on, the positional form below 8, the game-log record
 * server_params_t through convertTo and convertFrom, and setDefaultParam. Tests call parse through
 * parseCaptured, which turns the error lines parse writes to stderr into a string to compare or
 * count. They read results back through accessors and the text from toStr. The helpers below fetch
 * recorded messages from capture files, list the pair names of a message and build positional
 * messages.
 */
#include <vorn/common/server_param.h>

#include "support/fixture_lines.h"
#include "support/line_count.h"
#include "support/server_param_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::ServerParam;

// Half a step of the 32-bit fixed-point form of the game log.
const double RECORD_TOLERANCE = 1.0 / 131072.0;

// Every test starts and ends with the compiled-in defaults, since the object is process-wide.
class ServerParamTest : public vorn_test::ServerParamFixture {
protected:
    // Gives tests the mutable instance for parse, setDefaultParam and convertFrom. Read-only
    // checks use ServerParam::i(), which DefaultsBeforeAnyMessage shows to be the same object.
    static ServerParam& sp() { return ServerParam::instance(); }

    // Parses with stderr captured; the captured text goes to *errors.
    static bool parseCaptured(const std::string& msg, double version, std::string* errors)
    {
        // Capture has to start before parse so that every error line it prints lands in the
        // string. Tests compare that string with "" or count its lines.
        testing::internal::CaptureStderr();
        const bool result = sp().parse(msg.c_str(), version);
        *errors = testing::internal::GetCapturedStderr();
        return result;
    }
};

// The first server_param line of a recorded capture.
std::string server_param_line(const std::string& file)
{
    // The prefix keeps the blank that follows the head of a named message. Tests hand the result
    // to parse and to pair_names.
    return vorn_test::first_fixture_line(file, "(server_param ");
}

// The names of the pairs of a named message, in message order: every "(" after the head
// that is followed by a name and a blank.
std::vector<std::string> pair_names(const std::string& msg)
{
    std::vector<std::string> names;
    // The search starts at index 1, which skips the message's own opening parenthesis. In
    // "(server_param (ball_decay 0.9))" the first hit is the parenthesis before ball_decay.
    for (std::size_t open = msg.find('(', 1); open != std::string::npos;
         open = msg.find('(', open + 1)) {
        std::size_t end = open + 1;
        // Only lowercase letters, digits and '_' count as name characters. So "((", a quoted
        // string or a numeric value right after '(' yields no name.
        while (end < msg.size()
               && (std::islower(static_cast<unsigned char>(msg[end]))
                   || std::isdigit(static_cast<unsigned char>(msg[end])) || msg[end] == '_')) {
            ++end;
        }
        // A name needs at least one character and must be followed by a blank. The bound check
        // keeps msg[end] inside the string. A positional message has no '(' after its head, so it
        // gives an empty list.
        if (end > open + 1 && end < msg.size() && msg[end] == ' ') {
            names.push_back(msg.substr(open + 1, end - open - 1));
        }
    }
    return names;
}

TEST_F(ServerParamTest, DefaultsBeforeAnyMessage)
{
    // Tests read through i() and change through instance(), so both must be the one object.
    const ServerParam& p = ServerParam::i();
    EXPECT_EQ(&p, &ServerParam::instance());

    EXPECT_DOUBLE_EQ(p.ballDecay(), 0.94);
    EXPECT_DOUBLE_EQ(p.goalWidth(), 14.02);
    EXPECT_DOUBLE_EQ(p.defaultPlayerSize(), 0.3);
    EXPECT_DOUBLE_EQ(p.staminaMax(), 4000.0);
    EXPECT_DOUBLE_EQ(p.minDashPower(), -100.0);
    EXPECT_DOUBLE_EQ(p.dashAngleStep(), 180.0);
    EXPECT_DOUBLE_EQ(p.staminaCapacity(), -1.0);
    EXPECT_DOUBLE_EQ(p.offsideKickMargin(), 9.15);
    EXPECT_DOUBLE_EQ(p.landmarkDistQuantizeStep(), 0.01);
    EXPECT_DOUBLE_EQ(p.distQuantizeSteqLeft(), 0.1);
    EXPECT_DOUBLE_EQ(p.landmarkDistQuantizeStepRight(), 0.01);
    EXPECT_EQ(p.halfTime(), 300);
    EXPECT_EQ(p.lcmStep(), 300);
    EXPECT_EQ(p.playerPort(), 6000);
    EXPECT_EQ(p.trainerPort(), 6001);
    EXPECT_EQ(p.onlineCoachPort(), 6002);
    EXPECT_EQ(p.stargGoalRight(), 0);
    EXPECT_EQ(p.keepawayStart(), -1);
    EXPECT_EQ(p.maxMonitors(), -1);
    EXPECT_EQ(p.randomSeed(), -1);
    EXPECT_EQ(p.gameLogVersion(), 3);
    EXPECT_TRUE(p.goldenGoal());
    EXPECT_TRUE(p.useOffside());
    EXPECT_TRUE(p.kickoffOffside());
    EXPECT_FALSE(p.synchMode());
    EXPECT_FALSE(p.sendComms());
    EXPECT_FALSE(p.windNone());
    EXPECT_EQ(p.landmarkFile(), "~/.rcssserver-landmark.xml");
    EXPECT_EQ(p.logDateFormat(), "%Y%m%d%H%M-");
    EXPECT_EQ(p.textLogFixedName(), "rcssserver");
    EXPECT_EQ(p.replayFile(), "");
    EXPECT_EQ(p.coachMsgFile(), "");

    // Derived values are consistent from the start.
    EXPECT_DOUBLE_EQ(p.defaultKickableArea(), 1.085);
    // 2.0615528128088303 is sqrt(0.5^2 + 2^2), the formula the cases in
    // DerivedValuesFollowEveryMessage spell out: half the catch area width, then the length. The
    // kickable area above is 0.7 + 0.085 + 0.3.
    EXPECT_DOUBLE_EQ(p.catchableArea(), 2.0615528128088303);
    // 100 x 0.006 x 1 / (1 - 0.4) = 1.0 is the dash power, dash rate and effort_init over one
    // minus player decay. It stays below the player_speed_max cap of 1.2.
    EXPECT_DOUBLE_EQ(p.defaultRealSpeedMax(), 1.0);
    // 2 minus player_size 0.3, the same subtraction as in the player_size 0.5 case (2 - 0.5 =
    // 1.5).
    EXPECT_DOUBLE_EQ(p.controlRadiusWidth(), 1.7);
    // Ten times half_time: 300 gives 3000, and the version 14 capture's 50 gives 500.
    EXPECT_EQ(p.actualHalfTime(), 3000);
    // 0.3 of stamina_max 4000. NamedFormEdgeCases shows it following stamina_max 5000 to 1500.
    EXPECT_DOUBLE_EQ(p.recoverDecThrValue(), 1200.0);

    // The fields without accessor start zero.
    const std::string text = p.toStr();
    // toStr prints every registered field, with or without an accessor, so these substrings are
    // the only view of such fields. An empty string field prints as "".
    EXPECT_NE(text.find("(min_catch_probability 0)"), std::string::npos);
    EXPECT_NE(text.find("(reliable_catch_area_l 0)"), std::string::npos);
    EXPECT_NE(text.find("(coach_msg_file \"\")"), std::string::npos);
}

TEST_F(ServerParamTest, DefaultConstants)
{
    EXPECT_DOUBLE_EQ(ServerParam::DEFAULT_BALL_DECAY, 0.94);
    EXPECT_DOUBLE_EQ(ServerParam::DEFAULT_GOAL_WIDTH, 14.02);
    EXPECT_FALSE(ServerParam::DEFAULT_RECORD_MESSAGES);
    EXPECT_FALSE(ServerParam::DEFAULT_SYNC_MODE);
    EXPECT_TRUE(ServerParam::DEFAULT_USE_OFFSIDE);
    EXPECT_EQ(ServerParam::DEFAULT_SYNC_OFFSET, 60);
    EXPECT_EQ(ServerParam::DEFAULT_SYNC_MICRO_SLEEP, 1);
    EXPECT_EQ(ServerParam::DEFAULT_SEND_COMMS, 0);
    // Pins the declared type at compile time. A bool constant would also pass the EXPECT_EQ with 0
    // above.
    static_assert(std::is_same<decltype(ServerParam::DEFAULT_SEND_COMMS), const int>::value,
                  "DEFAULT_SEND_COMMS is an int");
    EXPECT_EQ(ServerParam::EXTRA_HALF_TIME, 100);
    EXPECT_DOUBLE_EQ(ServerParam::STAMINA_CAPACITY, -1.0);
    EXPECT_DOUBLE_EQ(ServerParam::DASH_ANGLE_STEP, 180.0);
    EXPECT_DOUBLE_EQ(ServerParam::SIDE_DASH_RATE, 0.25);
    EXPECT_DOUBLE_EQ(ServerParam::BACK_DASH_RATE, 0.5);
    EXPECT_DOUBLE_EQ(ServerParam::MIN_DASH_POWER, -100.0);
    EXPECT_EQ(ServerParam::FOUL_CYCLES, 5);
    EXPECT_EQ(ServerParam::DEFAULT_LANDMARK_FILE, "~/.rcssserver-landmark.xml");
    EXPECT_EQ(ServerParam::DEFAULT_LOG_DATE_FORMAT, "%Y%m%d%H%M-");
    EXPECT_EQ(ServerParam::DEFAULT_TEAM_L_START, "");
    EXPECT_EQ(ServerParam::DEFAULT_MAX_PLAYER, 11);
    EXPECT_DOUBLE_EQ(ServerParam::DEFAULT_WIND_WEIGHT, 10000.0);
}

TEST_F(ServerParamTest, PitchGeometry)
{
    const ServerParam& p = ServerParam::i();
    // Equal addresses show that pitchLength returns a reference to the class constant itself, so
    // no message can reach it.
    EXPECT_EQ(&p.pitchLength(), &ServerParam::DEFAULT_PITCH_LENGTH);
    EXPECT_DOUBLE_EQ(p.pitchLength(), 105.0);
    EXPECT_DOUBLE_EQ(p.pitchWidth(), 68.0);
    EXPECT_DOUBLE_EQ(p.pitchMargin(), 5.0);
    EXPECT_DOUBLE_EQ(p.centerCircleR(), 9.15);
    EXPECT_DOUBLE_EQ(p.pitchHalfLength(), 52.5);
    EXPECT_DOUBLE_EQ(p.pitchHalfWidth(), 34.0);
    EXPECT_DOUBLE_EQ(p.penaltyAreaHalfWidth(), 20.16);
    EXPECT_DOUBLE_EQ(p.goalAreaHalfWidth(), 9.16);
    EXPECT_DOUBLE_EQ(p.goalHalfWidth(), 7.01);
    EXPECT_DOUBLE_EQ(p.ourTeamGoalLineX(), -52.5);
    EXPECT_DOUBLE_EQ(p.ourTeamGoalPos().x, -52.5);
    EXPECT_DOUBLE_EQ(p.ourTeamGoalPos().y, 0.0);
    EXPECT_DOUBLE_EQ(p.theirTeamGoalPos().x, 52.5);
    EXPECT_DOUBLE_EQ(p.theirTeamGoalPos().y, 0.0);
    EXPECT_DOUBLE_EQ(p.ourPenaltyAreaLineX(), -36.0);
    EXPECT_DOUBLE_EQ(p.theirPenaltyAreaLineX(), 36.0);

    // A message can change the goal width but no pitch constant.
    std::string errors;
    // Only goal_width is stored. Each of the other three pairs is refused with its own error line,
    // giving three lines, and parse still returns true.
    EXPECT_TRUE(parseCaptured("(server_param (goal_width 20)(pitch_length 120)"
                              "(penalty_area_length 20)(goal_post_radius 1))",
                              15.0, &errors));
    EXPECT_EQ(vorn_test::line_count(errors), 3u) << errors;
    // goalHalfWidth follows the stored width: 20 / 2 = 10. The constant pitch, penalty and
    // goal-area measures below stay as they were.
    EXPECT_DOUBLE_EQ(p.goalHalfWidth(), 10.0);
    EXPECT_DOUBLE_EQ(p.pitchLength(), 105.0);
    EXPECT_DOUBLE_EQ(p.penaltyAreaLength(), 16.5);
    // Twice goalAreaHalfWidth 9.16 from the defaults check above; the message does not change it.
    EXPECT_DOUBLE_EQ(p.goalAreaWidth(), 18.32);
    EXPECT_DOUBLE_EQ(p.goalPostRadius(), 0.06);
}

TEST_F(ServerParamTest, NormalizeDashPowerAndNeckMoment)
{
    const ServerParam& p = ServerParam::i();
    const double low = -150.0, high = 150.0, mid = 30.0;
    // Values outside minDashPower -100 and the upper bound 100 come back as the bound.
    EXPECT_DOUBLE_EQ(p.normalizeDashPower(low), -100.0);
    EXPECT_DOUBLE_EQ(p.normalizeDashPower(high), 100.0);
    // An in-range value comes back as a reference to the caller's own argument, so the result must
    // not outlive that argument.
    EXPECT_EQ(&p.normalizeDashPower(mid), &mid);
    // At the defaults, neck moments clamp to ±180.
    EXPECT_DOUBLE_EQ(p.normalizeNeckMoment(-200.0), -180.0);
    EXPECT_DOUBLE_EQ(p.normalizeNeckMoment(200.0), 180.0);
    EXPECT_DOUBLE_EQ(p.normalizeNeckMoment(-12.5), -12.5);
}

TEST_F(ServerParamTest, RecordedVersion14MessageParsesCleanly)
{
    const std::string msg = server_param_line("server-capture-v14.txt");
    std::string errors;
    // Version 14 selects the named reader. Every name in this capture is known, so stderr stays
    // empty.
    EXPECT_TRUE(parseCaptured(msg, 14.0, &errors));
    EXPECT_EQ(errors, "");

    // Every name in the message is registered.
    const std::string text = sp().toStr();
    // This capture holds 187 names, while toStr prints 194 at the defaults
    // (TextFormStartsAndEndsAsExpected), so registered names can be absent from a message.
    const std::vector<std::string> names = pair_names(msg);
    EXPECT_EQ(names.size(), 187u);
    for (const std::string& name : names) {
        // toStr prints each registered field as "(name value)", so finding "(name " proves the
        // name is registered.
        EXPECT_NE(text.find("(" + name + " "), std::string::npos) << name;
    }

    const ServerParam& p = ServerParam::i();
    EXPECT_EQ(p.halfTime(), 50);
    // 50 x 10 = 500.
    EXPECT_EQ(p.actualHalfTime(), 500);
    EXPECT_DOUBLE_EQ(p.staminaMax(), 8000.0);
    EXPECT_DOUBLE_EQ(p.defaultPlayerSpeedMax(), 1.05);
    EXPECT_DOUBLE_EQ(p.catchAreaLength(), 1.2);
    // The capture replaces the default -1 with 130600.
    EXPECT_DOUBLE_EQ(p.staminaCapacity(), 130600.0);
    EXPECT_DOUBLE_EQ(p.tackleWidth(), 1.25);
    EXPECT_DOUBLE_EQ(p.minDashPower(), 0.0);
    EXPECT_DOUBLE_EQ(p.sideDashRate(), 0.4);
    EXPECT_TRUE(p.synchMode());
    EXPECT_TRUE(p.autoMode());
    EXPECT_FALSE(p.goldenGoal());
    EXPECT_FALSE(p.penaltyShootOuts());
    EXPECT_EQ(p.gameLogDir(), "/tmp/rcg");
    EXPECT_EQ(p.logDateFormat(), "%Y%m%d%H%M%S-");
    EXPECT_EQ(p.teamLeftStartCommand(), "");
    // Names that the message does not carry keep their defaults.
    EXPECT_EQ(p.randomSeed(), -1);
    // Default -1 for both; a parse only writes the names it reads.
    EXPECT_EQ(p.maxMonitors(), -1);

    // Derived: sqrt(0.5^2 + 1.2^2) = 1.3; 100 x 0.006 x 1 / 0.6 = 1.0 (below 1.05).
    EXPECT_DOUBLE_EQ(p.catchableArea(), 1.3);
    EXPECT_DOUBLE_EQ(p.defaultRealSpeedMax(), 1.0);
    EXPECT_DOUBLE_EQ(p.defaultKickableArea(), 1.085);
}

TEST_F(ServerParamTest, RecordedVersion15MessageReportsOnlyItsNewName)
{
    // Protocol 15 adds red_card_probability, which this player does not know: one error
    // line for it, every other name is known and stored.
    const std::string msg = server_param_line("server-capture-v15.txt");
    std::string errors;
    // One refused pair does not make parse return false.
    EXPECT_TRUE(parseCaptured(msg, 15.0, &errors));
    EXPECT_EQ(errors,
              "***ERROR*** RCSSParamParser. unknown parameter name or invalid value."
              " name=[red_card_probability] value=[0]\n");

    const std::string text = sp().toStr();
    for (const std::string& name : pair_names(msg)) {
        // Every other name must have been stored and printed.
        if (name != "red_card_probability") {
            EXPECT_NE(text.find("(" + name + " "), std::string::npos) << name;
        }
    }
    // A refused pair creates no field, so no name containing "red_card" is printed.
    EXPECT_EQ(text.find("red_card"), std::string::npos);

    const ServerParam& p = ServerParam::i();
    EXPECT_EQ(p.halfTime(), 50);
    EXPECT_DOUBLE_EQ(p.backDashRate(), 0.7);
    // The capture's step of 1 replaces the default 180.
    EXPECT_DOUBLE_EQ(p.dashAngleStep(), 1.0);
    EXPECT_DOUBLE_EQ(p.defaultExtraStamina(), 50.0);
    EXPECT_DOUBLE_EQ(p.maxBackTacklePower(), 0.0);
    EXPECT_DOUBLE_EQ(p.defaultKickRand(), 0.1);
    EXPECT_EQ(p.synchSeeOffset(), 0);
    EXPECT_EQ(p.kickOffWait(), 20);
    EXPECT_EQ(p.textLogDir(), "/tmp/rcl");
    EXPECT_FALSE(p.coachMode());
    EXPECT_FALSE(p.useWindRandom());
}

TEST_F(ServerParamTest, NamedFormEdgeCases)
{
    std::string errors;

    // One unknown name: reported with its value, the good pair is stored.
    EXPECT_TRUE(parseCaptured("(server_param (no_such_param 3)(ball_decay 0.9))", 8.0, &errors));
    EXPECT_EQ(errors,
              "***ERROR*** RCSSParamParser. unknown parameter name or invalid value."
              " name=[no_such_param] value=[3]\n");
    // The refused pair comes first and does not stop the good pair after it.
    EXPECT_DOUBLE_EQ(sp().ballDecay(), 0.9);

    // red_card_probability belongs to a later protocol: an unknown name like any other.
    EXPECT_TRUE(parseCaptured("(server_param (red_card_probability 0.25)(goal_width 20))",
                              14.0, &errors));
    EXPECT_EQ(errors,
              "***ERROR*** RCSSParamParser. unknown parameter name or invalid value."
              " name=[red_card_probability] value=[0.25]\n");
    // Stored even though it follows the refused pair. Version 14 does not make the later name
    // known.
    EXPECT_DOUBLE_EQ(sp().goalWidth(), 20.0);
    EXPECT_EQ(sp().toStr().find("red_card"), std::string::npos);

    // No pair at all, or no message: false, nothing changes.
    EXPECT_FALSE(parseCaptured("(server_param)", 8.0, &errors));
    EXPECT_DOUBLE_EQ(sp().ballDecay(), 0.9);
    // Stderr is captured and dropped around the two null calls. Version 8.0 reaches the named
    // reader and 7.0 the positional one, and both return false.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sp().parse(nullptr, 8.0));
    EXPECT_FALSE(sp().parse(nullptr, 7.0));
    testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ(sp().ballDecay(), 0.9);

    // Non-finite and malformed values are refused like any bad value; the rest is stored.
    EXPECT_TRUE(parseCaptured("(server_param (ball_decay nan)(player_decay inf)(half_time 1.5)"
                              "(stamina_max 5000)(synch_mode maybe))",
                              15.0, &errors));
    // Each refused pair prints its own line, quoting the value as written.
    EXPECT_NE(errors.find("name=[ball_decay] value=[nan]"), std::string::npos) << errors;
    EXPECT_NE(errors.find("name=[player_decay] value=[inf]"), std::string::npos) << errors;
    // 1.5 is refused for the integer half_time rather than cut to 1.
    EXPECT_NE(errors.find("name=[half_time] value=[1.5]"), std::string::npos) << errors;
    EXPECT_NE(errors.find("name=[synch_mode] value=[maybe]"), std::string::npos) << errors;
    // Each refused field keeps its previous value: 0.9 from the earlier parse, then the defaults
    // 0.4, 300 and false.
    EXPECT_DOUBLE_EQ(sp().ballDecay(), 0.9);
    EXPECT_DOUBLE_EQ(sp().defaultPlayerDecay(), 0.4);
    EXPECT_EQ(sp().halfTime(), 300);
    EXPECT_FALSE(sp().synchMode());
    EXPECT_DOUBLE_EQ(sp().staminaMax(), 5000.0);
    // Recomputed from the accepted stamina_max: 0.3 x 5000 = 1500. Derived values are refreshed
    // even when some pairs were refused.
    EXPECT_DOUBLE_EQ(sp().recoverDecThrValue(), 1500.0);
}

TEST_F(ServerParamTest, ServerNamesThatDifferFromFieldNames)
{
    std::string errors;
    // Each of these fifteen server names is stored in a field whose accessor has another name. The
    // empty error text shows that all fifteen are known.
    EXPECT_TRUE(parseCaptured("(server_param (coach_port 7001)(port 7000)(olcoach_port 7002)"
                              "(quantize_step_l 0.05)(quantize_step 0.2)(catchable_area_l 2.5)"
                              "(forbid_kick_off_offside 0)(record_messages 1)(wind_ang 30)"
                              "(prand_factor_r 1.5)(say_msg_size 512)(keepaway 1)"
                              "(wind_none on)(coach 1)(maxneckang 80))",
                              15.0, &errors));
    EXPECT_EQ(errors, "");
    const ServerParam& p = ServerParam::i();
    EXPECT_EQ(p.trainerPort(), 7001);
    EXPECT_EQ(p.playerPort(), 7000);
    EXPECT_EQ(p.onlineCoachPort(), 7002);
    EXPECT_DOUBLE_EQ(p.landmarkDistQuantizeStep(), 0.05);
    // quantize_step_l went to landmarkDistQuantizeStep, so distQuantizeSteqLeft keeps its default
    // 0.1.
    EXPECT_DOUBLE_EQ(p.distQuantizeSteqLeft(), 0.1);
    EXPECT_DOUBLE_EQ(p.distQuantizeStep(), 0.2);
    EXPECT_DOUBLE_EQ(p.catchAreaLength(), 2.5);
    // forbid_kick_off_offside 0 leaves kickoffOffside false.
    EXPECT_FALSE(p.kickoffOffside());
    EXPECT_TRUE(p.recordMessage());
    EXPECT_DOUBLE_EQ(p.windAngle(), 30.0);
    EXPECT_DOUBLE_EQ(p.playerRandFactorRight(), 1.5);
    EXPECT_EQ(p.playerSayMsgSize(), 512);
    EXPECT_TRUE(p.keepawayMode());
    // A switch takes "on" as well as 0 or 1.
    EXPECT_TRUE(p.windNone());
    EXPECT_TRUE(p.coachMode());
    EXPECT_DOUBLE_EQ(p.maxNeckAngle(), 80.0);

    // Switches print as on/off, booleans as true/false.
    const std::string text = p.toStr();
    EXPECT_NE(text.find("(wind_none on)"), std::string::npos);
    EXPECT_NE(text.find("(coach on)"), std::string::npos);
    EXPECT_NE(text.find("(wind_random off)"), std::string::npos);
    // The pair prints the stored boolean under the server name, so 0 reads back as false.
    EXPECT_NE(text.find("(forbid_kick_off_offside false)"), std::string::npos);
    EXPECT_NE(text.find("(record_messages true)"), std::string::npos);
}

TEST_F(ServerParamTest, DerivedValuesFollowEveryMessage)
{
    // Each case gives one message and the four derived values expected after it.
    struct Case {
        const char* msg;
        double kickable_area;
        double control_radius_width;
        double catchable_area;
        double real_speed_max;
    };
    // Each case changes only the inputs of one formula, so a derived value read from the wrong
    // input shows up. The cases with player_decay 1 and 1.5 give a zero and a negative denominator
    // 1 - decay, and both expect the 1.2 cap.
    const Case cases[] = {
        // 0.7 + 0.085 + 0.5; 2 - 0.5.
        { "(server_param (player_size 0.5))", 1.285, 1.5, 2.0615528128088303, 1.0 },
        // 100 x 0.008 / 0.6 = 1.333 exceeds player_speed_max 1.2.
        { "(server_param (dash_power_rate 0.008))", 1.085, 1.7, 2.0615528128088303, 1.2 },
        // sqrt(1.5^2 + 2^2) = 2.5.
        { "(server_param (catchable_area_w 3)(catchable_area_l 2))", 1.085, 1.7, 2.5, 1.0 },
        // 80 x 0.006 x 0.5 / 0.5 = 0.48.
        { "(server_param (max_dash_power 80)(effort_init 0.5)(player_decay 0.5))",
          1.085, 1.7, 2.0615528128088303, 0.48 },
        // A player decay of 1 has no terminal speed: the cap applies instead of 0/0.
        { "(server_param (player_decay 1)(dash_power_rate 0))", 1.085, 1.7, 2.0615528128088303,
          1.2 },
        { "(server_param (player_decay 1.5))", 1.085, 1.7, 2.0615528128088303, 1.2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        // The fixture resets only around the whole test, so each case resets here to keep one
        // case's pairs from the next.
        sp().setDefaultParam();
        std::string errors;
        EXPECT_TRUE(parseCaptured(c.msg, 15.0, &errors));
        EXPECT_EQ(errors, "");
        EXPECT_DOUBLE_EQ(sp().defaultKickableArea(), c.kickable_area);
        EXPECT_DOUBLE_EQ(sp().controlRadiusWidth(), c.control_radius_width);
        EXPECT_DOUBLE_EQ(sp().catchableArea(), c.catchable_area);
        EXPECT_DOUBLE_EQ(sp().defaultRealSpeedMax(), c.real_speed_max);
    }
}

TEST_F(ServerParamTest, ActualHalfTimeSaturates)
{
    std::string errors;
    // 300000000 x 10 = 3e9 exceeds INT_MAX 2147483647, so the product saturates instead of
    // wrapping. The negative value saturates at INT_MIN.
    EXPECT_TRUE(parseCaptured("(server_param (half_time 300000000))", 15.0, &errors));
    EXPECT_EQ(sp().actualHalfTime(), std::numeric_limits<int>::max());
    EXPECT_TRUE(parseCaptured("(server_param (half_time -300000000))", 15.0, &errors));
    EXPECT_EQ(sp().actualHalfTime(), std::numeric_limits<int>::min());
}

TEST_F(ServerParamTest, TextFormStartsAndEndsAsExpected)
{
    const std::string text = sp().toStr();
    // The head and tail pin the first three and the last two pairs printed at the defaults.
    // Booleans print true/false and switches print on/off.
    const std::string head = "(server_param (audio_cut_dist 50)(auto_mode false)(back_dash_rate 0.5)(";
    const std::string tail = ")(wind_rand 0)(wind_random off))";
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 120);
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0);
    // String fields print in quotes, so a path or format stays one token.
    EXPECT_NE(text.find("(landmark_file \"~/.rcssserver-landmark.xml\")"), std::string::npos);
    EXPECT_NE(text.find("(goal_width 14.02)"), std::string::npos);
    // Unregistered and derived fields do not appear.
    EXPECT_EQ(text.find("lcm_step"), std::string::npos);
    EXPECT_EQ(text.find("kickable_area"), std::string::npos);
    // pair_names counts the 194 printed pairs the same way it counts a message.
    EXPECT_EQ(pair_names(text).size(), 194u);
}

TEST_F(ServerParamTest, TextFormRoundTrips)
{
    std::string errors;
    // ASSERT ends the test if the capture does not parse, since everything after compares against
    // its text.
    ASSERT_TRUE(parseCaptured(server_param_line("server-capture-v14.txt"), 14.0, &errors));
    const std::string text = sp().toStr();

    sp().setDefaultParam();
    // The reset must change the text, or the reparse below would prove nothing.
    ASSERT_NE(sp().toStr(), text);

    // The toStr output is itself a valid version 14 named message, and every value in it parses
    // back without an error line.
    EXPECT_TRUE(parseCaptured(text, 14.0, &errors));
    EXPECT_EQ(errors, "");
    // Identical text means every printed value survived the trip, including strings and switches.
    EXPECT_EQ(sp().toStr(), text);
    EXPECT_EQ(sp().gameLogDir(), "/tmp/rcg");
    EXPECT_DOUBLE_EQ(sp().staminaCapacity(), 130600.0);
    EXPECT_TRUE(sp().synchMode());
}

// The positional form: 103 values, written here group by group.
std::vector<std::string> positional_values()
{
    // 21 + 1 + 33 + 1 + 2 + 2 + 21 + 2 + 11 + 3 + 1 + 2 + 2 + 1 = 103 tokens. The group comments
    // let an index into the flat list be traced to its field.
    const char* groups[] = {
        // 21 doubles: goal_width .. kick_rand
        "15.5 4.5 0.4 0.5 0.2 70 1.1 0.9 3500 40 0.9 0.25 0.45 0.003 0.95 0.35 0.55 0.006 "
        "0.65 0.02 0.15",
        // team_actuator_noise
        "1",
        // 33 doubles: prand_factor_l .. catch_probability (control_radius_width 9.9 and
        // kickable_area 9.9 are recomputed)
        "1.1 1.2 1.3 1.4 0.1 0.9 0.06 0.25 2.9 2.8 0.007 0.028 0.8 2.5 9.9 110 -110 170 -170 "
        "160 -160 80 -80 100 3.5 10 1.5 20 0.3 9.9 2.2 1.2 0.9",
        // goalie_max_moves
        "3",
        // corner_kick_margin, offside_active_area_size
        "1.5 3.0",
        // wind_none, wind_random
        "1 0",
        // 21 ints: say_coach_cnt_max .. slow_down_factor (half_time is the 10th)
        "100 120 200 2 3 4 5 40 2 250 90 140 12 95 450 512 2 3 4 6 2",
        // use_offside, kickoff_offside
        "0 0",
        // 11 doubles: offside_kick_margin .. dir_quantize_step_r
        "9.5 45 0.2 0.02 0.3 0.4 0.5 0.03 0.04 0.6 0.7",
        // coach, coach_w_referee, old_coach_hear
        "1 1 1",
        // send_vi_step
        "110",
        // start_goal_l, start_goal_r
        "1 2",
        // fullstate_l, fullstate_r
        "1 0",
        // drop_ball_time
        "150",
    };
    std::vector<std::string> values;
    for (const char* g : groups) {
        // Splitting on whitespace makes the line breaks inside the string literals irrelevant.
        std::istringstream is(g);
        std::string v;
        while (is >> v) {
            values.push_back(v);
        }
    }
    return values;
}

std::string positional_message(const std::vector<std::string>& values, bool close)
{
    // Each value gets a leading blank, and the closing parenthesis follows the last value
    // directly, as in "... 150)".
    std::string msg = "(server_param";
    for (const std::string& v : values) {
        msg += ' ';
        msg += v;
    }
    // With close false the text ends right after the last value, which tests reading past the end.
    if (close) {
        msg += ')';
    }
    return msg;
}

TEST_F(ServerParamTest, PositionalFormFillsEveryField)
{
    const std::vector<std::string> values = positional_values();
    // The positional reader assigns by position, so one missing token would shift every later
    // field.
    ASSERT_EQ(values.size(), 103u);

    std::string errors;
    // Version 7.0 selects the positional form, which prints nothing here.
    EXPECT_TRUE(parseCaptured(positional_message(values, true), 7.0, &errors));
    EXPECT_EQ(errors, "");

    const ServerParam& p = ServerParam::i();
    EXPECT_DOUBLE_EQ(p.goalWidth(), 15.5);
    EXPECT_DOUBLE_EQ(p.defaultKickRand(), 0.15);
    // Token 22, the 1 right after the 21 doubles, read as a boolean.
    EXPECT_TRUE(p.teamActuatorNoise());
    EXPECT_DOUBLE_EQ(p.playerRandFactorLeft(), 1.1);
    EXPECT_DOUBLE_EQ(p.ballDecay(), 0.9);
    EXPECT_DOUBLE_EQ(p.minNeckAngle(), -80.0);
    EXPECT_DOUBLE_EQ(p.catchAreaWidth(), 1.2);
    EXPECT_DOUBLE_EQ(p.catchProbability(), 0.9);
    EXPECT_EQ(p.goalieMaxMoves(), 3);
    EXPECT_DOUBLE_EQ(p.offsideActiveAreaSize(), 3.0);
    EXPECT_TRUE(p.windNone());
    EXPECT_FALSE(p.useWindRandom());
    EXPECT_EQ(p.coachSayCountMax(), 100);
    // half_time is the 10th integer (250), lcm_step the 15th (450) and slow_down_factor the 21st
    // (2).
    EXPECT_EQ(p.halfTime(), 250);
    EXPECT_EQ(p.lcmStep(), 450);
    EXPECT_EQ(p.slowDownFactor(), 2);
    EXPECT_FALSE(p.useOffside());
    EXPECT_FALSE(p.kickoffOffside());
    EXPECT_DOUBLE_EQ(p.offsideKickMargin(), 9.5);
    EXPECT_DOUBLE_EQ(p.landmarkDistQuantizeStep(), 0.02);
    EXPECT_DOUBLE_EQ(p.dirQuantizeStep(), 0.3);
    EXPECT_DOUBLE_EQ(p.distQuantizeSteqLeft(), 0.4);
    EXPECT_DOUBLE_EQ(p.dirQuantizeStepRight(), 0.7);
    EXPECT_TRUE(p.coachMode());
    EXPECT_TRUE(p.useOldCoachHear());
    EXPECT_EQ(p.coachSendVIStep(), 110);
    EXPECT_EQ(p.stargGoalRight(), 2);
    EXPECT_TRUE(p.fullstateLeft());
    EXPECT_FALSE(p.fullstateRight());
    EXPECT_EQ(p.dropBallTime(), 150);
    // Not part of the positional form.
    EXPECT_DOUBLE_EQ(p.slownessOnTopForLeft(), 1.0);
    // These keep their defaults because the positional form does not carry them.
    EXPECT_EQ(p.synchOffset(), 60);

    // The derived fields are recomputed over the message's values:
    // 0.8 + 0.1 + 0.4; 2.5 - 0.4; sqrt(0.6^2 + 2.2^2); 100 x 0.007 x 0.95 / 0.5 capped at 1.1.
    EXPECT_DOUBLE_EQ(p.defaultKickableArea(), 1.3);
    EXPECT_DOUBLE_EQ(p.controlRadiusWidth(), 2.1);
    EXPECT_DOUBLE_EQ(p.catchableArea(), std::sqrt(5.2));
    EXPECT_DOUBLE_EQ(p.defaultRealSpeedMax(), 1.1);
}

TEST_F(ServerParamTest, PositionalFormFailures)
{
    std::string errors;
    std::vector<std::string> values = positional_values();

    // Without the closing parenthesis every field is read, but the end of the text is hit.
    EXPECT_FALSE(parseCaptured(positional_message(values, false), 7.0, &errors));
    // Every field was read and kept, yet parse returns false because the closing parenthesis is
    // missing. Fields written before a failure are not undone.
    EXPECT_EQ(sp().dropBallTime(), 150);
    EXPECT_EQ(sp().halfTime(), 250);

    // A bad 10th integer (half_time): the fields before it are new, it and the rest are not.
    struct Case { const char* bad; };
    const Case cases[] = { { "x" }, { "-" }, { ")" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        sp().setDefaultParam();
        values = positional_values();
        // 21 + 1 + 33 + 1 + 2 + 2 = 60 tokens come before the integer group, and + 9 reaches its
        // 10th member, half_time, at index 69.
        values[21 + 1 + 33 + 1 + 2 + 2 + 9] = c.bad;
        // The positional reader fails without printing an error line.
        EXPECT_FALSE(parseCaptured(positional_message(values, true), 7.0, &errors));
        EXPECT_EQ(errors, "");
        // Comes from the integer group, read before the bad token.
        EXPECT_EQ(sp().clangMessPerCycle(), 2);
        // half_time and every later field keep their defaults: 300, 300 and 200.
        EXPECT_EQ(sp().halfTime(), 300);
        EXPECT_EQ(sp().lcmStep(), 300);
        EXPECT_EQ(sp().dropBallTime(), 200);
    }

    // A boolean other than 0 or 1 fails too.
    sp().setDefaultParam();
    values = positional_values();
    // Index 21 is team_actuator_noise, the first token after the 21 doubles.
    values[21] = "2";
    EXPECT_FALSE(parseCaptured(positional_message(values, true), 7.0, &errors));
    // kick_rand, read before the bad boolean, is stored. The boolean itself and prand_factor_l
    // after it keep their defaults.
    EXPECT_DOUBLE_EQ(sp().defaultKickRand(), 0.15);
    EXPECT_FALSE(sp().teamActuatorNoise());
    EXPECT_DOUBLE_EQ(sp().playerRandFactorLeft(), 1.0);
}

TEST_F(ServerParamTest, VersionSelectsTheForm)
{
    const std::string positional = positional_message(positional_values(), true);
    std::string errors;

    // 8.0 reads named pairs: the positional text has none.
    EXPECT_FALSE(parseCaptured(positional, 8.0, &errors));
    // The named reader finds no pair in positional text, fails, and changes nothing.
    EXPECT_DOUBLE_EQ(sp().goalWidth(), 14.02);
    // 7.99 reads positional values: the named text fails at its first value.
    EXPECT_FALSE(parseCaptured("(server_param (goal_width 20))", 7.99, &errors));
    // The positional reader stops at "(goal_width", so goal width stays at its default.
    EXPECT_DOUBLE_EQ(sp().goalWidth(), 14.02);

    // The same positional text succeeds at 7.99, so 8.0 is the boundary between the forms.
    EXPECT_TRUE(parseCaptured(positional, 7.99, &errors));
    EXPECT_DOUBLE_EQ(sp().goalWidth(), 15.5);
    EXPECT_TRUE(parseCaptured("(server_param (goal_width 20))", 8.0, &errors));
    EXPECT_DOUBLE_EQ(sp().goalWidth(), 20.0);
}

TEST_F(ServerParamTest, GameLogRecordRoundTrip)
{
    std::string errors;
    ASSERT_TRUE(parseCaptured(server_param_line("server-capture-v15.txt"), 15.0, &errors));

    // The record holds doubles in 32-bit fixed point, read back here with nltohd. Comparisons
    // therefore use RECORD_TOLERANCE instead of exact equality.
    vorn::rcg::server_params_t record;
    sp().convertTo(record);
    EXPECT_EQ(vorn::rcg::nstohi(record.half_time), 50);
    // online_coach_look_step carries coachSendVIStep (send_vi_step), as the next test checks with
    // distinct values.
    EXPECT_EQ(vorn::rcg::nstohi(record.online_coach_look_step), 100);
    EXPECT_TRUE(vorn::rcg::nstohb(record.synch_mode));
    EXPECT_NEAR(vorn::rcg::nltohd(record.stamina_inc), 45.0, RECORD_TOLERANCE);
    EXPECT_NEAR(vorn::rcg::nltohd(record.catch_area_l), 1.2, RECORD_TOLERANCE);
    EXPECT_NEAR(vorn::rcg::nltohd(record.offside_active_area), 2.5, RECORD_TOLERANCE);
    // ka_length carries keepawayLength.
    EXPECT_NEAR(vorn::rcg::nltohd(record.ka_length), 20.0, RECORD_TOLERANCE);
    // kickable_area is written from the derived value 0.7 + 0.085 + 0.3.
    EXPECT_NEAR(vorn::rcg::nltohd(record.kickable_area), 1.085, RECORD_TOLERANCE);

    sp().setDefaultParam();
    // The reset comes before convertFrom, so every value checked below comes from the record and
    // not from the parse.
    sp().convertFrom(record);

    const ServerParam& p = ServerParam::i();
    // Each double comes back within half a fixed-point step.
    EXPECT_NEAR(p.ballDecay(), 0.94, RECORD_TOLERANCE);
    EXPECT_NEAR(p.staminaMax(), 8000.0, RECORD_TOLERANCE);
    EXPECT_NEAR(p.defaultPlayerSpeedMax(), 1.05, RECORD_TOLERANCE);
    EXPECT_NEAR(p.catchAreaLength(), 1.2, RECORD_TOLERANCE);
    EXPECT_NEAR(p.defaultKickRand(), 0.1, RECORD_TOLERANCE);
    EXPECT_NEAR(p.tackleWidth(), 1.25, RECORD_TOLERANCE);
    EXPECT_NEAR(p.tackleBackDist(), 0.0, RECORD_TOLERANCE);
    EXPECT_EQ(p.halfTime(), 50);
    EXPECT_EQ(p.dropBallTime(), 100);
    EXPECT_EQ(p.coachSendVIStep(), 100);
    EXPECT_TRUE(p.synchMode());
    EXPECT_EQ(p.lcmStep(), 300);
    // The recording's max_back_tackle_power 0 is out of range: the previous 50 stays.
    EXPECT_DOUBLE_EQ(p.maxBackTacklePower(), 50.0);
    // Derived values follow the record's fields: sqrt(0.5^2 + 1.2^2) within the record's
    // resolution.
    EXPECT_NEAR(p.catchableArea(), 1.3, 4.0 * RECORD_TOLERANCE);

    // Fields outside the record keep their values.
    EXPECT_DOUBLE_EQ(p.staminaCapacity(), -1.0);
    // "./" is the default, so a field absent from the record is left as setDefaultParam set it.
    EXPECT_EQ(p.gameLogDir(), "./");
}

TEST_F(ServerParamTest, GameLogRecordCarriesRenamedAndPairedFields)
{
    // Distinct values, exact in the record's 1/65536 steps, so that a record field bound to
    // the wrong parameter (a renamed field, or the two sides of a pair) shows in either
    // direction.
    setServerParam("(server_param (stamina_inc_max 41.5)(send_vi_step 123)"
                   "(offside_active_area_size 3.25)(keepaway_length 17)(keepaway_width 13)"
                   "(wind_ang 33)(catchable_area_l 2.25)(catchable_area_w 1.75)"
                   "(slowness_on_top_for_left_team 0.75)(slowness_on_top_for_right_team 0.5)"
                   "(start_goal_l 4)(start_goal_r 6)(fullstate_l 1)(point_to_ban 7))");
    vorn::rcg::server_params_t record;
    sp().convertTo(record);
    sp().setDefaultParam();
    // The reset between the two directions makes every read-back value come from the record alone.
    sp().convertFrom(record);

    using vorn::rcg::nltohd;
    using vorn::rcg::nstohb;
    using vorn::rcg::nstohi;
    const ServerParam& p = ServerParam::i();
    struct Case {
        const char* field;
        double in_record;
        double read_back;
        double expected;
    };
    // point_to_duration and fullstate_r are not in the message. They carry their defaults, 20 and
    // false, through both directions.
    const Case cases[] = {
        { "stamina_inc", nltohd(record.stamina_inc), p.defaultStaminaIncMax(), 41.5 },
        { "online_coach_look_step", double(nstohi(record.online_coach_look_step)),
          double(p.coachSendVIStep()), 123.0 },
        { "offside_active_area", nltohd(record.offside_active_area), p.offsideActiveAreaSize(),
          3.25 },
        { "ka_length", nltohd(record.ka_length), p.keepawayLength(), 17.0 },
        { "ka_width", nltohd(record.ka_width), p.keepawayWidth(), 13.0 },
        { "wind_ang", nltohd(record.wind_ang), p.windAngle(), 33.0 },
        { "catch_area_l", nltohd(record.catch_area_l), p.catchAreaLength(), 2.25 },
        { "catch_area_w", nltohd(record.catch_area_w), p.catchAreaWidth(), 1.75 },
        { "slowness_on_top_for_left_team", nltohd(record.slowness_on_top_for_left_team),
          p.slownessOnTopForLeft(), 0.75 },
        { "slowness_on_top_for_right_team", nltohd(record.slowness_on_top_for_right_team),
          p.slownessOnTopForRight(), 0.5 },
        { "start_goal_l", double(nstohi(record.start_goal_l)), double(p.startGoalLeft()), 4.0 },
        { "start_goal_r", double(nstohi(record.start_goal_r)), double(p.stargGoalRight()), 6.0 },
        { "fullstate_l", double(nstohb(record.fullstate_l)), double(p.fullstateLeft()), 1.0 },
        { "fullstate_r", double(nstohb(record.fullstate_r)), double(p.fullstateRight()), 0.0 },
        { "point_to_ban", double(nstohi(record.point_to_ban)), double(p.pointToBan()), 7.0 },
        { "point_to_duration", double(nstohi(record.point_to_duration)),
          double(p.pointToDuration()), 20.0 },
    };
    // Checking the record and the read-back separately shows which direction binds a field
    // wrongly.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.in_record, c.expected) << c.field;
        EXPECT_DOUBLE_EQ(c.read_back, c.expected) << c.field;
    }
    // 2.25^2 + (1.75 / 2)^2 = 5.828125.
    EXPECT_DOUBLE_EQ(p.catchableArea(), std::sqrt(5.828125));
}

TEST_F(ServerParamTest, GameLogRecordGuardsSixFields)
{
    struct Case {
        const char* what;
        // A pointer to an Int32 member lets one loop overwrite any of the six record fields. read
        // is a captureless lambda converted to a plain function pointer.
        vorn::rcg::Int32 vorn::rcg::server_params_t::*field;
        double value;
        double (*read)();
        double expected;
    };
    // Each field gets a refused value, which leaves what setDefaultParam set (tackle_dist 2,
    // max_tackle_power 100, max_back_tackle_power 50, ball_stuck_area 3, tackle_back_dist 0.5,
    // tackle_width 1), and one accepted value at or near the edge.
    const Case cases[] = {
        { "tackle_dist 5", &vorn::rcg::server_params_t::tackle_dist, 5.0,
          [] { return ServerParam::i().tackleDist(); }, 2.0 },
        { "tackle_dist 0", &vorn::rcg::server_params_t::tackle_dist, 0.0,
          [] { return ServerParam::i().tackleDist(); }, 0.0 },
        { "max_tackle_power 0", &vorn::rcg::server_params_t::max_tackle_power, 0.0,
          [] { return ServerParam::i().maxTacklePower(); }, 100.0 },
        { "max_tackle_power 150", &vorn::rcg::server_params_t::max_tackle_power, 150.0,
          [] { return ServerParam::i().maxTacklePower(); }, 150.0 },
        { "max_back_tackle_power 200", &vorn::rcg::server_params_t::max_back_tackle_power, 200.0,
          [] { return ServerParam::i().maxBackTacklePower(); }, 50.0 },
        { "ball_stuck_area -1000", &vorn::rcg::server_params_t::ball_stuck_area, -1000.0,
          [] { return ServerParam::i().ballStuckArea(); }, 3.0 },
        { "ball_stuck_area -999", &vorn::rcg::server_params_t::ball_stuck_area, -999.0,
          [] { return ServerParam::i().ballStuckArea(); }, -999.0 },
        { "tackle_back_dist 1", &vorn::rcg::server_params_t::tackle_back_dist, 1.0,
          [] { return ServerParam::i().tackleBackDist(); }, 0.5 },
        { "tackle_back_dist 0", &vorn::rcg::server_params_t::tackle_back_dist, 0.0,
          [] { return ServerParam::i().tackleBackDist(); }, 0.0 },
        { "tackle_width 0", &vorn::rcg::server_params_t::tackle_width, 0.0,
          [] { return ServerParam::i().tackleWidth(); }, 1.0 },
        { "tackle_width 1.5", &vorn::rcg::server_params_t::tackle_width, 1.5,
          [] { return ServerParam::i().tackleWidth(); }, 1.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sp().setDefaultParam();
        vorn::rcg::server_params_t record;
        sp().convertTo(record);
        // hdtonl writes the case's value in the record's fixed-point form. Only this field
        // changes; the rest are the defaults written by convertTo.
        record.*c.field = vorn::rcg::hdtonl(c.value);
        sp().convertFrom(record);
        EXPECT_DOUBLE_EQ(c.read(), c.expected);
    }
}

TEST_F(ServerParamTest, GameLogRecordSetsUnregisteredFields)
{
    vorn::rcg::server_params_t record;
    sp().convertTo(record);
    // lcm_step and dir_quantize_step_l are not printed by toStr, yet convertFrom stores them.
    record.lcm_step = vorn::rcg::hitons(600);
    record.dir_quantize_step_l = vorn::rcg::hdtonl(0.25);
    record.kickable_margin = vorn::rcg::hdtonl(1.0);
    // The 7.0 stored here for kickable_area is not kept; the value is recomputed after reading.
    record.kickable_area = vorn::rcg::hdtonl(7.0);
    sp().convertFrom(record);
    EXPECT_EQ(sp().lcmStep(), 600);
    EXPECT_DOUBLE_EQ(sp().dirQuantizeStepLeft(), 0.25);
    // The record's kickable_area is replaced by margin + ball size + player size.
    EXPECT_NEAR(sp().defaultKickableArea(), 1.0 + 0.085 + 0.3, 2.0 * RECORD_TOLERANCE);
}

TEST_F(ServerParamTest, DashDirRate)
{
    // With the defaults (min = max = 0) every direction is straight ahead.
    for (double dir : { 0.0, 45.0, 90.0, -135.0, 180.0 }) {
        EXPECT_DOUBLE_EQ(sp().dashDirRate(dir), 1.0) << dir;
    }

    struct Case { double dir; double rate; };
    std::string errors;
    // With the range -180 to 180 and step 45, each direction is first rounded to a multiple of 45.
    // The rate is 1 straight ahead, 0.25 to the side and 0.5 backwards, interpolated linearly in
    // between.
    ASSERT_TRUE(parseCaptured("(server_param (min_dash_angle -180)(max_dash_angle 180)"
                              "(dash_angle_step 45)(side_dash_rate 0.25)(back_dash_rate 0.5))",
                              15.0, &errors));
    // The expected rates come from the interpolation just described: -45 is halfway between ahead
    // and side, and 135 is halfway between side and back.
    const Case step45[] = {
        { 0.0, 1.0 },
        { 100.0, 0.25 },   // rounds to 90
        { 135.0, 0.375 },  // 0.5 - 0.25 x 0.5
        { -30.0, 0.625 },  // rounds to -45: 0.25 + 0.75 x 0.5
        { 22.5, 1.0 },     // the half rounds to 0 (even)
        { 67.5, 0.25 },    // the half 1.5 rounds to 2 (even): 90
        { 180.0, 0.5 },
        { -250.0, 0.5 },   // clamped to -180
    };
    for (const Case& c : step45) {
        EXPECT_DOUBLE_EQ(sp().dashDirRate(c.dir), c.rate) << c.dir;
    }

    // A step below 1e-10 leaves the angle as it is.
    ASSERT_TRUE(parseCaptured("(server_param (dash_angle_step 0))", 15.0, &errors));
    // The range and both rates remain from the previous parse; only the step changes. So 100 lies
    // 10/90 of the way from the side towards the back.
    EXPECT_DOUBLE_EQ(sp().discretizeDashAngle(100.0), 100.0);
    // 0.5 - 0.25 x (1 - 10/90)
    EXPECT_DOUBLE_EQ(sp().dashDirRate(100.0), 0.5 - 0.25 * (1.0 - 10.0 / 90.0));

    // The rate is kept within [1e-5, 1].
    ASSERT_TRUE(parseCaptured("(server_param (side_dash_rate 2)(back_dash_rate -1))", 15.0,
                              &errors));
    // side_dash_rate 2 is lowered to 1.
    EXPECT_DOUBLE_EQ(sp().dashDirRate(90.0), 1.0);
    // back_dash_rate -1 is raised to 1e-5.
    EXPECT_DOUBLE_EQ(sp().dashDirRate(180.0), 1.0e-5);
}

TEST_F(ServerParamTest, BallHelpers)
{
    const ServerParam& p = ServerParam::i();
    // Decay 0.94: 2.7 covers 20 in 9.4995 steps, so 10; 3.0 can never cover 50 (its whole
    // series is exactly 50); a distance of 0 takes no step.
    EXPECT_EQ(p.ballMoveStep(2.7, 20.0), 10);
    EXPECT_EQ(p.ballMoveStep(3.0, 50.0), 0);
    EXPECT_EQ(p.ballMoveStep(3.0, 0.0), 0);
    // Zero speed covers no positive distance, so it returns 0 like the unreachable case above. 0
    // stands for both "no step needed" and "never".
    EXPECT_EQ(p.ballMoveStep(0.0, 10.0), 0);
    // 3.0 moves 3.0 in the first step and 3 + 2.82 = 5.82 after two.
    EXPECT_EQ(p.ballMoveStep(3.0, 2.9), 1);
    EXPECT_EQ(p.ballMoveStep(3.0, 5.0), 2);

    // With one step, the first speed is the whole distance.
    EXPECT_DOUBLE_EQ(p.firstBallSpeed(20.0, 1), 20.0);
    // 20 x 0.06 / (1 - 0.94^10) = 1.2 / 0.4614 ≈ 2.60087, the inverse of the ballMoveStep series.
    EXPECT_NEAR(p.firstBallSpeed(20.0, 10), 2.60087, 1e-5);
    // 5.82 x 0.06 / (1 - 0.94^2) = 0.3492 / 0.1164 = 3.0, undoing the two-step example above.
    EXPECT_NEAR(p.firstBallSpeed(5.82, 2), 3.0, 1e-12);
}

TEST_F(ServerParamTest, BallHelpersWithDegenerateParameters)
{
    const ServerParam& p = ServerParam::i();
    // Fewer than one step counts as one: the whole distance in the first step.
    EXPECT_DOUBLE_EQ(p.firstBallSpeed(20.0, 0), 20.0);
    EXPECT_DOUBLE_EQ(p.firstBallSpeed(20.0, -3), 20.0);

    // A ball that never slows down: equal steps instead of 0/0.
    std::string errors;
    ASSERT_TRUE(parseCaptured("(server_param (ball_decay 1))", 15.0, &errors));
    // Without decay the steps are equal: 20 / 10 = 2.
    EXPECT_DOUBLE_EQ(p.firstBallSpeed(20.0, 10), 2.0);
    EXPECT_DOUBLE_EQ(p.firstBallSpeed(20.0, 0), 20.0);
    EXPECT_EQ(p.ballMoveStep(2.0, 20.0), 10);
    // 20 / 3 = 6.67, rounded up to 7 steps.
    EXPECT_EQ(p.ballMoveStep(3.0, 20.0), 7);
    EXPECT_EQ(p.ballMoveStep(2.0, 0.0), 0);
    EXPECT_EQ(p.ballMoveStep(0.0, 20.0), 0);

    // A decay so close to 1 that the step count exceeds the int range saturates:
    // log(0.1) / log(1 - 1e-9) is about 2.3e9.
    ASSERT_TRUE(parseCaptured("(server_param (ball_decay 0.999999999))", 15.0, &errors));
    // The result is INT_MAX rather than a wrapped negative count.
    EXPECT_EQ(p.ballMoveStep(1.0, 9.0e8), std::numeric_limits<int>::max());

    // No decay at all (0): only the first step moves.
    ASSERT_TRUE(parseCaptured("(server_param (ball_decay 0))", 15.0, &errors));
    // With decay 0 the total travel is the first step's 2.0, below 5.0, so the distance is never
    // reached and the result is 0.
    EXPECT_EQ(p.ballMoveStep(2.0, 5.0), 0);
    // 5 x (1 - 0) / (1 - 0^3) = 5.
    EXPECT_DOUBLE_EQ(p.firstBallSpeed(5.0, 3), 5.0);
}

TEST_F(ServerParamTest, FixedPitchMeasures)
{
    const ServerParam& p = ServerParam::i();
    EXPECT_EQ(p.maxPlayer(), 11);

    // Each measure is its own class constant, whatever a message says.
    struct Case { const char* name; const double& value; const double& constant; double expected; };
    // Case holds references, so the address check below compares each accessor's return with the
    // constant's own storage.
    const Case cases[] = {
        { "goalDepth", p.goalDepth(), ServerParam::DEFAULT_GOAL_DEPTH, 2.44 },
        { "penaltyCircleR", p.penaltyCircleR(), ServerParam::DEFAULT_PENALTY_CIRCLE_R, 9.15 },
        { "penaltySpotDist", p.penaltySpotDist(), ServerParam::DEFAULT_PENALTY_SPOT_DIST, 11.0 },
        { "cornerArcR", p.cornerArcR(), ServerParam::DEFAULT_CORNER_ARC_R, 1.0 },
        { "kickOffClearDistance", p.kickOffClearDistance(),
          ServerParam::DEFAULT_CENTER_CIRCLE_R, 9.15 },
        { "windWeight", p.windWeight(), ServerParam::DEFAULT_WIND_WEIGHT, 10000.0 },
    };
    std::string errors;
    ASSERT_TRUE(parseCaptured("(server_param (goal_width 20)(maxplayer 5)(goal_depth 4)"
                              "(wind_weight 1))",
                              15.0, &errors));
    // goal_width is stored; maxplayer, goal_depth and wind_weight are refused with one line each.
    EXPECT_EQ(vorn_test::line_count(errors), 3u) << errors;
    // maxplayer 5 was refused, so the count stays 11.
    EXPECT_EQ(p.maxPlayer(), 11);
    for (const Case& c : cases) {
        EXPECT_EQ(&c.value, &c.constant) << c.name;
        EXPECT_DOUBLE_EQ(c.value, c.expected) << c.name;
    }

    EXPECT_DOUBLE_EQ(p.theirTeamGoalLineX(), 52.5);
    // Their goal line mirrors ours.
    EXPECT_DOUBLE_EQ(p.theirTeamGoalLineX(), -p.ourTeamGoalLineX());
}

TEST_F(ServerParamTest, PenaltyAndGoalAreas)
{
    const ServerParam& p = ServerParam::i();
    struct Case {
        const char* name;
        // In Rect2D the top is the smaller y: the penalty areas run from top -20.16 to bottom
        // 20.16.
        vorn::Rect2D rect;
        double left, top, right, bottom;
    };
    // Penalty areas: 16.5 deep from the goal line, 40.32 wide; goal areas: 5.5 and 18.32.
    const Case cases[] = {
        { "ourPenaltyArea", p.ourPenaltyArea(), -52.5, -20.16, -36.0, 20.16 },
        { "theirPenaltyArea", p.theirPenaltyArea(), 36.0, -20.16, 52.5, 20.16 },
        { "ourGoalArea", p.ourGoalArea(), -52.5, -9.16, -47.0, 9.16 },
        { "theirGoalArea", p.theirGoalArea(), 47.0, -9.16, 52.5, 9.16 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.rect.left(), c.left, 1e-12) << c.name;
        EXPECT_NEAR(c.rect.top(), c.top, 1e-12) << c.name;
        EXPECT_NEAR(c.rect.right(), c.right, 1e-12) << c.name;
        EXPECT_NEAR(c.rect.bottom(), c.bottom, 1e-12) << c.name;
    }

    // The penalty spots lie in the penalty areas but outside the goal areas.
    const vorn::Vector2D our_spot(-52.5 + 11.0, 0.0);
    const vorn::Vector2D their_spot(52.5 - 11.0, 0.0);
    EXPECT_TRUE(p.ourPenaltyArea().contains(our_spot));
    EXPECT_FALSE(p.theirPenaltyArea().contains(our_spot));
    EXPECT_FALSE(p.ourGoalArea().contains(our_spot));
    EXPECT_TRUE(p.theirPenaltyArea().contains(their_spot));
    EXPECT_FALSE(p.theirGoalArea().contains(their_spot));

    // The goal width parameter does not move the areas.
    std::string errors;
    // goal_width 30 is stored, yet the areas keep 9.16 and 20.16.
    ASSERT_TRUE(parseCaptured("(server_param (goal_width 30))", 15.0, &errors));
    EXPECT_NEAR(p.ourGoalArea().bottom(), 9.16, 1e-12);
    EXPECT_NEAR(p.theirPenaltyArea().top(), -20.16, 1e-12);
}

TEST_F(ServerParamTest, StaminaThresholdsAndEffortMax)
{
    struct Case {
        const char* msg;
        double effort_dec_thr_value;
        double effort_inc_thr_value;
        double effort_max;
    };
    const Case cases[] = {
        // Defaults: 0.3 x 4000, 0.6 x 4000, effort_init 1.
        { "", 1200.0, 2400.0, 1.0 },
        // 0.25 x 8000, 0.5 x 8000.
        { "(server_param (stamina_max 8000)(effort_dec_thr 0.25)(effort_inc_thr 0.5)"
          "(effort_init 0.9))",
          2000.0, 4000.0, 0.9 },
        // effort_min does not stand in for the maximum.
        { "(server_param (effort_min 0.4)(effort_init 0.8)(stamina_max 3000))", 900.0, 1800.0,
          0.8 },
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults, so the case with no message checks them untouched.
        sp().setDefaultParam();
        std::string errors;
        // An empty message skips the parse entirely.
        if (*c.msg) {
            ASSERT_TRUE(parseCaptured(c.msg, 15.0, &errors)) << c.msg;
            EXPECT_EQ(errors, "") << c.msg;
        }
        EXPECT_DOUBLE_EQ(sp().effortDecThrValue(), c.effort_dec_thr_value) << c.msg;
        EXPECT_DOUBLE_EQ(sp().effortIncThrValue(), c.effort_inc_thr_value) << c.msg;
        EXPECT_DOUBLE_EQ(sp().defaultEffortMax(), c.effort_max) << c.msg;
    }
}

TEST_F(ServerParamTest, ActualExtraHalfTime)
{
    const ServerParam& p = ServerParam::i();
    // 100 x 10 = 1000.
    EXPECT_EQ(p.actualExtraHalfTime(), 1000);

    struct Case { const char* msg; int half; int extra; };
    // 200 x 10 = 2000 and 50 x 10 = 500. An extra time of 0 stays 0. ±3e9 saturates at the int
    // limits, as actualHalfTime does.
    const Case cases[] = {
        { "(server_param (extra_half_time 50)(half_time 200))", 2000, 500 },
        { "(server_param (extra_half_time 0))", 3000, 0 },
        { "(server_param (extra_half_time 300000000))", 3000, std::numeric_limits<int>::max() },
        { "(server_param (extra_half_time -300000000))", 3000, std::numeric_limits<int>::min() },
    };
    for (const Case& c : cases) {
        // The reset brings half_time back to 300 for cases that do not set it, hence 3000.
        sp().setDefaultParam();
        std::string errors;
        ASSERT_TRUE(parseCaptured(c.msg, 15.0, &errors)) << c.msg;
        EXPECT_EQ(p.actualHalfTime(), c.half) << c.msg;
        EXPECT_EQ(p.actualExtraHalfTime(), c.extra) << c.msg;
    }
}

TEST_F(ServerParamTest, NormalizePowerMomentAndNeckAngle)
{
    using Clamp = const double& (ServerParam::*)(const double&) const;
    // Each case calls one clamp through a member pointer, under the defaults or one of the two
    // messages.
    struct Case {
        const char* name;
        Clamp fn;
        const char* msg;  // empty: the defaults
        double arg;
        double expected;
        bool is_arg;  // the argument itself comes back
    };
    // Distinct bounds for every pair, so that a clamp reading the wrong pair shows.
    const char* bounds = "(server_param (maxpower 80)(minpower -20)(maxmoment 60)(minmoment -30)"
                         "(maxneckmoment 150)(minneckmoment -150)(maxneckang 70)(minneckang -40))";
    // Crossed bounds: the lower one is tested first and wins.
    const char* crossed = "(server_param (maxpower -10)(minpower 10)(maxmoment -5)(minmoment 5)"
                          "(maxneckang -1)(minneckang 1))";
    // Default bounds are ±100 for power, ±180 for moment and ±90 for neck angle. With crossed
    // bounds, 0 lies below minpower 10 and above maxpower -10, and the expected 10 shows the
    // minimum check wins.
    const Case cases[] = {
        { "power", &ServerParam::normalizePower, "", -150.0, -100.0, false },
        { "power", &ServerParam::normalizePower, "", 150.0, 100.0, false },
        { "power", &ServerParam::normalizePower, "", 30.0, 30.0, true },
        { "moment", &ServerParam::normalizeMoment, "", -200.0, -180.0, false },
        { "moment", &ServerParam::normalizeMoment, "", 200.0, 180.0, false },
        { "moment", &ServerParam::normalizeMoment, "", 45.0, 45.0, true },
        { "neck angle", &ServerParam::normalizeNeckAngle, "", -120.0, -90.0, false },
        { "neck angle", &ServerParam::normalizeNeckAngle, "", 95.0, 90.0, false },
        { "neck angle", &ServerParam::normalizeNeckAngle, "", -30.0, -30.0, true },
        { "power", &ServerParam::normalizePower, bounds, -50.0, -20.0, false },
        { "power", &ServerParam::normalizePower, bounds, 90.0, 80.0, false },
        { "power", &ServerParam::normalizePower, bounds, 80.0, 80.0, true },
        { "moment", &ServerParam::normalizeMoment, bounds, -100.0, -30.0, false },
        { "moment", &ServerParam::normalizeMoment, bounds, 100.0, 60.0, false },
        { "moment", &ServerParam::normalizeMoment, bounds, -30.0, -30.0, true },
        { "neck angle", &ServerParam::normalizeNeckAngle, bounds, -60.0, -40.0, false },
        { "neck angle", &ServerParam::normalizeNeckAngle, bounds, 75.0, 70.0, false },
        { "neck angle", &ServerParam::normalizeNeckAngle, bounds, -40.0, -40.0, true },
        { "power", &ServerParam::normalizePower, crossed, 0.0, 10.0, false },
        { "moment", &ServerParam::normalizeMoment, crossed, 0.0, 5.0, false },
        { "neck angle", &ServerParam::normalizeNeckAngle, crossed, 0.0, 1.0, false },
    };
    for (const Case& c : cases) {
        // Resetting per case keeps bounds from one message out of the later default cases.
        sp().setDefaultParam();
        std::string errors;
        if (*c.msg) {
            ASSERT_TRUE(parseCaptured(c.msg, 15.0, &errors));
            ASSERT_EQ(errors, "");
        }
        // Binding the returned reference, without copying, lets its address be compared with the
        // argument.
        const double& result = (ServerParam::i().*c.fn)(c.arg);
        EXPECT_DOUBLE_EQ(result, c.expected) << c.name << ' ' << c.arg << ' ' << c.msg;
        // c.arg lives in the cases array for the whole loop, so the address stays valid. Values
        // inside the range, including those equal to a bound (80, -30, -40), return the argument
        // itself.
        EXPECT_EQ(&result == &c.arg, c.is_arg) << c.name << ' ' << c.arg << ' ' << c.msg;
    }
}

}  // namespace
