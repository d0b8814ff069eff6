// A whole sequence of server messages, one a line, replayed through a player agent as its
// offline client log: every message goes through the agent's dispatch into its sensors and
// world model, each "(think)" line runs a decision whose commands the effector builds. After
// every message, every position and velocity the world model holds must be finite.

#include "fuzz_support.h"
#include "world_model_check.h"

#include <vorn/common/basic_client.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/player/player_object.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/player_agent.h>
#include <vorn/player/self_object.h>
#include <vorn/player/see_state.h>
#include <vorn/player/world_model.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// The offline client log of player 1 of team "fuzz": "<dir>/fuzz-1.ocl".
const std::string& log_dir()
{
    static const std::string dir = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/vorn_agent_fuzz_XXXXXX";
        if (!mkdtemp(&pattern[0])) {
            std::abort();
        }
        return pattern;
    }();
    return dir;
}

class FuzzPlayer : public vorn::PlayerAgent {
public:
    using vorn::PlayerAgent::handleMessageOffline;

protected:
    // Each message, then the check.
    void handleMessageOffline() override
    {
        vorn::PlayerAgent::handleMessageOffline();
        vorn::fuzz::requireFiniteModel(world());
    }

    // Commands of every kind the effector builds from the world model.
    void actionImpl() override
    {
        const vorn::WorldModel& wm = world();
        const long cycle = wm.time().cycle();
        if (wm.gameMode().type() == vorn::GameMode::BeforeKickOff) {
            doMove(-10.0, 5.0);
        } else if (wm.self().isKickable()) {
            doKick(50.0, vorn::AngleDeg(cycle * 7.0));
        } else if (cycle % 2 == 0) {
            doDash(60.0, vorn::AngleDeg(cycle * 11.0));
        } else {
            doTurn(vorn::AngleDeg(15.0));
        }
        doTurnNeck(vorn::AngleDeg(cycle % 2 == 0 ? 30.0 : -30.0));
        if (wm.ball().posValid()) {
            doPointto(wm.ball().pos().x, wm.ball().pos().y);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = log_dir() + "/fuzz-1.ocl";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    {
        vorn::BasicClient client;
        FuzzPlayer agent;
        const char* argv[] = {"vorn_player", "--team_name", "fuzz", "--offline_client_number",
                              "1", "--log_dir", log_dir().c_str()};
        if (agent.init(&client, 7, argv)) {
            client.run(&agent);
        }
    }

    // What a message set for the process goes back to its start.
    vorn::ServerParam::instance().setDefaultParam();
    vorn::PlayerTypeSet::instance().resetDefaultType();
    vorn::SeeState::S_synch_see_mode = false;
    std::remove(path.c_str());
    return 0;
}
