/*
 * Drives a SoccerAgent either online, by waiting on a UDP socket with select() and calling the
 * agent on each message or timeout, or offline, by replaying a log file with one received message
 * per line. Received text ends up in M_decompression_message, after gzip inflation when a
 * compression level is set, and online it is also appended to the offline log when that log is
 * open. The server-alive flag and the static exit signal end both loops. The mode, compression
 * level and connection are set before run(); openOfflineLog() chooses whether the file is written
 * or read according to the mode.
 */
#include <vorn/common/basic_client.h>

#include <vorn/common/soccer_agent.h>
#include <vorn/gz/gz_compressor.h>
#include <vorn/gz/gz_decompressor.h>
#include <vorn/net/udp_socket.h>
#include <vorn/time/time_stamp.h>

#include <signal.h>
#include <sys/select.h>
#include <sys/time.h>
#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace vorn {

namespace {

// Datagrams dropped in one recvMessage() call (corrupt, or not the expected reply) before it
// gives up for now.
constexpr int MAX_DROPS_PER_RECEIVE = 64;

bool starts_with(const std::string& text, const char* head)
{
    return text.compare(0, std::strlen(head), head) == 0;
}

}  // namespace

// Written only by recordExitSignal() from a signal handler. Both loops read it at the top of each
// turn, and run() reads it to choose the exit code.
volatile std::sig_atomic_t BasicClient::S_exit_signal = 0;

BasicClient::BasicClient()
    : M_client_mode(ONLINE),
      M_server_alive(false),
      M_interval_msec(10),
      M_message(),
      M_compression_level(0)
{
    M_compression_message.reserve(MAX_MESG);
    M_decompression_message.reserve(MAX_MESG);
}

BasicClient::~BasicClient()
{
    if (M_offline_out.is_open()) {
        M_offline_out.flush();
        M_offline_out.close();
    }
}

// Only stores the number, which is all a handler can do with a volatile sig_atomic_t.
void BasicClient::recordExitSignal(int sig)
{
    S_exit_signal = sig;
}

int BasicClient::exitSignal()
{
    return S_exit_signal;
}

void BasicClient::clearExitSignal()
{
    S_exit_signal = 0;
}

// Installs recordExitSignal for SIGINT, SIGTERM and SIGHUP. It stops at the first failing
// sigaction() and returns its errno, and returns 0 when all three succeed. A signal that arrives
// during select() makes select() fail with EINTR, and runOnline() then checks the flag again.
int BasicClient::installExitSignalHandlers()
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = &BasicClient::recordExitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        if (::sigaction(sig, &action, nullptr) != 0) {
            return errno;
        }
    }
    return 0;
}

// handleExit() runs in both modes, even after an exit signal. The return value is 1 when a signal
// ended the run and 0 otherwise.
int BasicClient::run(SoccerAgent* agent)
{
    assert(agent);

    if (M_client_mode == OFFLINE) {
        runOffline(agent);
    } else {
        runOnline(agent);
        reportLongDatagrams();
    }

    const bool killed = (S_exit_signal != 0);
    if (killed) {
        std::cerr << "Killed. Exiting..." << std::endl;
    }

    agent->handleExit();

    if (M_offline_out.is_open()) {
        M_offline_out.flush();
    }
    return killed ? 1 : 0;
}

namespace {

// Microseconds from old_time to new_time.
std::int64_t usec_between(const TimeStamp& new_time, const TimeStamp& old_time)
{
    // Example: new (5 s, 100 us) and old (4 s, 900000 us) give 1000000 + (100 − 900000) = 100100
    // us. The 64-bit widening keeps the seconds product from overflowing.
    return (static_cast<std::int64_t>(new_time.sec()) - old_time.sec()) * 1000000
           + (static_cast<std::int64_t>(new_time.usec()) - old_time.usec());
}

}  // namespace

