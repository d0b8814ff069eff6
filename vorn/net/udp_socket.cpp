/*
 * Sets up datagram sockets by chaining open, bind, an optional peer address and the non-blocking
 * flag, closing at the first failed step; send and receive hand off to the base's datagram calls.
 */
#include <vorn/net/udp_socket.h>

namespace vorn {

UDPSocket::UDPSocket(const char* host, int port)
{
    if (open(DATAGRAM_TYPE) && bind(0) && setAddr(host, port) && setNonBlocking() != -1) {
        return;
    }
    close();
}

UDPSocket::UDPSocket(int port)
{
    if (open(DATAGRAM_TYPE) && bind(port) && setNonBlocking() != -1) {
        return;
    }
    close();
}

int UDPSocket::send(const char* data, size_t len)
{
    return sendDatagramPacket(data, len);
}

int UDPSocket::receive(char* buf, size_t len)
{
    return receiveDatagramPacket(buf, len, false);
}

}  // namespace vorn
