#ifndef VORN_COMMON_BASIC_CLIENT_H
#define VORN_COMMON_BASIC_CLIENT_H

// BasicClient: the connection to the soccer server. Runs the select() loop that drives a
// SoccerAgent (or replays an offline client log instead), sends and receives messages with
// optional zlib compression and records every received message in the offline client log.
// The loop sleeps until a message arrives or the agent's next timeout is due.

#include <csignal>
#include <fstream>
#include <memory>
#include <string>

namespace vorn {

class GZCompressor;
class GZDecompressor;
class SoccerAgent;
class UDPSocket;

class BasicClient {
public:
    enum Mode {
        ONLINE = 0,
        OFFLINE = 1,
    };

    //! bytes of one received datagram
    static constexpr int MAX_MESG = 8192;

private:
    // The exit signal caught by recordExitSignal(), 0 when none.
    static volatile std::sig_atomic_t S_exit_signal;

    Mode M_client_mode;
    std::shared_ptr<UDPSocket> M_socket;
    std::ifstream M_offline_in;
    std::ofstream M_offline_out;
    bool M_server_alive;
    long M_interval_msec;
    // One byte more than a datagram, for the terminating NUL of the text.
    char M_message[MAX_MESG + 1];

    std::shared_ptr<GZCompressor> M_compressor;
    std::shared_ptr<GZDecompressor> M_decompressor;
    int M_compression_level;
    std::string M_compression_message;
    std::string M_decompression_message;

public:
    BasicClient(const BasicClient&) = delete;
    BasicClient& operator=(const BasicClient&) = delete;

    /// An online client, not connected, server not alive, interval 10 ms, no compression.
    BasicClient();

    /// Flushes and closes the offline client log.
    ~BasicClient();

    /// The mode: ONLINE talks to the server, OFFLINE replays an offline client log.
    Mode clientMode() const { return M_client_mode; }

    /// Sets the mode; call it before run().
    void setClientMode(Mode mode) { M_client_mode = mode; }

    /// True while the loop is to go on.
    bool isServerAlive() const { return M_server_alive; }

    /// Marks the server alive or not; false ends the loop after the current hook.
    void setServerAlive(bool alive) { M_server_alive = alive; }

    /// Offline: true and nothing opened. Online: opens a socket to host:port; false (server
    /// not alive) when it cannot be created, else true with the server alive.
    bool connectTo(const char* host, int port, const long& interval_msec);

    /// Sets the interval of the timeouts' grid (timeout k comes k intervals after the last
    /// message); values below 10 ms are refused with a message.
    void setIntervalMSec(const long& interval_msec);

    /// Sets the compression level 0 (off) to 9 and returns the previous one; a level outside
    /// 0..9 is refused with a message and the current level is returned.
    int setCompressionLevel(int level);

    /// Sends the text with its NUL (deflated when compression is on); the bytes sent, -1 on
    /// error, 0 without a socket or when compressing failed, 1 offline (nothing sent).
    int sendMessage(const char* msg);

    /// Reads the next message into message(). Online: the bytes of the datagram, 0 when
    /// nothing waits, -1 on error; datagrams that are foreign, cut or do not inflate (within
    /// 64 KiB) are dropped, and so, until the reply to init or reconnect fixes the server's
    /// port, is everything but that reply and an "(error " from the port the command went
    /// to. Offline: the length of the next non-empty log line, 0 at the end of the log
    /// (which also marks the server not alive).
    int recvMessage();

    /// The text of the last received message (up to its first NUL).
    const char* message() const { return M_decompression_message.c_str(); }

    /// Online: opens the offline client log for writing (the last received message is its
    /// first line). Offline: opens the log to replay. False when the file does not open.
    bool openOfflineLog(const std::string& path);

    /// Writes the line "(think)" to the offline client log, if it is open.
    void printOfflineThink();

    /// Runs the agent until the server is not alive or an exit signal arrives, then calls
    /// its handleExit once (also when the start failed) and flushes the offline client log.
    /// Online, the number of over-long datagrams dropped is reported before that, when there
    /// were any. An exit signal is announced with "Killed. Exiting..." before handleExit.
    /// Returns the exit status for the program: 1 when an exit signal ended the run, else 0.
    int run(SoccerAgent* agent);

    /// Signal handler: only records sig, so the loop ends normally. Async-signal-safe.
    static void recordExitSignal(int sig);

    /// Installs recordExitSignal for SIGINT, then SIGTERM, then SIGHUP (sigaction without
    /// SA_RESTART, so a waiting select() returns at once); stops at the first that fails.
    /// Returns 0, or the errno of the failure.
    static int installExitSignalHandlers();

    /// The signal recorded by recordExitSignal(), 0 when none.
    static int exitSignal();

    /// Forgets a recorded exit signal.
    static void clearExitSignal();

private:
    void runOnline(SoccerAgent* agent);
    void runOffline(SoccerAgent* agent);
    void reportLongDatagrams() const;
    int readOfflineMessage();
};

}  // namespace vorn

#endif
