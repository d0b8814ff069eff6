/*
 * Starts and stops a player client. initImpl reads the system options, then the player config
 * file, then the command line, and refuses to start on a bad version, port, team name or log
 * folder. handleStart connects and sends an init or reconnect command. analyzeInit parses the
 * server's reply, fills in both world models and sends the setting commands. Each start failure
 * sets start_failed_ and marks the server dead, which callers read through startFailed and the
 * client. finalize says bye only while the server is still marked alive.
 */
#include <vorn/player/player_agent.h>

#include <vorn/player/player_agent_impl.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/logger.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/param/conf_file_parser.h>
#include <vorn/param/param_map.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/player_command.h>
#include <vorn/player/player_object.h>
#include <vorn/player/self_object.h>
#include <vorn/util/version.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {

namespace {

// A port outside this range would reach another server than the one asked for.
constexpr int MIN_PORT = 1;
constexpr int MAX_PORT = 65535;

// Linear search over the option names.
bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

PlayerAgent::Impl::Impl(PlayerAgent& agent)
    : agent_(agent),
      think_received_(false),
      init_reply_received_(false),
      start_failed_(false),
      server_cycle_stopped_(true),
      last_decision_time_(-1, 0),
      current_time_(0, 0),
      clang_min_(0),
      clang_max_(0)
{
}

PlayerAgent::PlayerAgent()
    : SoccerAgent(),
      M_impl(std::make_unique<Impl>(*this)),
      M_config(),
      M_debug_client(),
      M_worldmodel(),
      M_fullstate_worldmodel(),
      M_effector(this),
      M_pre_action_callbacks(),
      M_post_action_callbacks()
{
    // The fullstate model starts invalid, so analyzeInit updates its play mode only once something
    // has marked it valid.
    M_fullstate_worldmodel.setValid(false);
}

PlayerAgent::~PlayerAgent()
{
    // The debug logger reads the agent's clock; it must not outlive the agent.
    dlog.setLogFlag(nullptr, Logger::LEVEL_ANY, false);
}

const BodySensor&
PlayerAgent::bodySensor() const
{
    return M_impl->body_;
}

const VisualSensor&
PlayerAgent::visualSensor() const
{
    return M_impl->visual_;
}

const AudioSensor&
PlayerAgent::audioSensor() const
{
    return M_impl->audio_;
}

const FullstateSensor&
PlayerAgent::fullstateSensor() const
{
    return M_impl->fullstate_;
}

const SeeState&
PlayerAgent::seeState() const
{
    return M_impl->see_state_;
}

const TimeStamp&
PlayerAgent::bodyTimeStamp() const
{
    return M_impl->body_time_stamp_;
}

const TimeStamp&
PlayerAgent::seeTimeStamp() const
{
    return M_impl->see_time_stamp_;
}

// A false result stops the start: no client, help asked for, unsupported version, refused ports or
// team name, or an unusable log folder.
bool
PlayerAgent::initImpl(CmdLineParser& cmd_parser)
{
    if (!M_client) {
        return false;
    }

    bool help = false;
    std::string player_config_file;

    ParamMap system_param_map("System options");
    system_param_map.add()("help", "", BoolSwitch(&help), "print help message.")(
        "player-config", "", &player_config_file, "specifies player config file.");

    ParamMap player_param_map("Player options");
    M_config.createParamMap(player_param_map);

    // This first pass reads only the system options, so the config file name is known before any
    // player option is parsed.
    cmd_parser.parse(system_param_map);

    if (help) {
        std::cout << copyright() << std::endl;
        system_param_map.printHelp(std::cout, true);
        player_param_map.printHelp(std::cout, true);
        return false;
    }

    // Values the parsers refused have had their lines; the start goes on without them, and
    // the command line is applied after the file whatever became of it. refused ends with
    // the options whose final value was refused: the command line's last one where it gives
    // the option, else the file's.
    std::vector<std::string> refused;
    if (!player_config_file.empty()) {
        ConfFileParser conf_parser(player_config_file, ":=", "");
        conf_parser.parse(player_param_map);
        refused = conf_parser.refusedOptionNames();
    }

    cmd_parser.parse(player_param_map);
    // The command line wins over the file. A file-refused option that the command line gives is
    // dropped here; if the command line refused it too, the loop below adds it back.
    refused.erase(std::remove_if(refused.begin(), refused.end(),
                                 [&](const std::string& name) {
                                     return cmd_parser.count(name) != 0;
                                 }),
                  refused.end());
    for (const std::string& name : cmd_parser.refusedOptionNames()) {
        if (!contains(refused, name)) {
            refused.push_back(name);
        }
    }

    // Accepts versions from 8.0 up to, but not including, 15.0: 14.9 passes, 15.0 fails.
    if (M_config.version() < 8.0 || 15.0 <= M_config.version()) {
        std::cerr << "Unsupported client version: " << M_config.version() << std::endl;
        return false;
    }

    if (!checkServerOptions(refused)) {
        return false;
    }

    // This must run before checkLogDir, which decides from the client mode whether offline logging
    // needs a folder.
    if (1 <= M_config.offlineClientNumber() && M_config.offlineClientNumber() <= 11) {
        M_client->setClientMode(BasicClient::OFFLINE);
    }

    if (!checkLogDir()) {
        return false;
    }

    M_impl->setDebugFlags();

    // These are static setters, so the thresholds hold for every object of each class.
    SelfObject::set_count_thr(M_config.selfPosCountThr(), M_config.selfVelCountThr(),
                              M_config.selfFaceCountThr());
    BallObject::set_count_thr(M_config.ballPosCountThr(), M_config.ballRPosCountThr(),
                              M_config.ballVelCountThr());
    PlayerObject::set_count_thr(M_config.playerPosCountThr(), M_config.playerVelCountThr(),
                                M_config.playerFaceCountThr());

    return true;
}

// Checks port, then debug_server_port, then the team name, and reports only the first failure. A
// refused port fails even when the value kept is in range.
bool
PlayerAgent::checkServerOptions(const std::vector<std::string>& refused) const
{
    const struct {
        const char* name;
        int value;
    } ports[] = {
        {"port", M_config.port()},
        {"debug_server_port", M_config.debugServerPort()},
    };
    const std::string takes = "takes a whole number from " + std::to_string(MIN_PORT) + " to "
                              + std::to_string(MAX_PORT);
    for (const auto& port : ports) {
        // The last value given was refused: the port kept may be another server's.
        if (contains(refused, port.name)) {
            std::cerr << "***ERROR*** option --" << port.name << ' ' << takes << std::endl;
            return false;
        }
        // A value of 0 or 70000 lands here.
        if (port.value < MIN_PORT || MAX_PORT < port.value) {
            std::cerr << "***ERROR*** option --" << port.name << ": the value [" << port.value
                      << "] is refused; it " << takes << std::endl;
            return false;
        }
    }

    if (!PlayerInitCommand::isSendableTeamName(M_config.teamName())) {
        std::cerr << "***ERROR*** option --team_name: the value [" << M_config.teamName()
                  << "] is refused; it takes a name without blanks, control characters,"
                  << " parentheses or double quotes" << std::endl;
        return false;
    }
    return true;
}

bool
PlayerAgent::checkLogDir() const
{
    // Offline logging needs a folder only when the client runs online.
    const bool online = (M_client->clientMode() == BasicClient::ONLINE);
    const bool offline_log = M_config.offlineLogging() && online;
    if (!M_config.debug() && !offline_log) {
        return true;
    }

    // The file names put an empty folder name nowhere: the working directory.
    const std::string dir = M_config.logDir().empty() ? std::string(".") : M_config.logDir();
    struct stat st {};
    int err = 0;
    // errno is read straight after the failing call, before any output can change it. A missing
    // path gives stat's error, a non-folder gives ENOTDIR, and a folder without write or search
    // permission gives access's error.
    if (::stat(dir.c_str(), &st) != 0) {
        err = errno;
    } else if (!S_ISDIR(st.st_mode)) {
        err = ENOTDIR;
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        err = errno;
    } else {
        return true;
    }
    std::cerr << "***ERROR*** option --log_dir: [" << dir << "] is not a folder the player can"
              << " write to (" << (M_config.debug() ? "--debug" : "--offline_logging")
              << " writes there): " << std::strerror(err) << std::endl;
    return false;
}

// Returns true once connected, even when sendInitCommand then fails; that failure shows only
// through startFailed and the server-alive flag.
bool
PlayerAgent::handleStart()
{
    if (!M_client) {
        return false;
    }

    if (M_config.host().empty()) {
        std::cerr << M_config.teamName() << ": ***ERROR*** server host name is empty"
                  << std::endl;
        M_impl->start_failed_ = true;
        M_client->setServerAlive(false);
        return false;
    }

    // The socket and the client have said why before this line (host not found, no socket).
    if (!M_client->connectTo(M_config.host().c_str(), M_config.port(),
                             static_cast<long>(M_config.intervalMSec()))) {
        std::cerr << M_config.teamName() << ": ***ERROR*** Failed to connect to ["
                  << M_config.host() << "]" << std::endl;
        M_impl->start_failed_ = true;
        M_client->setServerAlive(false);
        return false;
    }

    sendInitCommand();
    return true;
}

void
PlayerAgent::handleExit()
{
    finalize();
}

// sendByeCommand clears the server-alive flag, so a second finalize sends no second bye.
void
PlayerAgent::finalize()
{
    if (M_client && M_client->isServerAlive()) {
        sendByeCommand();
    }
    // Records of a decision cut short (by an exit signal) are kept.
    dlog.flush();
    std::cout << M_config.teamName() << " " << world().self().unum() << ": "
              << "finished." << std::endl;
}

void
PlayerAgent::sendInitCommand()
{
    if (!M_client) {
        return;
    }

    std::ostringstream ostr;
    // A reconnect number from 1 to 11 asks for that number back; any other value sends a fresh
    // init with version and goalie flag.
    if (1 <= M_config.reconnectNumber() && M_config.reconnectNumber() <= 11) {
        std::cout << M_config.teamName() << ": reconnect. number = "
                  << M_config.reconnectNumber() << std::endl;
        PlayerReconnectCommand com(M_config.teamName(), M_config.reconnectNumber());
        com.toStr(ostr);
    } else {
        PlayerInitCommand com(M_config.teamName(), M_config.version(), M_config.goalie());
        com.toStr(ostr);
    }

    // The command (team name refused) or the socket (no route) has said why on the error
    // stream.
    const std::string str = ostr.str();
    // An empty command or a send result below 1 counts as a failed start.
    if (str.empty() || M_client->sendMessage(str.c_str()) < 1) {
        std::cout << M_config.teamName() << ": Failed to init ...\nExit ..." << std::endl;
        M_impl->start_failed_ = true;
        M_client->setServerAlive(false);
    }
}

bool
PlayerAgent::initReplyReceived() const
{
    return M_impl->init_reply_received_;
}

bool
PlayerAgent::startFailed() const
{
    return M_impl->start_failed_;
}

// Replies that are neither init nor reconnect return without any change. The number must be from 1
// to 11 and the side 'l' or 'r' before any state is touched.
void
PlayerAgent::analyzeInit(const char* msg)
{
    if (!M_client) {
        return;
    }

    char side_char = '?';
    int unum = -1;
    char mode_str[128] = "";

    if (!std::strncmp(msg, "(init ", 6)) {
        // The width 127 leaves room for the terminator in the 128-byte buffer; the mode is read up
        // to the closing parenthesis.
        const int n = std::sscanf(msg, "(init %c %d %127[^)]", &side_char, &unum, mode_str);
        // Every field is needed, and the number indexes the per-player tables.
        if (n != 3 || (side_char != 'l' && side_char != 'r') || unum < 1 || 11 < unum) {
            std::cerr << M_config.teamName()
                      << ": ***ERROR*** Failed to parse the init reply. [" << msg << "]"
                      << std::endl;
            M_impl->start_failed_ = true;
            M_client->setServerAlive(false);
            return;
        }
        std::cerr << M_config.teamName() << ": "
                  << "init ok.  unum: " << unum << " side: " << side_char << std::endl;
    } else if (!std::strncmp(msg, "(reconnect ", 11)) {
        const int n = std::sscanf(msg, "(reconnect %c %127[^)]", &side_char, mode_str);
        // A reconnect reply carries no number, so the configured one is used and checked before
        // the parse count.
        unum = M_config.reconnectNumber();
        std::cerr << M_config.teamName() << ": reconnected as number:" << unum
                  << "  side: " << side_char << std::endl;
        if (unum < 1 || 11 < unum) {
            std::cerr << M_config.teamName()
                      << ": parsed reconnect, but reconect number is not specified??"
                      << std::endl;
            M_impl->start_failed_ = true;
            M_client->setServerAlive(false);
            return;
        }
        if (n != 2 || (side_char != 'l' && side_char != 'r')) {
            std::cerr << M_config.teamName()
                      << ": ***ERROR*** Failed to parse the reconnect reply. [" << msg << "]"
                      << std::endl;
            M_impl->start_failed_ = true;
            M_client->setServerAlive(false);
            return;
        }
    } else {
        return;
    }

    // An unknown mode string falls back to play_on rather than failing the start.
    if (!M_impl->game_mode_.update(mode_str, M_impl->current_time_)) {
        std::cerr << M_config.teamName() << " "
                  << " Failed to parse init replay message."
                  << " Unknown playmode string. [" << mode_str << "]" << std::endl;
        M_impl->game_mode_.update("play_on", M_impl->current_time_);
    }

    const SideID side = (side_char == 'l' ? LEFT : RIGHT);
    M_impl->init_reply_received_ = true;

    M_impl->updateServerStatus();

    // A configured number of 0 takes the number the server assigned.
    if (M_config.playerNumber() == 0) {
        M_config.setPlayerNumber(unum);
    }

    if (!M_worldmodel.initTeamInfo(M_config.teamName(), side, unum, M_config.goalie())) {
        M_impl->start_failed_ = true;
        M_client->setServerAlive(false);
        return;
    }

    // The fullstate model is set up only when fullstate debugging is on; its failure aborts the
    // start the same way.
    if (M_config.debugFullstate()
        && !M_fullstate_worldmodel.initTeamInfo(M_config.teamName(), side, unum,
                                                M_config.goalie())) {
        M_impl->start_failed_ = true;
        M_client->setServerAlive(false);
        return;
    }

    // The command gates read the world model's play mode: it must not wait for the referee.
    M_worldmodel.updateGameMode(M_impl->game_mode_, M_impl->current_time_);
    if (M_fullstate_worldmodel.isValid()) {
        M_fullstate_worldmodel.updateGameMode(M_impl->game_mode_, M_impl->current_time_);
    }

    M_impl->initDebug();

    // Settings go out only after a reply that parsed and set up the world models.
    sendSettingCommands();
}

void
PlayerAgent::sendSettingCommands()
{
    if (!M_client) {
        return;
    }

    std::ostringstream ostr;

    if (M_config.synchSee()) {
        ostr << "(synch_see)";
    }

    if (!M_config.hearOpponentAudio()) {
        PlayerEarCommand com(PlayerEarCommand::OFF, PlayerEarCommand::OPP);
        com.toStr(ostr);
    }

    if (!M_config.useCommunication()) {
        PlayerEarCommand com(PlayerEarCommand::OFF, PlayerEarCommand::OUR);
        com.toStr(ostr);
    }

    // The clang range is sent only when it differs from the one stored in Impl, which starts at 0
    // to 0.
    if (M_config.clangMin() != M_impl->clang_min_ || M_config.clangMax() != M_impl->clang_max_) {
        PlayerCLangCommand com(M_config.clangMin(), M_config.clangMax());
        com.toStr(ostr);
    }

    // Compression levels 1 to 9 are sent; 0 or any other value sends nothing.
    if (1 <= M_config.compression() && M_config.compression() <= 9) {
        PlayerCompressionCommand com(M_config.compression());
        com.toStr(ostr);
    }

    const std::string str = ostr.str();
    // All settings go in one message, and nothing is sent when none apply.
    if (!str.empty()) {
        dlog.addText(Logger::SYSTEM, "---- send[%s]", str.c_str());
        M_client->sendMessage(str.c_str());
    }
}

void
PlayerAgent::sendByeCommand()
{
    if (!M_client) {
        return;
    }

    std::ostringstream ostr;
    PlayerByeCommand com;
    com.toStr(ostr);
    M_client->sendMessage(ostr.str().c_str());
    // The server is marked dead whatever the send returned, so later code sends nothing more.
    M_client->setServerAlive(false);
}

}  // namespace vorn
