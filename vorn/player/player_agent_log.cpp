// The player agent's outputs besides its commands: the debug log, the debug-server records and
// the offline client log, and the replay of an offline client log without a server.

#include <vorn/player/player_agent.h>
#include <vorn/player/player_agent_impl.h>

#include <vorn/common/basic_client.h>
#include <vorn/common/logger.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace vorn {

// Example: dir "logs", team "A", number 3, ext ".log" gives "logs/A-3.log". dir "logs/" gives the
// same path, and an empty dir gives "A-3.log".
std::string
PlayerAgent::Impl::logFilePath(const std::string& dir, const std::string& team_name,
                               const int number, const std::string& ext)
{
    std::string path = dir;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += team_name;
    path += '-';
    path += std::to_string(number);
    path += ext;
    return path;
}

void
PlayerAgent::Impl::setDebugFlags()
{
    const PlayerConfig& c = agent_.config();
    // With debug off, every level keeps its current flag.
    if (!c.debug()) {
        return;
    }

    const struct {
        std::int32_t level;
        bool on;
    } switches[] = {
        {Logger::SYSTEM, c.debugSystem()},
        {Logger::SENSOR, c.debugSensor()},
        {Logger::WORLD, c.debugWorld()},
        {Logger::ACTION, c.debugAction()},
        {Logger::INTERCEPT, c.debugIntercept()},
        {Logger::KICK, c.debugKick()},
        {Logger::HOLD, c.debugHold()},
        {Logger::DRIBBLE, c.debugDribble()},
        {Logger::PASS, c.debugPass()},
        {Logger::CROSS, c.debugCross()},
        {Logger::SHOOT, c.debugShoot()},
        {Logger::CLEAR, c.debugClear()},
        {Logger::BLOCK, c.debugBlock()},
        {Logger::MARK, c.debugMark()},
        {Logger::POSITIONING, c.debugPositioning()},
        {Logger::ROLE, c.debugRole()},
        {Logger::PLAN, c.debugPlan()},
        {Logger::TEAM, c.debugTeam()},
        {Logger::COMMUNICATION, c.debugCommunication()},
        {Logger::ANALYZER, c.debugAnalyzer()},
        {Logger::ACTION_CHAIN, c.debugActionChain()},
    };
    for (const auto& s : switches) {
        // Each flag is given the address of current_time_, so log lines can carry the agent's
        // clock.
        dlog.setLogFlag(&current_time_, s.level, s.on);
    }
}

// Opens each output its config asks for. The debug-server link and the offline log are opened only
// for an online client; the debug log and the record files are opened in any mode.
void
PlayerAgent::Impl::initDebug()
{
    const PlayerConfig& c = agent_.config();
    BasicClient* client = agent_.M_client;

    if (client && client->clientMode() == BasicClient::ONLINE) {
        if (c.debugServerConnect()) {
            agent_.M_debug_client.connect(c.debugServerHost(), c.debugServerPort());
        }
        if (c.offlineLogging()) {
            openOfflineLog();
        }
    }

    if (c.debug()) {
        openDebugLog();
    }

    if (c.debugServerLogging()) {
        // A record file that cannot be opened is reported by the debug client; the run goes on.
        agent_.M_debug_client.open(c.logDir(), c.teamName(), agent_.world().self().unum());
    }
}

bool
PlayerAgent::Impl::openDebugLog()
{
    const PlayerConfig& c = agent_.config();
    const int unum = agent_.world().self().unum();
    const std::string path = logFilePath(c.logDir(), c.teamName(), unum, c.debugLogExt());

    dlog.open(path);
    // Failing to open the debug log ends the run by marking the server dead.
    if (!dlog.isOpen()) {
        std::cerr << c.teamName() << ' ' << unum << ": "
                  << " Failed to open the debug log file [" << path << "]" << std::endl;
        if (agent_.M_client) {
            agent_.M_client->setServerAlive(false);
        }
        return false;
    }
    return true;
}

bool
PlayerAgent::Impl::openOfflineLog()
{
    const PlayerConfig& c = agent_.config();
    BasicClient* client = agent_.M_client;
    if (!client) {
        return false;
    }

    // The path is built the same way in both modes, so an offline number equal to the online
    // number names the same file.
    const int number = client->clientMode() == BasicClient::ONLINE
                           ? agent_.world().self().unum()
                           : c.offlineClientNumber();
    const std::string path = logFilePath(c.logDir(), c.teamName(), number, c.offlineLogExt());

    if (!client->openOfflineLog(path)) {
        std::cerr << "Failed to open the offline client log file [" << path << "]" << std::endl;
        // A missing log ends the run like a lost server.
        client->setServerAlive(false);
        return false;
    }
    return true;
}

void
PlayerAgent::Impl::printDebug()
{
    const PlayerConfig& c = agent_.config();
    // With neither debug-server output, the records are discarded rather than kept for later. The
    // debug log is flushed in both cases.
    if (c.debugServerConnect() || c.debugServerLogging()) {
        agent_.M_debug_client.writeAll(agent_.world(), agent_.effector());
    } else {
        agent_.M_debug_client.clear();
    }
    dlog.flush();
}

//
// replay
//

bool
PlayerAgent::handleStartOffline()
{
    // Replay needs a client and an open offline log. Marking the server alive lets the read loops
    // run.
    if (!M_client) {
        return false;
    }
    if (!M_impl->openOfflineLog()) {
        return false;
    }
    M_client->setServerAlive(true);
    return true;
}

void
PlayerAgent::handleMessageOffline()
{
    if (!M_client) {
        std::cerr << "player_agent (handleMessageOffline) Client is not registered."
                  << std::endl;
        return;
    }

    // Unlike handleMessage, one message is read per call.
    if (M_client->recvMessage() > 0) {
        parse(M_client->message());
    }

    // Offline, only a "(think)" starts a decision; a see never does.
    if (M_impl->think_received_) {
        dlog.addText(Logger::SYSTEM,
                     "player_agent (handleMessaegOffline) Got think message: decide action");
        action();
        M_impl->think_received_ = false;
    }
}

}  // namespace vorn
