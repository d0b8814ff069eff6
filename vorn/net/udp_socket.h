#ifndef VORN_NET_UDP_SOCKET_H
#define VORN_NET_UDP_SOCKET_H

// UDPSocket: the non-blocking datagram socket to the soccer server (and to the debug server).

#include <vorn/net/basic_socket.h>

namespace vorn {

class UDPSocket : public BasicSocket {
public:
    /// A socket bound to a free local port that sends to host:port; fd() is -1 when a step
    /// (socket, bind, resolving host, non-blocking flag) failed.
    UDPSocket(const char* host, int port);

    /// A socket bound to the local port, without a peer; fd() is -1 on failure.
    explicit UDPSocket(int port);

    /// Sends one datagram of len bytes to the peer; len, or -1.
    int send(const char* data, size_t len) override;

    /// Reads one datagram from the peer's address (and, once fixed, its port) of at most len
    /// bytes; the bytes read, 0 when nothing acceptable waits, -1 on error. The peer's port
    /// changes only through adoptSenderPort().
    int receive(char* buf, size_t len) override;
};

}  // namespace vorn

#endif