void BasicClient::runOnline(SoccerAgent* agent)
{
    if (!agent->handleStart() || !isServerAlive()) {
        return;
    }

    // The timeouts are counted from the last message: the agent says when the next one is
    // due, and the loop sleeps until then unless a message comes first.
    TimeStamp wait_start;
    wait_start.setCurrent();
    int timeout_count = 0;
    // The agent measures each due time in milliseconds from wait_start, and timeout_count counts
    // the timeouts since the last message.
    std::int64_t due_msec = agent->nextTimeoutMSec(timeout_count, M_interval_msec, wait_start);

    while (isServerAlive() && S_exit_signal == 0) {
        // FD_SET is only defined for descriptors below FD_SETSIZE, so a larger descriptor ends the
        // loop rather than being passed to select().
        if (!M_socket || M_socket->fd() < 0 || M_socket->fd() >= FD_SETSIZE) {
            std::cerr << "***ERROR*** BasicClient::run() no usable socket." << std::endl;
            break;
        }

        TimeStamp now;
        now.setCurrent();
        const std::int64_t left_usec =
            due_msec * 1000 - std::max<std::int64_t>(0, usec_between(now, wait_start));

        // A message that waits is read first, even when the timeout is already due.
        const int fd = M_socket->fd();
        fd_set read_fds;
        FD_ZERO(&read_fds);
        FD_SET(fd, &read_fds);

        // When the due time has already passed, a zero wait makes select() only poll, so a waiting
        // message is still handled before the timeout.
        const std::int64_t wait_usec = std::max<std::int64_t>(0, left_usec);
        timeval interval;
        interval.tv_sec = static_cast<time_t>(wait_usec / 1000000);
        interval.tv_usec = static_cast<suseconds_t>(wait_usec % 1000000);

        const int ret = ::select(fd + 1, &read_fds, nullptr, nullptr, &interval);
        if (ret < 0) {
            if (errno == EINTR) {
                // A signal: the loop condition decides whether it was an exit signal.
                continue;
            }
            std::perror("select");
            break;
        }

        if (ret == 0) {
            now.setCurrent();
            const std::int64_t waited_usec =
                std::max<std::int64_t>(0, usec_between(now, wait_start));
            // select() can return before the full wait has passed, so the elapsed time is measured
            // again and the loop waits out the rest.
            if (waited_usec < due_msec * 1000) {
                continue;
            }
            // The count is the timeout's place on the interval's grid, however late it runs.
            const std::int64_t place = due_msec / std::max(1L, M_interval_msec);
            timeout_count = static_cast<int>(std::min<std::int64_t>(
                std::max<std::int64_t>(timeout_count + 1, place), INT_MAX));
            agent->handleTimeout(timeout_count, waited_usec / 1000);
            due_msec = agent->nextTimeoutMSec(timeout_count, M_interval_msec, wait_start);
            continue;
        }

        agent->handleMessage();
        // A message restarts the grid: the next due time is counted from now, with the count back
        // at 0.
        wait_start.setCurrent();
        timeout_count = 0;
        due_msec = agent->nextTimeoutMSec(timeout_count, M_interval_msec, wait_start);
    }
}

void BasicClient::reportLongDatagrams() const
{
    // Counts the datagrams the socket dropped for being longer than MAX_MESG. Only runOnline()
    // runs are reported.
    const long drops = (M_socket ? M_socket->longDatagramDrops() : 0);
    if (drops > 0) {
        std::cerr << "***WARNING*** BasicClient: " << drops << " datagram"
                  << (drops == 1 ? "" : "s") << " longer than " << MAX_MESG
                  << " bytes dropped in this run." << std::endl;
    }
}

void BasicClient::runOffline(SoccerAgent* agent)
{
    if (!agent->handleStartOffline()) {
        return;
    }

    while (isServerAlive() && S_exit_signal == 0) {
        agent->handleMessageOffline();
    }
}

bool BasicClient::connectTo(const char* host, int port, const long& interval_msec)
{
    // Offline there is no socket, and the alive flag is left as it was.
    if (M_client_mode == OFFLINE) {
        M_socket.reset();
        return true;
    }

    M_socket = std::make_shared<UDPSocket>(host, port);
    if (M_socket->fd() == -1) {
        // The socket has said why first.
        std::cerr << "BasicClinet::connectTo() Failed to create connection." << std::endl;
        setServerAlive(false);
        return false;
    }

    setServerAlive(true);
    // An invalid interval is refused here and the previous value, 10 ms by default, is kept.
    setIntervalMSec(interval_msec);
    return true;
}

void BasicClient::setIntervalMSec(const long& interval_msec)
{
    // Values below 10 are refused with a message and the stored interval is kept; for example, 5
    // leaves it unchanged.
    if (interval_msec < 1) {
        std::cerr << "***ERROR*** interval msec must be positive value. [" << interval_msec << "]"
                  << std::endl;
        return;
    }
    if (interval_msec < 10) {
        std::cerr << "***ERROR*** interval msec should be more than or equal 10. ["
                  << interval_msec << "]" << std::endl;
        return;
    }
    M_interval_msec = interval_msec;
}

// Returns the previous level. An out-of-range level changes nothing and returns the current level.
// Level 0 drops both zlib objects, so messages are sent and read uncompressed.
int BasicClient::setCompressionLevel(int level)
{
    if (level < 0 || 9 < level) {
        std::cerr << "***ERROR*** unsupported compression level " << level << std::endl;
        return M_compression_level;
    }

    const int old_level = M_compression_level;
    M_compression_level = level;

    if (level == 0) {
        M_compressor.reset();
        M_decompressor.reset();
    } else {
        M_compressor = std::make_shared<GZCompressor>(level);
        M_decompressor = std::make_shared<GZDecompressor>();
    }
    return old_level;
}

