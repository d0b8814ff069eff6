// An offline client log replayed through the client's offline loop, each message handed to the
// library's parser for its kind, as an agent does when it replays a game.

#include "fuzz_support.h"

#include <vorn/common/basic_client.h>
#include <vorn/common/game_time.h>
#include <vorn/common/player_param.h>
#include <vorn/common/player_type.h>
#include <vorn/common/player_type_set.h>
#include <vorn/common/server_param.h>
#include <vorn/common/soccer_agent.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/visual_sensor.h>
#include <vorn/util/game_mode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

std::string S_path;

bool startsWith(const char* msg, const char* head)
{
    return std::strncmp(msg, head, std::strlen(head)) == 0;
}

class ReplayAgent : public vorn::SoccerAgent {
private:
    vorn::BodySensor M_body;
    vorn::VisualSensor M_see;
    vorn::FullstateSensor M_fullstate;
    vorn::GameMode M_game_mode;
    vorn::PlayerParam M_player_param;
    vorn::PlayerTypeSet M_types;
    long M_cycle = 0;

protected:
    bool initImpl(vorn::CmdLineParser&) override { return true; }
    bool handleStart() override { return false; }

    bool handleStartOffline() override
    {
        if (!M_client->openOfflineLog(S_path)) {
            return false;
        }
        M_client->setServerAlive(true);
        return true;
    }

    void handleMessageOffline() override
    {
        if (M_client->recvMessage() <= 0) {
            return;
        }
        const char* msg = M_client->message();
        const vorn::GameTime now(M_cycle, 0);
        if (startsWith(msg, "(sense_body ")) {
            ++M_cycle;
            M_body.parse1(msg, 15.0, vorn::GameTime(M_cycle, 0));
        } else if (startsWith(msg, "(see ")) {
            M_see.parse(msg, "vorn", 15.0, now);
        } else if (startsWith(msg, "(fullstate ")) {
            M_fullstate.parse(msg, 15.0, now);
        } else if (startsWith(msg, "(server_param ")) {
            vorn::ServerParam::instance().parse(msg, 15.0);
        } else if (startsWith(msg, "(player_param ")) {
            M_player_param.parse(msg, 15.0);
        } else if (startsWith(msg, "(player_type ")) {
            M_types.insert(vorn::PlayerType(msg, 15.0));
        } else {
            // (init l 1 before_kick_off) and (hear 0 referee play_on): the mode is the last word.
            const char* end = msg + std::strlen(msg);
            if (end > msg && end[-1] == ')') {
                const char* word = end - 1;
                while (word > msg && word[-1] != ' ') {
                    --word;
                }
                if (word > msg && (startsWith(msg, "(init ") || startsWith(msg, "(hear "))) {
                    M_game_mode.update(std::string(word, end - 1), now);
                }
            }
        }
    }

    void handleMessage() override {}
    void handleTimeout(int, int) override {}
    void handleExit() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    char path[] = "/tmp/vorn_offline_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::abort();
    }
    close(fd);
    S_path = path;
    std::atexit([] { std::remove(S_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(S_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    vorn::BasicClient client;
    client.setClientMode(vorn::BasicClient::OFFLINE);
    ReplayAgent agent;
    const char* argv[] = {"vorn_player"};
    if (agent.init(&client, 1, argv)) {
        client.run(&agent);
    }
    vorn::ServerParam::instance().setDefaultParam();
    return 0;
}
