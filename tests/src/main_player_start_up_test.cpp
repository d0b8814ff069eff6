// The player program's start-up against a small fake server, one row per kind of option value
// or file: the values the player takes as given (the start goes on, each with its own line
// where it has one) and the faults it refuses (status 1, nothing sent). Each row checks the
// lines, what the player sends (init or reconnect, the settings message, the bye) and how it
// ends.

#include "support/fake_server.h"
#include "support/formation_copy.h"
#include "support/program_run.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vorn_test::FakeServer;
using vorn_test::ProgramRun;

// Path of the player program, from the build macro VORN_PLAYER_PATH.
const std::string PLAYER = VORN_PLAYER_PATH;
// The settings message of the default options.
const std::string SETTINGS = "(ear (off opp))(clang (ver 7 8))";
// The first datagram under the default options; rows that change the team name or ask to reconnect
// list their own instead.
const std::string INIT = "(init NORVEL_base (version 14))";
// CAST ends in two spaces and the value follows directly in brackets, e.g. CAST + "[abc]\n" for
// the value abc.
const std::string CAST = "bad lexical cast: source type value could not be interpreted as "
                         "target  ";
// The common tail of the port refusals: it follows "refused; it " for a number out of range, and
// "option --port " when no usable number is left.
const std::string PORTS = "takes a whole number from 1 to 65535";
// The frame of the start-up banner.
const std::string BANNER(65, '*');

// What the fake server does with the init.
enum class Server {
    ANSWERS,  // replies, takes the settings, ends the game with time_over
    REFUSES,  // replies with an error from the init port
    SILENT,   // never replies
};

// What stands in the configuration folder in place of the kick table.
enum class KickTable { NONE, FOLDER, ENDLESS };

// One start-up case, read by the single parameterized test; the field comments give the
// placeholders that test replaces.
struct Row {
    const char* name;
    // After the usual options (formations, the fake server's host and port, a short server
    // wait); CONF stands for the configuration file's path, MISSING for a path to nothing,
    // PORT for the fake server's port.
    std::vector<std::string> args;
    const char* conf;  // the configuration file's text; nullptr: none
    KickTable kick_table;
    Server server;
    // The expected exit status: 0 for the rows that start and play, 1 for the faults.
    int status;
    std::string init;      // the first datagram; empty: nothing is sent at all
    std::string settings;  // the settings message after the reply; empty: none
    std::vector<std::string> err;   // on the standard error stream, in this order; PORT
                                    // stands for the fake server's port
    std::vector<std::string> absent;  // not on the standard error stream
    std::vector<std::string> out;     // on the standard output, in this order
    bool debug_log_here;  // the debug log NORVEL_base-7.log is made in the working folder
    // Only the row with a bad port in the file and none on the command line sets this, so the
    // file's value stays the final one and is refused.
    bool without_port = false;  // the usual --port is left out
};

// This lets gtest print a parameter by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const Row& row)
{
    return os << row.name;
}

// True when every text stands in text, each after the one before.
bool holds_in_order(const std::string& text, const std::vector<std::string>& parts)
{
    // from moves past each match, so the parts must appear in order and without overlapping, e.g.
    // parts "ab" then "b" fail on the text "ab" because the search for "b" starts at index 2; an
    // empty list always holds.
    std::size_t from = 0;
    for (const std::string& part : parts) {
        const std::size_t at = text.find(part, from);
        if (at == std::string::npos) {
            return false;
        }
        from = at + part.size();
    }
    return true;
}

// Every occurrence of token is replaced, and the search resumes after the inserted text, so a by
// that contains token is not replaced again.
std::string replaced(std::string text, const std::string& token, const std::string& by)
{
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + by.size())) {
        text.replace(at, token.size(), by);
    }
    return text;
}

// Number options without a lower bound, each given a value below zero; the row expects the player
// to carry on and announce clang max -2 in its settings.
const std::vector<std::string> COUNT_LIMITS_BELOW_ZERO = {
    "--clang_max", "-2", "--wait_time_thr_synch_view", "-1", "--wait_time_thr_nosynch_view",
    "-1", "--normal_view_time_thr", "-1", "--player_number", "-1", "--self_pos_count_thr", "-1",
    "--self_vel_count_thr", "-1", "--self_face_count_thr", "-1", "--ball_pos_count_thr", "-1",
    "--ball_rpos_count_thr", "-1", "--ball_vel_count_thr", "-1", "--player_pos_count_thr", "-1",
    "--player_vel_count_thr", "-1", "--player_face_count_thr", "-1"};

