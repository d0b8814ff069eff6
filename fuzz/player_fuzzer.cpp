// The team's own player (SamplePlayer: strategy, formations, planner) fed a generated game
// through its offline message dispatch. The input holds server messages, one a line, handed
// over one by one; a line "(sim)" stands for a whole cycle the target makes itself from a
// small simulated pitch: the sense_body and the fullstate of the next cycle, with the agent
// and the ball moved by the body command of the agent's last decision, then "(think)". At
// most 30 decisions an input. After every message everything the world model holds must be
// finite, no player pointer of the interception table may point at a player the model no
// longer holds, and no command text may hold "nan" or "inf".
//
// The offline client log is a named pipe the target writes one message into before each
// step of the dispatch, so that what it writes can depend on the decisions before.
//
// Every process-wide state the player leaves behind (parameters, player types, the strategy's
// game state, what the set-play, goalie free-kick, penalty and centre-back behaviours share,
// the chain search, the kick tables) is reset before each input; the caches keyed
// by the world model's update id cannot match a new model. A finding reproduces from its file.

#include "fuzz_support.h"
#include "world_model_check.h"

#include <src/bhv_goalie_free_kick.h>
#include <src/bhv_penalty_kick.h>
#include <src/bhv_prepare_set_play_kick.h>
#include <src/chain_action/action_chain_holder.h>
#include <src/role_center_back_move.h>
#include <src/sample_player.h>
#include <src/strategy.h>

#include <tests/support/server_motion.h>

#include <vorn/action/kick_table.h>
#include <vorn/common/basic_client.h>
#include <vorn/common/player_param.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/common/stamina_model.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/intercept_table.h>
#include <vorn/player/player_command.h>
#include <vorn/player/see_state.h>
#include <vorn/player/world_model.h>
#include <vorn/util/random_engine.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VORN_FORMATION_DIR
#define VORN_FORMATION_DIR "data/formations"
#endif

namespace {

constexpr int MAX_DECISIONS = 30;
constexpr std::size_t MAX_MESSAGES = 600;
constexpr std::size_t MAX_LINE = 8192;

// The folder of the offline client log "fuzz-1.ocl", a named pipe.
const std::string& log_dir()
{
    static const std::string dir = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/vorn_player_fuzz_XXXXXX";
        if (!mkdtemp(&pattern[0])) {
            std::abort();
        }
        return pattern;
    }();
    return dir;
}

const std::string& pipe_path()
{
    static const std::string path = log_dir() + "/fuzz-1.ocl";
    return path;
}

void cleanup()
{
    unlink(pipe_path().c_str());
    rmdir(log_dir().c_str());
}

bool held(const vorn::WorldModel& wm, const vorn::PlayerObject* p)
{
    if (!p) {
        return true;
    }
    for (const vorn::PlayerCont* players :
         { &wm.teammates(), &wm.opponents(), &wm.unknownPlayers() }) {
        for (const vorn::PlayerObject& q : *players) {
            if (&q == p) {
                return true;
            }
        }
    }
    return false;
}

void requireSound(const vorn::WorldModel& wm)
{
    using vorn::fuzz::requireFinite;
    vorn::fuzz::requireFiniteModel(wm);
    requireFinite(wm.self().stamina());
    for (const double x : { wm.offsideLineX(), wm.ourDefenseLineX(), wm.theirDefenseLineX(),
                            wm.ourOffenseLineX(), wm.theirOffenseLineX() }) {
        requireFinite(x);
    }
    const vorn::InterceptTable& table = wm.interceptTable();
    for (const vorn::PlayerObject* p : { table.fastestTeammate(), table.secondTeammate(),
                                         table.fastestOpponent(), table.secondOpponent() }) {
        if (!held(wm, p)) {
            std::abort();
        }
    }
    for (const vorn::Vector2D& p : table.ballPosCache()) {
        requireFinite(p);
    }
}

void requireNumbers(const std::string& command)
{
    if (command.find("nan") != std::string::npos || command.find("inf") != std::string::npos) {
        std::abort();
    }
}

template <typename Command>
void requireNumbers(const Command* command)
{
    if (command) {
        std::ostringstream os;
        command->toStr(os);
        requireNumbers(os.str());
    }
}

// The team's player with the checks, the decisions' body commands kept for the pitch.
class FuzzPlayer : public SamplePlayer {
public:
    using SamplePlayer::handleExit;
    using SamplePlayer::handleStartOffline;

    int decisions = 0;
    std::shared_ptr<vorn::PlayerBodyCommand> last_body;  //!< of the last decision

    // Each message, then the checks.
    void handleMessageOffline() override
    {
        SamplePlayer::handleMessageOffline();
        requireSound(world());
    }

protected:

