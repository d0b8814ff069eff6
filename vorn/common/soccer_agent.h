#ifndef VORN_COMMON_SOCCER_AGENT_H
#define VORN_COMMON_SOCCER_AGENT_H

// SoccerAgent: the abstract agent that a BasicClient drives. The client calls the hooks when
// the run starts, when messages arrive, when a wait times out and when the run ends.

#include <cstdint>

namespace vorn {

class TimeStamp;

class BasicClient;
class CmdLineParser;

class SoccerAgent {
    friend class BasicClient;

protected:
    // The client that drives this agent; not owned, null until init().
    BasicClient* M_client;

public:
    SoccerAgent(const SoccerAgent&) = delete;
    SoccerAgent& operator=(const SoccerAgent&) = delete;

    /// An agent without a client.
    SoccerAgent();

    virtual ~SoccerAgent();

    /// Prints the library banner, binds the client (which must not be null) and reads the
    /// options through initImpl; initImpl's result, and false also marks the server not alive.
    bool init(BasicClient* client, int argc, const char* const* argv);

protected:
    /// Reads the options from the command line; false stops the start-up.
    virtual bool initImpl(CmdLineParser& cmd_parser) = 0;

    /// Connects and introduces the agent to the server; false stops the run.
    virtual bool handleStart() = 0;

    /// Prepares the replay of an offline client log; false stops the run. Default: true.
    virtual bool handleStartOffline() { return true; }

    /// Called when the socket is readable.
    virtual void handleMessage() = 0;

    /// Called in the replay loop for the next logged message. Default: nothing.
    virtual void handleMessageOffline() {}

    /// Called when a wait timed out: timeout_count intervals have passed since the last
    /// message (or the start), waited_msec the real milliseconds since then.
    virtual void handleTimeout(int timeout_count, std::int64_t waited_msec) = 0;

    /// When the next timeout is due, in milliseconds after wait_start (the last message, or
    /// the start), given that the timeouts up to timeout_count were handled. Timeouts come on
    /// the grid of interval_msec; an agent with nothing due may skip grid points. Default:
    /// every grid point, (timeout_count + 1) * interval_msec.
    virtual std::int64_t nextTimeoutMSec(int timeout_count, long interval_msec,
                                         const TimeStamp& wait_start);

    /// Called once when the run ends.
    virtual void handleExit() = 0;
};

}  // namespace vorn

#endif