// The first block lists values the player accepts, with status 0 and the full exchange; the second
// lists faults, with status 1 and, apart from the server rows, nothing sent.
const Row ROWS[] = {
    // Values taken as given: the start goes on.
    {"IntervalBelowTenKeepsTen", {"--interval_msec", "5"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, INIT, SETTINGS,
     {"***ERROR*** interval msec should be more than or equal 10. [5]\n"}, {}, {}, false},
    {"IntervalBelowOneKeepsTen", {"--interval_msec", "0"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, INIT, SETTINGS,
     {"***ERROR*** interval msec must be positive value. [0]\n"}, {}, {}, false},
    {"OfflineNumberOutsideTheTeamStaysOnline", {"--offline_client_number", "12"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS, {}, {}, {}, false},
    {"ReconnectNumberAboveTheTeamSendsInit", {"--reconnect", "12"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, INIT, SETTINGS, {}, {}, {}, false},
    {"NegativeReconnectNumberSendsInit", {"--reconnect", "-3"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, INIT, SETTINGS, {}, {}, {}, false},
    {"ReconnectNumberOfTheTeamReconnects", {"--reconnect", "3"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, "(reconnect NORVEL_base 3)", SETTINGS,
     {"NORVEL_base: reconnected as number:3  side: l\n"}, {}, {"NORVEL_base: reconnect. number = 3\n"},
     false},
    {"CompressionAboveNineIsNotAsked", {"--compression", "10"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, INIT, SETTINGS, {}, {}, {}, false},
    {"NegativeCoachLanguageVersionIsAnnounced", {"--clang_min", "-1"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 0, INIT, "(ear (off opp))(clang (ver -1 8))", {}, {}, {},
     false},
    {"NumberOptionsWithoutLimitsTakeNegativeValues", COUNT_LIMITS_BELOW_ZERO, nullptr,
     KickTable::NONE, Server::ANSWERS, 0, INIT, "(ear (off opp))(clang (ver 7 -2))", {}, {}, {},
     false},
    {"LongestServerWaitDoesNotOverflow", {"--server_wait_seconds", "2147483647"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS, {}, {}, {}, false},
    {"CommandLineVersionWinsOverTheFile", {"--player-config", "CONF", "--version", "14"},
     "version: 16\n", KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS, {},
     {"Unsupported"}, {}, false},
    {"UnknownNameInTheFileIsPassedOver", {"--player-config", "CONF"},
     "no_such_option: 3\nteam_name: vornFile\n", KickTable::NONE, Server::ANSWERS, 0,
     "(init vornFile (version 14))", SETTINGS, {}, {"no_such_option", "***ERROR***"}, {},
     false},
    {"MissingFileIsReportedAndTheCommandLineApplies",
     {"--player-config", "MISSING", "-t", "vornCmd"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, "(init vornCmd (version 14))", SETTINGS,
     {"***ERROR*** ConfFileParser. Failed to open config file [MISSING]"}, {}, {}, false},
    {"RefusedLineInTheFileIsReportedAndTheRestApplies",
     {"--player-config", "CONF", "--clang_max", "6"},
     "team_name: vornFile\ninterval_msec: abc\nclang_min: 5\n", KickTable::NONE,
     Server::ANSWERS, 0, "(init vornFile (version 14))", "(ear (off opp))(clang (ver 5 6))",
     {CAST + "[abc]\n",
      "***ERROR*** ConfFileParser. Parse error at line 2 name=[interval_msec] value=[abc]\n"},
     {"WARNING"}, {}, false},
    {"EmptyLogFolderIsTheWorkingFolder", {"--debug", "--log_dir", ""}, nullptr,
     KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS, {}, {"debug log"}, {}, true},
    {"KickTableFolderIsPassedOverInSilence", {}, nullptr, KickTable::FOLDER, Server::ANSWERS,
     0, INIT, SETTINGS, {}, {"kick table", "kick-table"}, {}, false},
    {"KickTableOverTheCapIsPassedOverInSilence", {}, nullptr, KickTable::ENDLESS,
     Server::ANSWERS, 0, INIT, SETTINGS, {}, {"kick table", "kick-table"}, {}, false},
    {"NumberThatDoesNotConvertIsWarnedAbout", {"--interval_msec", "abc"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS,
     {CAST + "[abc]\n",
      "***ERROR*** CmdLineParser. Invalid value. name=[interval_msec] value=[abc]\n",
      "player: ***WARNING*** detected unsuppprted options: --interval_msec abc \n"},
     {}, {}, false},
    // A port is judged on its final value: the command line's last one, else the file's.
    {"PortInTheFileThatIsNotANumberWithAGoodOneOnTheCommandLine", {"--player-config", "CONF"},
     "port: abc\n", KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS,
     {CAST + "[abc]\n",
      "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[abc]\n"},
     {"option --port"}, {}, false},
    {"PortThatIsNotANumberThenAGoodOne", {"--port", "abc", "--port", "PORT"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS,
     {CAST + "[abc]\n", "***ERROR*** CmdLineParser. Invalid value. name=[port] value=[abc]\n",
      "player: ***WARNING*** detected unsuppprted options: --port abc \n"},
     {"option --port"}, {}, false},
    {"DebugServerPortInTheFileThatIsNotANumberWithAGoodOneOnTheCommandLine",
     {"--player-config", "CONF", "--debug_server_port", "6032"}, "debug_server_port: x\n",
     KickTable::NONE, Server::ANSWERS, 0, INIT, SETTINGS,
     {CAST + "[x]\n",
      "***ERROR*** ConfFileParser. Parse error at line 1 name=[debug_server_port] value=[x]\n"},
     {"option --debug_server_port"}, {}, false},
    {"DebugServerPortThatIsNotANumberThenAGoodOne",
     {"--debug_server_port", "x", "--debug_server_port", "6032"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 0, INIT, SETTINGS,
     {CAST + "[x]\n",
      "***ERROR*** CmdLineParser. Invalid value. name=[debug_server_port] value=[x]\n",
      "player: ***WARNING*** detected unsuppprted options: --debug_server_port x \n"},
     {"option --debug_server_port"}, {}, false},

    // Faults: status 1, nothing sent.
    {"PortZero", {"--port", "0"}, nullptr, KickTable::NONE, Server::ANSWERS, 1, "", "",
     {"***ERROR*** option --port: the value [0] is refused; it " + PORTS + "\n"}, {}, {}, false},
    {"PortAboveTheRangeByShortName", {"-p", "70000"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 1, "", "",
     {"***ERROR*** option --port: the value [70000] is refused; it " + PORTS + "\n"}, {}, {},
     false},
    {"GoodPortThenOneThatIsNotANumber", {"--port", "PORT", "--port", "abc"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 1, "", "",
     {CAST + "[abc]\n", "***ERROR*** CmdLineParser. Invalid value. name=[port] value=[abc]\n",
      "***ERROR*** option --port " + PORTS + "\n",
      "player: ***WARNING*** detected unsuppprted options: --port abc \n"},
     {}, {}, false},
    {"PortWithoutItsValue", {"--port"}, nullptr, KickTable::NONE, Server::ANSWERS, 1, "", "",
     {"***ERROR*** CmdLineParser. No value for [--port]\n",
      "***ERROR*** option --port " + PORTS + "\n",
      "player: ***WARNING*** detected unsuppprted options: --port \n"},
     {}, {}, false},
    {"PortInTheFileThatIsNotANumberAndNoneOnTheCommandLine", {"--player-config", "CONF"},
     "port: abc\n", KickTable::NONE, Server::ANSWERS, 1, "", "",
     {CAST + "[abc]\n",
      "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[abc]\n",
      "***ERROR*** option --port " + PORTS + "\n"},
     {}, {}, false, true},
    {"GoodDebugServerPortThenOneThatIsNotANumber",
     {"--debug_server_port", "6032", "--debug_server_port", "x"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 1, "", "",
     {CAST + "[x]\n",
      "***ERROR*** CmdLineParser. Invalid value. name=[debug_server_port] value=[x]\n",
      "***ERROR*** option --debug_server_port " + PORTS + "\n",
      "player: ***WARNING*** detected unsuppprted options: --debug_server_port x \n"},
     {}, {}, false},
    {"DebugServerPortInTheFileThatIsNotANumberAndNoneOnTheCommandLine",
     {"--player-config", "CONF"}, "debug_server_port: x\n", KickTable::NONE, Server::ANSWERS,
     1, "", "",
     {CAST + "[x]\n",
      "***ERROR*** ConfFileParser. Parse error at line 1 name=[debug_server_port] value=[x]\n",
      "***ERROR*** option --debug_server_port " + PORTS + "\n"},
     {}, {}, false},
    {"DebugServerPortInTheFileOutsideTheRange", {"--player-config", "CONF"},
     "debug_server_port: 0\n", KickTable::NONE, Server::ANSWERS, 1, "", "",
     {"***ERROR*** option --debug_server_port: the value [0] is refused; it " + PORTS + "\n"},
     {}, {}, false},
    {"DebugServerPortAboveTheRange", {"--debug_server_port", "65536"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 1, "", "",
     {"***ERROR*** option --debug_server_port: the value [65536] is refused; it " + PORTS
      + "\n"},
     {}, {}, false},
    {"TeamNameThatCannotBeSent", {"-t", "a(b"}, nullptr, KickTable::NONE, Server::ANSWERS, 1,
     "", "",
     {"***ERROR*** option --team_name: the value [a(b] is refused; it takes a name without "
      "blanks, control characters, parentheses or double quotes\n"},
     {}, {}, false},
    {"VersionFifteen", {"--version", "15"}, nullptr, KickTable::NONE, Server::ANSWERS, 1, "",
     "", {"Unsupported client version: 15\n"}, {}, {}, false},
    {"VersionBelowEight", {"--version", "7.9"}, nullptr, KickTable::NONE, Server::ANSWERS, 1,
     "", "", {"Unsupported client version: 7.9\n"}, {}, {}, false},
    {"VersionOfTheFile", {"--player-config", "CONF"}, "version: 16\n", KickTable::NONE,
     Server::ANSWERS, 1, "", "", {"Unsupported client version: 16\n"}, {}, {}, false},
    {"Help", {"--help"}, nullptr, KickTable::NONE, Server::ANSWERS, 1, "", "", {}, {},
     {"System options", "Player options", " NORVEL_base options:", " Additional options:"},
     false},
    {"LogFolderThatIsMissing", {"--debug", "--log_dir", "MISSING"}, nullptr, KickTable::NONE,
     Server::ANSWERS, 1, "", "",
     {"***ERROR*** option --log_dir: [MISSING] is not a folder the player can write to "
      "(--debug writes there): No such file or directory\n"},
     {}, {}, false},
    {"OfflineLogFolderThatIsMissing", {"--offline_logging", "--log_dir", "MISSING"}, nullptr,
     KickTable::NONE, Server::ANSWERS, 1, "", "",
     {"***ERROR*** option --log_dir: [MISSING] is not a folder the player can write to "
      "(--offline_logging writes there): No such file or directory\n"},
     {}, {}, false},
    {"ServerRefusesTheInit", {}, nullptr, KickTable::NONE, Server::REFUSES, 1, INIT, "",
     {"***ERROR*** the server refused the player: (error no_more_team_or_player_or_goalie)\n"},
     {}, {}, false},
    {"NoServerAnswers", {"--server_wait_seconds", "1"}, nullptr, KickTable::NONE,
     Server::SILENT, 1, INIT, "", {"***ERROR*** no server answered at 127.0.0.1:PORT\n"}, {},
     {}, false},
};

// The parameterized fixture; each ROWS entry becomes one test named after Row::name.
class StartUp : public ::testing::TestWithParam<Row> {};

TEST_P(StartUp, LinesDatagramsAndStatus)
{
    const Row& row = GetParam();
    // server.ok() is checked first, because every row takes the fake server's port for its --port.
    FakeServer server;
    ASSERT_TRUE(server.ok());
    vorn_test::FormationCopy config;
    vorn_test::TempDir work;
    // A conf file is created even when the row has no text for it, and only rows that name CONF
    // ever use its path.
    vorn_test::TempFile conf(row.conf ? row.conf : "");
    // The "missing" folder under work is never created, so this path leads to nothing.
    const std::string missing = work.path() + "/missing/player.conf";
    const std::string port = std::to_string(server.port());

    // Both kinds of kick-table entry are placed in the private copy, so a file named kick-table
    // exists but cannot be read as a normal file.
    if (row.kick_table == KickTable::FOLDER) {
        ASSERT_EQ(::mkdir(config.path("kick-table").c_str(), 0700), 0);
    } else if (row.kick_table == KickTable::ENDLESS) {
        // A link to /dev/zero makes the kick table an endless file, which the player must pass
        // over in silence.
        ASSERT_EQ(::symlink("/dev/zero", config.path("kick-table").c_str()), 0);
    }

    // The usual options come first, so a row's own --server_wait_seconds, added later in args,
    // sets the final value, as with 1 in NoServerAnswers.
    std::vector<std::string> args = {"--config_dir", config.dir(), "--host", "127.0.0.1",
                                     "--server_wait_seconds", "3"};
    if (!row.without_port) {
        args.insert(args.end(), {"--port", port});
    }
    for (const std::string& a : row.args) {
        // PORT, CONF and MISSING are replaced in each row argument, so a row can name the fake
        // server's port, the conf file or the missing path.
        args.push_back(replaced(replaced(replaced(a, "PORT", port), "CONF", conf.path()),
                                "MISSING", missing));
    }
    // The debug log is looked for in the working folder the player is started in.
    const std::string debug_log = work.file("NORVEL_base-7.log");

    // The player is started with work as its working folder, which is why a log with an empty
    // --log_dir lands in work.
    vorn_test::StartedProgram player(PLAYER, args, work.path());
    if (!row.init.empty()) {
        EXPECT_EQ(server.waitInit(10000), row.init);
        if (row.server == Server::ANSWERS) {
            // rfind with position 0 is a prefix test: a first datagram starting with "(reconnect "
            // gets the reconnect reply instead of the init reply.
            const bool reconnect = row.init.rfind("(reconnect ", 0) == 0;
            EXPECT_TRUE(server.send(reconnect ? "(reconnect l before_kick_off)"
                                              : "(init l 7 before_kick_off)"));
            server.collect(300, 3000);
            // time_over ends the game, after which the player is expected to send (bye) and exit.
            EXPECT_TRUE(server.sendReferee(0, "time_over"));
            EXPECT_TRUE(server.waitFor("(bye)", 5000));
        } else if (row.server == Server::REFUSES) {
            // The refusal comes from the init port; with SILENT nothing is sent at all, and the
            // player has to give up on its own after the server wait.
            EXPECT_TRUE(server.sendFromInitPort("(error no_more_team_or_player_or_goalie)"));
        }
    }
    // finish waits at most 20 seconds for the player and returns its status and both streams.
    const ProgramRun run = player.finish(std::chrono::seconds(20));
    // A final collect after the exit catches late datagrams, so texts() holds everything the
    // player sent.
    server.collect(50, 500);

    EXPECT_EQ(run.status, row.status);
    // The expected datagrams: the init, then for ANSWERS the settings when there are any and the
    // bye; REFUSES and SILENT expect the init alone.
    std::vector<std::string> sent;
    if (!row.init.empty()) {
        sent.push_back(row.init);
        if (row.server == Server::ANSWERS) {
            if (!row.settings.empty()) {
                sent.push_back(row.settings);
            }
            sent.push_back("(bye)");
        }
    }
    // This is exact equality, so any extra or reordered datagram fails the row.
    EXPECT_EQ(server.texts(), sent);

    std::vector<std::string> err;
    for (const std::string& line : row.err) {
        // Only PORT and MISSING are replaced in the expected lines; no expected line uses CONF.
        err.push_back(replaced(replaced(line, "PORT", port), "MISSING", missing));
    }
    EXPECT_TRUE(holds_in_order(run.err, err)) << run.err;
    for (const std::string& text : row.absent) {
        EXPECT_EQ(run.err.find(text), std::string::npos) << text << " in\n" << run.err;
    }
    EXPECT_TRUE(holds_in_order(run.out, row.out)) << run.out;
    // "runtime error" is the text the undefined-behaviour sanitizer prints, so any such report
    // fails every row.
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    // Only a player that connected printed the start-up banner (the library's is wider).
    EXPECT_EQ(("\n" + run.out).find("\n" + BANNER + "\n") != std::string::npos,
              !row.init.empty())
        << run.out;
    // The log must exist exactly when the row says so; it only does in the row with --debug and an
    // empty --log_dir.
    EXPECT_EQ(::access(debug_log.c_str(), F_OK) == 0, row.debug_log_here);
}

// The test names come from Row::name, so each name must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, StartUp, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
