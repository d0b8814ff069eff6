/*
 * Binds the driving client and runs the subclass's option reading, marking the server not alive
 * when that fails; by default, timeouts fall on every interval grid point.
 */
#include <vorn/common/soccer_agent.h>

#include <vorn/common/basic_client.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/util/version.h>

#include <cassert>
#include <iostream>

namespace vorn {

SoccerAgent::SoccerAgent()
    : M_client(nullptr)
{
}

SoccerAgent::~SoccerAgent() = default;

bool SoccerAgent::init(BasicClient* client, int argc, const char* const* argv)
{
    std::cout << copyright() << std::flush;

    assert(client);
    M_client = client;

    CmdLineParser cmd_parser(argc, argv);
    const bool result = initImpl(cmd_parser);
    if (!result) {
        M_client->setServerAlive(false);
    }
    return result;
}

std::int64_t SoccerAgent::nextTimeoutMSec(int timeout_count, long interval_msec,
                                          const TimeStamp&)
{
    // Widening before the multiply keeps large counts from overflowing int; count 2 with interval
    // 100 gives 300 ms.
    return (static_cast<std::int64_t>(timeout_count) + 1) * interval_msec;
}

}  // namespace vorn
