#ifndef VORN_NET_BASIC_SOCKET_H
#define VORN_NET_BASIC_SOCKET_H

// BasicSocket: an IPv4 socket descriptor with one peer address, the datagram and stream
// primitives and their error lines on the standard error stream. Nothing is thrown.

#include <cstddef>
#include <memory>

namespace vorn {

struct AddrImpl;

class BasicSocket {
public:
    enum SocketType {
        DATAGRAM_TYPE = 0,
        STREAM_TYPE = 1,
    };

private:
    int M_fd;
    std::unique_ptr<AddrImpl> M_dest;

public:
    BasicSocket(const BasicSocket&) = delete;
    BasicSocket& operator=(const BasicSocket&) = delete;

    /// Closes the descriptor if it is open.
    virtual ~BasicSocket();

    /// The descriptor, -1 while closed.
    int fd() const { return M_fd; }

    /// True while the descriptor is not -1.
    bool isOpen() const { return M_fd != -1; }

    /// Closes the descriptor and clears the peer address; 0 for a socket already closed,
    /// else the system result.
    int close();

    /// Sends len bytes to the peer; the bytes sent, or -1.
    virtual int send(const char* data, size_t len) = 0;

    /// Reads at most len bytes from the peer; the bytes read, 0 when nothing waits, -1 on error.
    virtual int receive(char* buf, size_t len) = 0;

    /// The peer's port in host order; 0 before an address is set.
    int destPort() const;

    /// True once the peer's port has been taken from one of its datagrams; from then on only
    /// datagrams from that port are accepted.
    bool isDestPortFixed() const;

    /// The number of datagrams dropped so far for being longer than the receive buffer (only
    /// the first is reported as it comes).
    long longDatagramDrops() const;

    /// The port (host order) of the last accepted datagram's sender; 0 before one came.
    int lastSenderPort() const;

    /// Drops the last accepted datagram as a stranger's: prints the stranger line unless one
    /// was printed already, and its port can no longer be adopted.
    void rejectLastDatagram();

    /// Makes the port of the last accepted datagram the peer's port and fixes it; false when
    /// nothing was accepted yet or that datagram came from port 0.
    bool adoptSenderPort();

protected:
    BasicSocket();

    /// Creates an IPv4 socket of the type with close-on-exec; false (with a message) on failure.
    bool open(SocketType type);

    /// Binds to the wildcard address at port (0: any free port); false on a closed socket or
    /// on failure, which also closes the socket.
    bool bind(int port);

    /// Resolves host (IPv4 only) and makes host:port the peer; false when it does not resolve,
    /// which also closes the socket.
    bool setAddr(const char* host, int port);

    /// Adds the non-blocking flag; -1 when the flags cannot be read, else the system result.
    int setNonBlocking();

    /// Connects a stream socket to the peer; the system result.
    int connectToPresetAddr();

    /// Writes to a connected stream; the bytes written or -1.
    int writeToStream(const char* data, size_t len);

    /// Reads from a connected stream; the bytes read, 0 when nothing waits, or -1.
    int readFromStream(char* buf, size_t len);

    /// Sends one datagram of len bytes to the peer; len, or -1 when not all of it went out.
    int sendDatagramPacket(const char* data, size_t len);

    /// Reads the next acceptable datagram of at most len bytes: the bytes read, 0 when nothing
    /// acceptable waits, -1 on error. Datagrams from another address than the peer's (or from
    /// another port once the port is fixed) and datagrams longer than len are dropped, each
    /// kind reported once. With
    /// overwrite_dest_port the port of an accepted datagram (unless 0) becomes the peer's
    /// port and is fixed.
    int receiveDatagramPacket(char* buf, size_t len, bool overwrite_dest_port);
};

}  // namespace vorn

#endif
