/*
 * Checks that PlayerConfig holds its defaults after construction and that createParamMap registers
 * its 61 options into a ParamMap, in a fixed order and with fixed names. Parsing into that map
 * changes the values the config's accessors return. createParamMap must come before any parse.
 * Parses run in sequence, each overwriting only the options it names, so a command line parsed
 * after a file wins. setDefaultParam resets every value, including ones set by a parser or a
 * setter.
 */
#include <vorn/player/player_config.h>

#include <vorn/param/cmd_line_parser.h>
#include <vorn/param/conf_file_parser.h>
#include <vorn/param/param_map.h>

#include "support/stream_capture.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <sstream>
#include <string>

namespace {

using vorn::ParamMap;
using vorn::PlayerConfig;

// The 61 options in registration order with their one-letter names and whether they are
// switches; the help texts are checked separately.
struct OptionRow {
    // The option's name as given on the command line and in files after "--".
    const char* long_name;
    // The one-letter alias, or empty when the option has none; exactly seven rows have one.
    const char* short_name;
    // True when the option takes no value on the command line and prints as on/off.
    bool is_switch;
};

// Row order must match registration order exactly, since the group test compares the registered
// parameters index by index.
const OptionRow OPTIONS[] = {
    {"team_name", "t", false},
    {"version", "v", false},
    {"reconnect", "r", false},
    {"goalie", "g", true},
    {"interval_msec", "", false},
    {"server_wait_seconds", "", false},
    {"wait_time_thr_synch_view", "", false},
    {"wait_time_thr_nosynch_view", "", false},
    {"normal_view_time_thr", "", false},
    {"host", "h", false},
    {"port", "p", false},
    {"compression", "", false},
    {"clang_min", "", false},
    {"clang_max", "", false},
    {"use_communication", "", false},
    {"hear_opponent_audio", "", false},
    {"use_fullstate", "", false},
    {"debug_fullstate", "", false},
    {"synch_see", "", false},
    {"self_pos_count_thr", "", false},
    {"self_vel_count_thr", "", false},
    {"self_face_count_thr", "", false},
    {"ball_pos_count_thr", "", false},
    {"ball_rpos_count_thr", "", false},
    {"ball_vel_count_thr", "", false},
    {"player_pos_count_thr", "", false},
    {"player_vel_count_thr", "", false},
    {"player_face_count_thr", "", false},
    {"player_number", "n", false},
    {"config_dir", "", false},
    {"debug", "", true},
    {"log_dir", "", false},
    {"debug_server_connect", "", true},
    {"debug_server_logging", "", true},
    {"debug_server_host", "", false},
    {"debug_server_port", "", false},
    {"offline_logging", "", true},
    {"offline_log_ext", "", false},
    {"offline_client_number", "", false},
    {"debug_log_ext", "", false},
    {"debug_system", "", true},
    {"debug_sensor", "", true},
    {"debug_world", "", true},
    {"debug_action", "", true},
    {"debug_intercept", "", true},
    {"debug_kick", "", true},
    {"debug_hold", "", true},
    {"debug_dribble", "", true},
    {"debug_pass", "", true},
    {"debug_cross", "", true},
    {"debug_shoot", "", true},
    {"debug_clear", "", true},
    {"debug_block", "", true},
    {"debug_mark", "", true},
    {"debug_positioning", "", true},
    {"debug_role", "", true},
    {"debug_plan", "", true},
    {"debug_team", "", true},
    {"debug_communication", "", true},
    {"debug_analyzer", "", true},
    {"debug_action_chain", "", true},
};

// The value each option prints right after construction.
const std::map<std::string, std::string> DEFAULT_VALUES = {
    {"team_name", "\"NORVEL_base\""},
    {"version", "14"},
    {"reconnect", "0"},
    {"goalie", "off"},
    {"interval_msec", "10"},
    {"server_wait_seconds", "5"},
    {"wait_time_thr_synch_view", "79"},
    {"wait_time_thr_nosynch_view", "75"},
    {"normal_view_time_thr", "15"},
    {"host", "\"localhost\""},
    {"port", "6000"},
    {"compression", "-1"},
    {"clang_min", "7"},
    {"clang_max", "8"},
    {"use_communication", "true"},
    {"hear_opponent_audio", "false"},
    {"use_fullstate", "true"},
    {"debug_fullstate", "false"},
    {"synch_see", "false"},
    {"self_pos_count_thr", "20"},
    {"self_vel_count_thr", "10"},
    {"self_face_count_thr", "5"},
    {"ball_pos_count_thr", "10"},
    {"ball_rpos_count_thr", "5"},
    {"ball_vel_count_thr", "10"},
    {"player_pos_count_thr", "30"},
    {"player_vel_count_thr", "5"},
    {"player_face_count_thr", "2"},
    {"player_number", "0"},
    {"config_dir", "\"./\""},
    {"debug", "off"},
    {"log_dir", "\"/tmp\""},
    {"debug_server_connect", "off"},
    {"debug_server_logging", "off"},
    {"debug_server_host", "\"localhost\""},
    {"debug_server_port", "6032"},
    {"offline_logging", "off"},
    {"offline_log_ext", "\".ocl\""},
    {"offline_client_number", "-1"},
    {"debug_log_ext", "\".log\""},
};

// Prints one option's current value as the map shows it. The name must be registered, since the
// lookup result is used directly.
std::string printed_value(const ParamMap& map, const std::string& name)
{
    std::ostringstream os;
    map.findLongName(name)->printValue(os);
    return os.str();
}

// Defaults are readable straight after construction, with no map or parser involved.
TEST(PlayerConfigTest, NewObjectHoldsTheDefaults)
{
    const PlayerConfig config;
    EXPECT_EQ(config.teamName(), "NORVEL_base");
    EXPECT_DOUBLE_EQ(config.version(), 14.0);
    EXPECT_EQ(config.reconnectNumber(), 0);
    EXPECT_FALSE(config.goalie());
    EXPECT_EQ(config.intervalMSec(), 10);
    EXPECT_EQ(config.serverWaitSeconds(), 5);
    EXPECT_EQ(config.waitTimeThrSynchView(), 79);
    EXPECT_EQ(config.waitTimeThrNoSynchView(), 75);
    EXPECT_EQ(config.normalViewTimeThr(), 15);
    EXPECT_EQ(config.host(), "localhost");
    EXPECT_EQ(config.port(), 6000);
    EXPECT_EQ(config.compression(), -1);
    EXPECT_EQ(config.clangMin(), 7);
    EXPECT_EQ(config.clangMax(), 8);
    EXPECT_TRUE(config.useCommunication());
    EXPECT_FALSE(config.hearOpponentAudio());
    EXPECT_TRUE(config.useFullstate());
    EXPECT_FALSE(config.debugFullstate());
    EXPECT_FALSE(config.synchSee());
    EXPECT_EQ(config.selfPosCountThr(), 20);
    EXPECT_EQ(config.selfVelCountThr(), 10);
    EXPECT_EQ(config.selfFaceCountThr(), 5);
    EXPECT_EQ(config.ballPosCountThr(), 10);
    EXPECT_EQ(config.ballRPosCountThr(), 5);
    EXPECT_EQ(config.ballVelCountThr(), 10);
    EXPECT_EQ(config.playerPosCountThr(), 30);
    EXPECT_EQ(config.playerVelCountThr(), 5);
    EXPECT_EQ(config.playerFaceCountThr(), 2);
    EXPECT_EQ(config.playerNumber(), 0);
    EXPECT_EQ(config.configDir(), "./");
    EXPECT_FALSE(config.debug());
    EXPECT_EQ(config.logDir(), "/tmp");
    EXPECT_FALSE(config.debugServerConnect());
    EXPECT_FALSE(config.debugServerLogging());
    EXPECT_EQ(config.debugServerHost(), "localhost");
    EXPECT_EQ(config.debugServerPort(), 6032);
    EXPECT_FALSE(config.offlineLogging());
    EXPECT_EQ(config.offlineLogExt(), ".ocl");
    EXPECT_EQ(config.offlineClientNumber(), -1);
    EXPECT_EQ(config.debugLogExt(), ".log");

    // All 21 per-area debug switches start off; this matches the 21 options that have no entry in
    // DEFAULT_VALUES.
    const bool level_switches[] = {
        config.debugSystem(),        config.debugSensor(),   config.debugWorld(),
        config.debugAction(),        config.debugIntercept(), config.debugKick(),
        config.debugHold(),          config.debugDribble(),  config.debugPass(),
        config.debugCross(),         config.debugShoot(),    config.debugClear(),
        config.debugBlock(),         config.debugMark(),     config.debugPositioning(),
        config.debugRole(),          config.debugPlan(),     config.debugTeam(),
        config.debugCommunication(), config.debugAnalyzer(), config.debugActionChain(),
    };
    for (bool on : level_switches) {
        EXPECT_FALSE(on);
    }
}

// Checks registration order, names, switch flags and printed defaults for every option.
TEST(PlayerConfigTest, GroupHoldsEveryOptionInOrderWithItsNamesAndDefault)
{
    PlayerConfig config;
    ParamMap map("Player options");
    {
        // Registering all options must not write anything to stderr.
        vorn_test::StreamCapture capture(std::cerr);
        config.createParamMap(map);
        EXPECT_EQ(capture.text(), "");
    }

    // 61 rows, taken from the table itself so the count follows any edit to it.
    const std::size_t count = sizeof(OPTIONS) / sizeof(OPTIONS[0]);
    // ASSERT, not EXPECT, because the loop indexes parameters() by row and needs the sizes to
    // agree.
    ASSERT_EQ(map.parameters().size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const OptionRow& row = OPTIONS[i];
        SCOPED_TRACE(row.long_name);
        const vorn::ParamPtr& param = map.parameters()[i];
        EXPECT_EQ(param->longName(), row.long_name);
        EXPECT_EQ(param->shortName(), row.short_name);
        EXPECT_EQ(param->isSwitch(), row.is_switch);
        const auto it = DEFAULT_VALUES.find(row.long_name);
        // Options missing from DEFAULT_VALUES are the level switches, whose default prints as
        // "off".
        const std::string expected = it != DEFAULT_VALUES.end() ? it->second : "off";
        // String options print quoted, switches print on/off, and boolean values print true/false.
        EXPECT_EQ(printed_value(map, row.long_name), expected);
    }
    // Seven short names: t, v, r, g, h, p and n.
    EXPECT_EQ(map.shortNameMap().size(), 7u);
}

// Only team_name, version, reconnect and player_number carry a description; every other option
// must have an empty one.
TEST(PlayerConfigTest, OnlyFourOptionsHaveHelpTexts)
{
    PlayerConfig config;
    ParamMap map("Player options");
    config.createParamMap(map);

    const std::map<std::string, std::string> texts = {
        {"team_name", "specifies team name string."},
        {"version", "specifies the protocol version to communicate with the rcssserver."},
        {"reconnect",
         "recconect to the rcssserver. This option requres the player's uniform number for "
         "the reconnection."},
        {"player_number", "specifies the player's position number (not a uniform number)."},
    };
    for (const vorn::ParamPtr& param : map.parameters()) {
        const auto it = texts.find(param->longName());
        // Compares the exact description text, so any wording change must also be made here.
        EXPECT_EQ(param->description(), it != texts.end() ? it->second : "")
            << param->longName();
    }
}

// createParamMap registers the current values without resetting them: 7, set first, survives
// registration and is what the map prints.
TEST(PlayerConfigTest, RegistrationKeepsValuesSetBefore)
{
    PlayerConfig config;
    config.setPlayerNumber(7);
    ParamMap map("Player options");
    config.createParamMap(map);
    EXPECT_EQ(config.playerNumber(), 7);
    EXPECT_EQ(printed_value(map, "player_number"), "7");
}

// Short and long names both work, and switches take no value (-g, --debug). A non-switch boolean
// accepts a value such as "false" or "on", and "--name=value" works as one argument.
TEST(PlayerConfigTest, CommandLineSetsSwitchesAndValues)
{
    PlayerConfig config;
    ParamMap map("Player options");
    config.createParamMap(map);

    const char* const argv[] = {
        "player", "-t", "blue", "-g", "--version", "13.5", "-p", "6100", "--use_fullstate",
        "false", "--debug", "--debug_kick", "--debug_action_chain", "-n", "4", "-h",
        "example.org", "--synch_see", "on", "--log_dir=/var/log/vorn",
    };
    // The count is taken from the array, so adding arguments needs no other change.
    vorn::CmdLineParser parser(static_cast<int>(sizeof(argv) / sizeof(argv[0])), argv);
    EXPECT_TRUE(parser.parse(map));

    EXPECT_EQ(config.teamName(), "blue");
    EXPECT_TRUE(config.goalie());
    EXPECT_DOUBLE_EQ(config.version(), 13.5);
    EXPECT_EQ(config.port(), 6100);
    EXPECT_FALSE(config.useFullstate());
    EXPECT_TRUE(config.debug());
    EXPECT_TRUE(config.debugKick());
    EXPECT_TRUE(config.debugActionChain());
    // Level switches not named on the command line stay off.
    EXPECT_FALSE(config.debugPass());
    EXPECT_EQ(config.playerNumber(), 4);
    EXPECT_EQ(config.host(), "example.org");
    EXPECT_TRUE(config.synchSee());
    EXPECT_EQ(config.logDir(), "/var/log/vorn");
}

// The file mixes "name: value", "name = value", a bare switch, a "name value" pair and a comment
// line.
TEST(PlayerConfigTest, CommandLineWinsOverTheFile)
{
    const vorn_test::TempFile file(
        "# player settings\n"
        "team_name: red\n"
        "port = 6200\n"
        "goalie\n"
        "use_communication off\n"
        "debug_server_port: 7000\n"
        "offline_log_ext: .rec\n");

    PlayerConfig config;
    ParamMap map("Player options");
    config.createParamMap(map);

    // Reads the file into the same map, so the bound config values change directly.
    vorn::ConfFileParser file_parser(file.path(), ":=", "");
    EXPECT_TRUE(file_parser.parse(map));
    EXPECT_EQ(config.teamName(), "red");
    EXPECT_EQ(config.port(), 6200);

    // A second parse over the same map overwrites only what it names: team name and port.
    vorn::CmdLineParser cmd_parser(std::list<std::string>{"--team_name", "green", "-p", "6300"});
    EXPECT_TRUE(cmd_parser.parse(map));

    EXPECT_EQ(config.teamName(), "green");
    EXPECT_EQ(config.port(), 6300);
    // What only the file names stays as the file set it.
    EXPECT_TRUE(config.goalie());
    EXPECT_FALSE(config.useCommunication());
    EXPECT_EQ(config.debugServerPort(), 7000);
    EXPECT_EQ(config.offlineLogExt(), ".rec");
    // What neither names keeps its default.
    EXPECT_EQ(config.clangMax(), 8);
}

// setDefaultParam undoes every change, whether it came from the parser or from setPlayerNumber.
// The printed values and a level switch show this.
TEST(PlayerConfigTest, SetDefaultParamRestoresEveryDefault)
{
    PlayerConfig config;
    ParamMap map("Player options");
    config.createParamMap(map);
    vorn::CmdLineParser parser(std::list<std::string>{
        "-t", "x", "-g", "--compression", "5", "--debug_world", "--hear_opponent_audio", "yes"});
    ASSERT_TRUE(parser.parse(map));
    // Set after parsing, to show that setter changes are reset too.
    config.setPlayerNumber(3);

    config.setDefaultParam();
    // Checks each default through the map, so the registered parameters see the reset values.
    for (const auto& entry : DEFAULT_VALUES) {
        EXPECT_EQ(printed_value(map, entry.first), entry.second) << entry.first;
    }
    // debug_world has no entry in DEFAULT_VALUES, so it is checked through its accessor instead.
    EXPECT_FALSE(config.debugWorld());
}

}  // namespace