    // Every command is registered by now but the say, which the effector makes later.
    void communicationImpl() override
    {
        SamplePlayer::communicationImpl();
        ++decisions;
        const vorn::ActionEffector& e = effector();
        requireNumbers(e.bodyCommand());
        requireNumbers(e.turnNeckCommand());
        requireNumbers(e.changeViewCommand());
        requireNumbers(e.pointtoCommand());
        requireNumbers(e.attentiontoCommand());
        last_body = copy(e.bodyCommand());
    }

    void handleActionEnd() override
    {
        SamplePlayer::handleActionEnd();
        requireNumbers(effector().sayCommand());
    }

private:
    static std::shared_ptr<vorn::PlayerBodyCommand> copy(const vorn::PlayerBodyCommand* c)
    {
        if (const auto* k = dynamic_cast<const vorn::PlayerKickCommand*>(c)) {
            return std::make_shared<vorn::PlayerKickCommand>(*k);
        }
        if (const auto* d = dynamic_cast<const vorn::PlayerDashCommand*>(c)) {
            return std::make_shared<vorn::PlayerDashCommand>(*d);
        }
        if (const auto* t = dynamic_cast<const vorn::PlayerTurnCommand*>(c)) {
            return std::make_shared<vorn::PlayerTurnCommand>(*t);
        }
        if (const auto* m = dynamic_cast<const vorn::PlayerMoveCommand*>(c)) {
            return std::make_shared<vorn::PlayerMoveCommand>(*m);
        }
        return nullptr;
    }
};

std::string fmt(const double v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

// The simulated pitch: the agent and the ball move by the agent's commands; the other players
// stand where the formation of a kick-off puts them.
class Pitch {
private:
    vorn_test::Body M_self{ vorn::Vector2D(-10.0, 0.0), vorn::Vector2D(0.0, 0.0), 0.0 };
    vorn_test::Body M_ball{ vorn::Vector2D(0.0, 0.0), vorn::Vector2D(0.0, 0.0), 0.0 };
    vorn::StaminaModel M_stamina;
    bool M_started = false;

    static bool sane(const vorn_test::Body& b)
    {
        return std::isfinite(b.pos.x) && std::isfinite(b.pos.y) && std::isfinite(b.vel.x)
               && std::isfinite(b.vel.y) && std::isfinite(b.body) && b.pos.absX() < 60.0
               && b.pos.absY() < 40.0 && b.vel.r() < 5.0;
    }

public:
    // Moves everything by the agent's last body command, as the server does.
    void step(const vorn::PlayerBodyCommand* command)
    {
        const vorn::PlayerType& type = *vorn::PlayerTypeSet::i().get(0);
        if (!M_started) {
            M_stamina.init(type);
            M_started = true;
        }
        if (const auto* m = dynamic_cast<const vorn::PlayerMoveCommand*>(command)) {
            M_self.pos = m->movePos();
            M_self.vel.assign(0.0, 0.0);
        } else {
            vorn_test::apply_command(command, type, M_stamina, M_self, M_ball);
            vorn_test::advance(type, M_self, M_ball);
        }
        // Parameters from the input may make the motion absurd: start afresh then.
        if (!sane(M_self)) {
            M_self = vorn_test::Body{ vorn::Vector2D(-10.0, 0.0), vorn::Vector2D(0.0, 0.0), 0.0 };
        }
        if (!sane(M_ball)) {
            M_ball = vorn_test::Body{ vorn::Vector2D(0.0, 0.0), vorn::Vector2D(0.0, 0.0), 0.0 };
        }
    }

    std::string senseBody(const long t) const
    {
        const vorn::AngleDeg rel = M_self.vel.th() - vorn::AngleDeg(M_self.body);
        return "(sense_body " + std::to_string(t) + " (view_mode high normal) (stamina "
               + fmt(M_stamina.stamina()) + ' ' + fmt(M_stamina.effort()) + ' '
               + fmt(M_stamina.capacity()) + ") (speed " + fmt(M_self.vel.r()) + ' '
               + fmt(rel.degree())
               + ") (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0)"
                 " (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0)"
                 " (count 0)) (focus (target none) (count 0)) (tackle (expires 0) (count 0))"
                 " (collision none) (foul (charged 0) (card none)))";
    }

    // The pitch is kept in our team's frame (our goal at x = -52.5); the message is in the
    // server's, which is mirrored for a right-side agent.
    std::string fullstate(const long t, const int self_unum, const char self_side) const
    {
        std::string s = "(fullstate " + std::to_string(t)
                        + " (pmode play_on) (vmode high normal) (stamina 8000 1 1 130600)"
                          " (count 0 0 0 0 0 0 0 0) (arm (movable 0) (expires 0) (target 0 0)"
                          " (count 0)) (score 0 0) ((b) ";
        const bool mirror = (self_side == 'r');
        const auto server = [mirror](vorn_test::Body b) {
            if (mirror) {
                b.pos = -b.pos;
                b.vel = -b.vel;
                b.body = vorn::AngleDeg(b.body + 180.0).degree();
            }
            return b;
        };
        const vorn_test::Body ball = server(M_ball);
        s += fmt(ball.pos.x) + ' ' + fmt(ball.pos.y) + ' ' + fmt(ball.vel.x) + ' '
             + fmt(ball.vel.y) + ')';
        for (const char side : { 'l', 'r' }) {
            for (int unum = 1; unum <= 11; ++unum) {
                vorn_test::Body b{ vorn::Vector2D(-48.0 + 4.0 * unum, -25.0 + 5.0 * unum),
                                   vorn::Vector2D(0.0, 0.0), 0.0 };
                if (side != self_side) {
                    b.pos.x = -0.8 * b.pos.x;
                    b.body = 180.0;
                } else if (unum == self_unum) {
                    b = M_self;
                }
                b = server(b);
                s += " ((p " + std::string(1, side) + ' ' + std::to_string(unum)
                     + (unum == 1 ? " g" : "") + " 0) " + fmt(b.pos.x) + ' ' + fmt(b.pos.y)
                     + ' ' + fmt(b.vel.x) + ' ' + fmt(b.vel.y) + ' ' + fmt(b.body)
                     + " 0 (stamina 8000 1 1 130600))";
            }
        }
        return s + ')';
    }
};

// Everything a player of an earlier input left in the process goes back to its start.
void reset_process()
{
    vorn::ServerParam::instance().setDefaultParam();
    vorn::PlayerParam::instance().setDefaultParam();
    vorn::PlayerTypeSet::instance().resetDefaultType();
    vorn::SeeState::S_synch_see_mode = false;
    vorn::RandomEngine::seed(1);
    vorn::KickTable::instance().createTables();
    Strategy::i().resetGameState();
    Bhv_GoalieFreeKick::resetSharedState();
    Bhv_PenaltyKick::resetSharedState();
    Bhv_PrepareSetPlayKick::resetSharedState();
    rolecenterbackmove::resetSharedState();
    ActionChainHolder::i().clear();
}

// The input's lines, empty ones and what follows a NUL left out (the log reader skips
// empty lines), each cut to a datagram's length.
std::vector<std::string> split_lines(const std::uint8_t* data, const std::size_t size)
{
    std::vector<std::string> lines;
    std::string line;
    const auto flush = [&] {
        const std::size_t nul = line.find('\0');
        if (nul != std::string::npos) {
            line.resize(nul);
        }
        if (line.size() > MAX_LINE) {
            line.resize(MAX_LINE);
        }
        if (!line.empty() && line.find_first_not_of(" \t\r") != std::string::npos) {
            lines.push_back(line);
        }
        line.clear();
    };
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            flush();
        } else {
            line.push_back(static_cast<char>(data[i]));
        }
    }
    flush();
    return lines;
}

