/*
 * Wraps one IPv4 socket descriptor together with the peer state in AddrImpl. A subclass supplies
 * send and receive, calls open(), then bind() and/or setAddr(), and uses either the stream or the
 * datagram primitives. Receiving filters datagrams: once setAddr() has set the peer, only its
 * address is accepted, and only its port once that port is fixed by overwrite_dest_port or
 * adoptSenderPort(). Strangers and datagrams that are too long are dropped, and each kind is
 * reported only once. close() clears the peer state, but the once-only stranger flag and the drop
 * count last for the object's whole life.
 */
#include <vorn/net/basic_socket.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace vorn {

namespace {

// Datagrams dropped in one receive call before it gives up for now; the rest stays queued.
constexpr int MAX_DROPS_PER_RECEIVE = 64;

void clear_addr(sockaddr_in& addr)
{
    std::memset(&addr, 0, sizeof(addr));
}

// Prints the sender's dotted address and its port in host order.
void report_stranger(const sockaddr_in& from)
{
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
    std::cerr << "***WARNING*** BasicSocket: ignored a datagram from [" << text << ":"
              << ntohs(from.sin_port)
              << "], which is not the server. Later ones are ignored silently." << std::endl;
}

}  // namespace

// addr_ and last_sender_ hold ports and addresses in network order. socket_type_ stays -1 until
// open() runs and then gives setAddr its lookup hint.
struct AddrImpl {
    sockaddr_in addr_;
    int socket_type_ = -1;
    // The peer's address came from setAddr; only its datagrams are accepted.
    bool dest_set_ = false;
    // The peer's port came from one of its datagrams; only that port is accepted.
    bool port_fixed_ = false;
    sockaddr_in last_sender_;
    bool has_last_sender_ = false;
    bool foreign_reported_ = false;
    long long_drops_ = 0;

    AddrImpl()
    {
        clear_addr(addr_);
        clear_addr(last_sender_);
    }
};

// -1 marks the socket as closed for every method that checks it.
BasicSocket::BasicSocket()
    : M_fd(-1),
      M_dest(new AddrImpl)
{
}

BasicSocket::~BasicSocket()
{
    close();
}

// Clearing the peer means a reopened socket needs setAddr again before its datagrams are filtered
// or sent.
int BasicSocket::close()
{
    if (M_fd == -1) {
        return 0;
    }
    const int ret = ::close(M_fd);
    M_fd = -1;
    clear_addr(M_dest->addr_);
    M_dest->dest_set_ = false;
    M_dest->port_fixed_ = false;
    M_dest->has_last_sender_ = false;
    return ret;
}

int BasicSocket::destPort() const
{
    return ntohs(M_dest->addr_.sin_port);
}

bool BasicSocket::isDestPortFixed() const
{
    return M_dest->port_fixed_;
}

long BasicSocket::longDatagramDrops() const
{
    return M_dest->long_drops_;
}

int BasicSocket::lastSenderPort() const
{
    return M_dest->has_last_sender_ ? ntohs(M_dest->last_sender_.sin_port) : 0;
}

// Clearing has_last_sender_ makes a later adoptSenderPort() fail for this datagram.
void BasicSocket::rejectLastDatagram()
{
    if (!M_dest->has_last_sender_) {
        return;
    }
    if (!M_dest->foreign_reported_) {
        report_stranger(M_dest->last_sender_);
        M_dest->foreign_reported_ = true;
    }
    M_dest->has_last_sender_ = false;
}

// The port is copied in network order. Since dest_set_ is not touched, port filtering applies only
// if setAddr already set the peer.
bool BasicSocket::adoptSenderPort()
{
    if (!M_dest->has_last_sender_ || M_dest->last_sender_.sin_port == 0) {
        return false;
    }
    M_dest->addr_.sin_port = M_dest->last_sender_.sin_port;
    M_dest->port_fixed_ = true;
    return true;
}

bool BasicSocket::open(SocketType type)
{
    // The type is recorded before socket() is called, so setAddr's hint reflects the requested
    // type even when the call fails.
    M_dest->socket_type_ = (type == STREAM_TYPE ? SOCK_STREAM : SOCK_DGRAM);

    M_fd = ::socket(AF_INET, M_dest->socket_type_, 0);
    if (M_fd == -1) {
        // errno is saved because the message written before it could change it, and perror has to
        // report the socket failure.
        const int err = errno;
        std::cerr << "***ERROR*** BasicSocket::open() failed to open a socket." << std::endl;
        errno = err;
        std::perror("socket");
        std::cerr << err << std::endl;
        return false;
    }
    ::fcntl(M_fd, F_SETFD, FD_CLOEXEC);
    return true;
}

bool BasicSocket::bind(int port)
{
    if (M_fd == -1) {
        return false;
    }
    sockaddr_in my_addr;
    clear_addr(my_addr);
    my_addr.sin_family = AF_INET;
    my_addr.sin_addr.s_addr = htonl(INADDR_ANY);
    // The port is cut to 16 bits, so 70000 binds port 4464.
    my_addr.sin_port = htons(static_cast<uint16_t>(port));

    if (::bind(M_fd, reinterpret_cast<sockaddr*>(&my_addr), sizeof(my_addr)) < 0) {
        std::cerr << "***ERROR*** BasicSocket::bind() failed to bind." << std::endl;
        close();
        return false;
    }
    return true;
}

