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

#include <cstring>
#include <memory>

namespace {

const vorn::fuzz::InputFile& input_file()
{
    static const vorn::fuzz::InputFile file("vorn_offline_fuzz");
    return file;
}

bool startsWith(const char* msg, const char* head)
{
    return std::strncmp(msg, head, std::strlen(head)) == 0;
}

class ReplayAgent : public vorn::SoccerAgent {
private:
    vorn::BodySensor M_body;
    vorn::VisualSensor& M_see = shared_see();
    vorn::FullstateSensor M_fullstate;
    vorn::GameMode M_game_mode;
    // Built on the first message that needs them: most inputs hold none.
    std::unique_ptr<vorn::PlayerParam> M_player_param;
    std::unique_ptr<vorn::PlayerTypeSet> M_types;
    long M_cycle = 0;

    // Its landmark tables cost more than a whole replay: one sensor serves every input, and
    // the game time keeps rising across inputs so that no see is skipped as already parsed.
    static vorn::VisualSensor& shared_see()
    {
        static vorn::VisualSensor see;
        return see;
    }
    static long S_see_cycle;

protected:
    bool initImpl(vorn::CmdLineParser&) override { return true; }
    bool handleStart() override { return false; }

    bool handleStartOffline() override
    {
        if (!M_client->openOfflineLog(input_file().path())) {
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
            M_see.parse(msg, "vorn", 15.0, vorn::GameTime(++S_see_cycle, 0));
        } else if (startsWith(msg, "(fullstate ")) {
            M_fullstate.parse(msg, 15.0, now);
        } else if (startsWith(msg, "(server_param ")) {
            vorn::ServerParam::instance().parse(msg, 15.0);
        } else if (startsWith(msg, "(player_param ")) {
            if (!M_player_param) {
                M_player_param.reset(new vorn::PlayerParam);
            }
            M_player_param->parse(msg, 15.0);
        } else if (startsWith(msg, "(player_type ")) {
            if (!M_types) {
                M_types.reset(new vorn::PlayerTypeSet);
            }
            M_types->insert(vorn::PlayerType(msg, 15.0));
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
    void handleTimeout(int, std::int64_t) override {}
    void handleExit() override {}
};

long ReplayAgent::S_see_cycle = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    input_file().write(data, size);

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
