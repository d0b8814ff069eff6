#ifndef VORN_TESTS_SUPPORT_LOOPBACK_PEER_H
#define VORN_TESTS_SUPPORT_LOOPBACK_PEER_H

// A plain UDP endpoint on a loopback address for the tests: a fake server or a stray sender.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorn_test {

class LoopbackPeer {
public:
    struct Datagram {
        std::string bytes;
        int port = 0;
    };

    explicit LoopbackPeer(const char* ip = "127.0.0.1")
    {
        M_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr = make_addr(ip, 0);
        if (M_fd >= 0 && ::bind(M_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
            socklen_t size = sizeof(addr);
            ::getsockname(M_fd, reinterpret_cast<sockaddr*>(&addr), &size);
            M_port = ntohs(addr.sin_port);
        }
    }

    ~LoopbackPeer()
    {
        if (M_fd >= 0) {
            ::close(M_fd);
        }
    }

    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    bool ok() const { return M_fd >= 0 && M_port != 0; }
    int port() const { return M_port; }

    // Sends the bytes to 127.0.0.1:port; true when all went out.
    bool sendTo(int port, const std::string& bytes) const
    {
        sockaddr_in to = make_addr("127.0.0.1", port);
        const ssize_t n = ::sendto(M_fd, bytes.data(), bytes.size(), 0,
                                   reinterpret_cast<sockaddr*>(&to), sizeof(to));
        return n == static_cast<ssize_t>(bytes.size());
    }

    // Waits at most timeout_msec for one datagram; false when none came.
    bool receive(Datagram* out, int timeout_msec = 1000) const
    {
        pollfd p{M_fd, POLLIN, 0};
        if (::poll(&p, 1, timeout_msec) != 1) {
            return false;
        }
        std::vector<char> buf(70000);
        sockaddr_in from;
        socklen_t size = sizeof(from);
        const ssize_t n = ::recvfrom(M_fd, buf.data(), buf.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) {
            return false;
        }
        out->bytes.assign(buf.data(), static_cast<size_t>(n));
        out->port = ntohs(from.sin_port);
        return true;
    }

    // True when nothing arrives within timeout_msec.
    bool quiet(int timeout_msec = 50) const
    {
        pollfd p{M_fd, POLLIN, 0};
        return ::poll(&p, 1, timeout_msec) == 0;
    }

private:
    static sockaddr_in make_addr(const char* ip, int port)
    {
        sockaddr_in addr;
        std::memset(&addr, 0, sizeof(addr));
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, ip, &addr.sin_addr);
        return addr;
    }

    int M_fd = -1;
    int M_port = 0;
};

// The local port of a socket descriptor, 0 on failure.
inline int local_port(int fd)
{
    sockaddr_in addr;
    socklen_t size = sizeof(addr);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        return 0;
    }
    return ntohs(addr.sin_port);
}

// Waits until fd has a datagram queued (at most timeout_msec); the sockets under test never
// block, so a test waits here before it reads.
inline bool wait_readable(int fd, int timeout_msec = 1000)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeout_msec) == 1;
}

}  // namespace vorn_test

#endif