bool BasicSocket::setAddr(const char* host, int port)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    // Before open() the hint is 0, which accepts any socket type.
    hints.ai_socktype = (M_dest->socket_type_ == -1 ? 0 : M_dest->socket_type_);
    hints.ai_protocol = 0;

    addrinfo* res = nullptr;
    // A null host is looked up as an empty name.
    const int err = ::getaddrinfo(host ? host : "", nullptr, &hints, &res);
    if (err != 0 || res == nullptr) {
        std::cerr << "***ERROR*** BasicSocket::setAddr() failed to find host [" << (host ? host : "")
                  << "]" << std::endl;
        std::cerr << "BasicSocket. error " << err << ::gai_strerror(err) << std::endl;
        if (res) {
            ::freeaddrinfo(res);
        }
        close();
        return false;
    }

    clear_addr(M_dest->addr_);
    M_dest->addr_.sin_family = AF_INET;
    // Only the first address returned is used.
    M_dest->addr_.sin_addr = reinterpret_cast<const sockaddr_in*>(res->ai_addr)->sin_addr;
    M_dest->addr_.sin_port = htons(static_cast<uint16_t>(port));
    M_dest->dest_set_ = true;
    // A new peer address drops any port adopted from earlier datagrams.
    M_dest->port_fixed_ = false;
    ::freeaddrinfo(res);
    return true;
}

int BasicSocket::setNonBlocking()
{
    // The current flags are read first so that adding O_NONBLOCK keeps the others.
    const int flags = ::fcntl(M_fd, F_GETFL, 0);
    if (flags == -1) {
        return -1;
    }
    return ::fcntl(M_fd, F_SETFL, flags | O_NONBLOCK);
}

int BasicSocket::connectToPresetAddr()
{
    const int ret = ::connect(M_fd, reinterpret_cast<const sockaddr*>(&M_dest->addr_),
                              sizeof(M_dest->addr_));
    if (ret == -1) {
        std::perror("connect");
    }
    return ret;
}

int BasicSocket::writeToStream(const char* data, size_t len)
{
    const ssize_t n = ::send(M_fd, data, len, 0);
    if (n == -1) {
        std::perror("send");
        return -1;
    }
    return static_cast<int>(n);
}

int BasicSocket::readFromStream(char* buf, size_t len)
{
    const ssize_t n = ::recv(M_fd, buf, len, 0);
    if (n == -1) {
        // On a non-blocking socket, "would block" comes back as 0, the same value the header gives
        // for nothing waiting.
        if (errno == EWOULDBLOCK || errno == EAGAIN) {
            return 0;
        }
        std::perror("recv");
        return -1;
    }
    return static_cast<int>(n);
}

int BasicSocket::sendDatagramPacket(const char* data, size_t len)
{
    const ssize_t n = ::sendto(M_fd, data, len, 0,
                               reinterpret_cast<const sockaddr*>(&M_dest->addr_),
                               sizeof(M_dest->addr_));
    // A datagram sent only in part counts as a failure too, and errno is printed only when sendto
    // itself failed.
    if (n != static_cast<ssize_t>(len)) {
        // perror's form, then where the datagram was going.
        const int err = errno;
        char text[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &M_dest->addr_.sin_addr, text, sizeof(text));
        std::cerr << "sendto: " << (n < 0 ? std::strerror(err) : "datagram cut short") << " ["
                  << text << ':' << ntohs(M_dest->addr_.sin_port) << "]" << std::endl;
        return -1;
    }
    return static_cast<int>(len);
}

int BasicSocket::receiveDatagramPacket(char* buf, size_t len, bool overwrite_dest_port)
{
    // At most 64 datagrams are dropped per call; after that the call returns 0 and leaves the rest
    // queued for the next call.
    for (int drops = 0; drops < MAX_DROPS_PER_RECEIVE; ++drops) {
        sockaddr_in from;
        clear_addr(from);
        socklen_t from_size = sizeof(from);
        // MSG_TRUNC makes the result the datagram's real length, so a cut one can be seen.
        const ssize_t n = ::recvfrom(M_fd, buf, len, MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &from_size);
        if (n == -1) {
            if (errno == EWOULDBLOCK || errno == EAGAIN) {
                return 0;
            }
            std::perror("recvfrom");
            return -1;
        }

        const AddrImpl& dest = *M_dest;
        // Before setAddr, every sender is accepted. After it, the address must match, and once the
        // port is fixed the port must match too: with peer port 6000 fixed, a datagram from port
        // 6001 at the same address is dropped.
        const bool foreign = dest.dest_set_
            && (from.sin_addr.s_addr != dest.addr_.sin_addr.s_addr
                || (dest.port_fixed_ && from.sin_port != dest.addr_.sin_port));
        if (foreign) {
            if (!M_dest->foreign_reported_) {
                report_stranger(from);
                M_dest->foreign_reported_ = true;
            }
            continue;
        }

        // Because of MSG_TRUNC, n can exceed len. A 5000-byte datagram read into 4096 bytes gives
        // 5000 and is dropped, although buf already holds its first 4096 bytes.
        if (static_cast<size_t>(n) > len) {
            if (++M_dest->long_drops_ == 1) {
                std::cerr << "***WARNING*** BasicSocket: dropped a datagram of " << n
                          << " bytes, longer than the " << len
                          << " bytes that fit. Later ones are only counted." << std::endl;
            }
            continue;
        }

        // Only an accepted datagram becomes the last sender, so rejectLastDatagram and
        // adoptSenderPort act on it.
        M_dest->last_sender_ = from;
        M_dest->has_last_sender_ = true;
        // Port 0 is never adopted, so a zero port can never become the peer's port.
        if (overwrite_dest_port && from.sin_port != 0) {
            M_dest->addr_.sin_port = from.sin_port;
            M_dest->port_fixed_ = true;
        }
        return static_cast<int>(n);
    }
    return 0;
}

}  // namespace vorn