int BasicClient::sendMessage(const char* msg)
{
    if (M_client_mode == OFFLINE) {
        // Offline nothing is sent, and 1 is returned so callers see a success.
        return 1;
    }
    if (!M_socket || msg == nullptr) {
        return 0;
    }

    // The length includes the terminating NUL, so the server receives NUL-terminated text,
    // compressed or not.
    const size_t len = std::strlen(msg) + 1;
    if (M_compression_level > 0 && M_compressor) {
        M_compressor->compress(msg, static_cast<int>(len), M_compression_message);
        if (M_compression_message.empty()) {
            return 0;
        }
        return M_socket->send(M_compression_message.data(), M_compression_message.size());
    }

    return M_socket->send(msg, len);
}

int BasicClient::recvMessage()
{
    if (M_client_mode == OFFLINE) {
        return readOfflineMessage();
    }
    if (!M_socket) {
        return 0;
    }

    // Each rejected or undecodable datagram is read and dropped. After 64 drops the call returns
    // 0, as if nothing had come. On success the return value is the datagram's byte count, which
    // is the compressed size when compression is on.
    for (int drops = 0; drops < MAX_DROPS_PER_RECEIVE; ++drops) {
        const int n = M_socket->receive(M_message, MAX_MESG);
        if (n <= 0) {
            return n;
        }

        if (M_compression_level > 0 && M_decompressor) {
            const int status = M_decompressor->decompress(M_message, n, M_decompression_message);
            if (status == Z_MEM_ERROR) {
                std::cerr << "***WARNING*** BasicClient: dropped a message of " << n
                          << " bytes that does not inflate within "
                          << GZDecompressor::MAX_OUTPUT << " bytes." << std::endl;
                continue;
            }
            if (!GZDecompressor::isClean(status)) {
                std::cerr << "***WARNING*** BasicClient: dropped a message of " << n
                          << " bytes that did not decompress. zlib status " << status << std::endl;
                continue;
            }
            // The sender's NUL came through the compression: the text ends there.
            const std::string::size_type nul = M_decompression_message.find('\0');
            if (nul != std::string::npos) {
                M_decompression_message.resize(nul);
            }
        } else {
            M_message[n] = '\0';
            M_decompression_message.assign(M_message);
        }

        // The server answers init and reconnect from the port that serves this player, and
        // refuses them from the port they went to. Until that answer, nothing else is read:
        // a stray message from another local port could end or mislead the player.
        if (!M_socket->isDestPortFixed()) {
            if (starts_with(M_decompression_message, "(init ")
                || starts_with(M_decompression_message, "(reconnect ")) {
                M_socket->adoptSenderPort();
            } else if (!starts_with(M_decompression_message, "(error ")
                       || M_socket->lastSenderPort() != M_socket->destPort()) {
                M_socket->rejectLastDatagram();
                M_decompression_message.clear();
                continue;
            }
        }

        if (M_offline_out.is_open()) {
            // One received message per line; this is the format that readOfflineMessage() reads
            // back.
            M_offline_out << M_decompression_message << '\n';
        }
        return n;
    }
    return 0;
}

int BasicClient::readOfflineMessage()
{
    std::string line;
    // Empty lines are skipped. At end of file the alive flag is cleared, which ends runOffline().
    while (std::getline(M_offline_in, line)) {
        if (!line.empty()) {
            M_decompression_message = line;
            return static_cast<int>(M_decompression_message.length());
        }
    }
    setServerAlive(false);
    return 0;
}

bool BasicClient::openOfflineLog(const std::string& path)
{
    // Online the file is opened for writing and truncated. The message already received, for
    // example the reply to init, is written first so the log starts from it.
    if (M_client_mode == ONLINE) {
        if (M_offline_out.is_open()) {
            M_offline_out.close();
        }
        M_offline_out.clear();
        M_offline_out.open(path, std::ios_base::out | std::ios_base::trunc);
        if (!M_offline_out.is_open()) {
            return false;
        }
        if (!M_decompression_message.empty()) {
            M_offline_out << M_decompression_message << '\n' << std::flush;
        }
        return true;
    }

    if (M_offline_in.is_open()) {
        M_offline_in.close();
    }
    // clear() resets the fail bits left by a stream that was used before, so open() can succeed.
    M_offline_in.clear();
    M_offline_in.open(path);
    return M_offline_in.is_open();
}

void BasicClient::printOfflineThink()
{
    if (M_offline_out.is_open()) {
        // Writes a (think) marker line into the log of received messages, but only while that log
        // is open.
        M_offline_out << "(think)\n" << std::flush;
    }
}

}  // namespace vorn