// Writes the whole text into the pipe; the agent reads it before the next write.
void put(const int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    if (mkfifo(pipe_path().c_str(), 0600) != 0 && errno != EEXIST) {
        std::abort();
    }
    std::atexit(cleanup);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = split_lines(data, size);
    reset_process();

    // Opened for reading too, so that neither this nor the agent's open waits for the other.
    const int fd = open(pipe_path().c_str(), O_RDWR);
    if (fd < 0) {
        std::abort();
    }
    {
        vorn::BasicClient client;
        FuzzPlayer agent;
        Pitch pitch;
        const char* argv[] = { "vorn_player", "--team_name", "fuzz", "--offline_client_number",
                               "1", "--log_dir", log_dir().c_str(), "--config_dir",
                               VORN_FORMATION_DIR };
        if (agent.init(&client, 9, argv) && agent.handleStartOffline()) {
            std::size_t sent = 0;
            const auto feed = [&](const std::string& message) {
                put(fd, message + '\n');
                agent.handleMessageOffline();
                ++sent;
            };
            for (const std::string& line : lines) {
                if (!client.isServerAlive() || agent.decisions >= MAX_DECISIONS
                    || sent >= MAX_MESSAGES) {
                    break;
                }
                if (line != "(sim)") {
                    feed(line);
                    continue;
                }
                const vorn::WorldModel& wm = agent.world();
                const long t = wm.time().cycle() + 1;
                const char side = (wm.ourSide() == vorn::RIGHT) ? 'r' : 'l';
                pitch.step(agent.last_body.get());
                agent.last_body.reset();
                feed(pitch.senseBody(t));
                if (client.isServerAlive()) {
                    feed(pitch.fullstate(t, wm.self().unum(), side));
                }
                if (client.isServerAlive()) {
                    feed("(think)");
                }
            }
            agent.handleExit();
        }
    }
    // Nothing written may stay for the next input.
    if (fcntl(fd, F_SETFL, O_NONBLOCK) == 0) {
        char buf[4096];
        while (read(fd, buf, sizeof(buf)) > 0) {
        }
    }
    close(fd);
    return 0;
}
