/*
 * Checks vorn::UDPSocket against LoopbackPeer helpers bound to loopback addresses: exchanging
 * datagrams, adopting a sender's port as the new destination, ignoring datagrams from other
 * addresses, dropping and counting datagrams longer than the caller's buffer, and the state left
 * by a failed lookup, an oversized send and close(). Most tests capture standard error and compare
 * its text or count its lines, so the number of reports matters as much as the return values.
 * Sockets are built with a host and peer port, or in the last test with a single port argument of
 * 0 and no peer.
 */
#include <vorn/net/udp_socket.h>

#include "support/loopback_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using vorn_test::LoopbackPeer;
using vorn_test::local_port;
using vorn_test::wait_readable;

namespace {

// Waits until the descriptor is readable, then makes one receive into a zeroed 64-byte buffer. The
// count goes out through n so callers can check it, and the text is built from exactly n bytes, so
// embedded zero bytes survive and a zero or negative count gives an empty string.
std::string receive_text(vorn::UDPSocket& sock, int* n)
{
    char buf[64] = {};
    wait_readable(sock.fd());
    *n = sock.receive(buf, sizeof(buf));
    return *n > 0 ? std::string(buf, static_cast<size_t>(*n)) : std::string();
}

}  // namespace

TEST(UDPSocket, ExchangesDatagramsWithThePeer)
{
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    vorn::UDPSocket sock("127.0.0.1", server.port());
    ASSERT_NE(sock.fd(), -1);
    EXPECT_TRUE(sock.isOpen());
    EXPECT_EQ(sock.destPort(), server.port());

    // The length-taking constructor keeps the embedded '\0' and the trailing 'x'. The expected 9
    // therefore shows that send passes the whole buffer, not just the bytes up to the first zero.
    const std::string hello("(hello)\0x", 9);
    EXPECT_EQ(sock.send(hello.data(), hello.size()), 9);
    LoopbackPeer::Datagram got;
    ASSERT_TRUE(server.receive(&got));
    EXPECT_EQ(got.bytes, hello);

    // The peer answers the source port it saw on the datagram, which is the socket's own local
    // port.
    ASSERT_TRUE(server.sendTo(got.port, "reply"));
    int n = 0;
    EXPECT_EQ(receive_text(sock, &n), "reply");
    EXPECT_EQ(n, 5);
}

TEST(UDPSocket, EmptyReceiveReturnsZeroSilently)
{
    LoopbackPeer server;
    vorn::UDPSocket sock("127.0.0.1", server.port());
    ASSERT_NE(sock.fd(), -1);
    char buf[16];
    testing::internal::CaptureStderr();
    // Nothing was sent, so receive has to return 0 rather than wait, and it must write nothing to
    // stderr. An empty queue is not treated as an error.
    EXPECT_EQ(sock.receive(buf, sizeof(buf)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(UDPSocket, AdoptedPortTakesTheCommandsAndLocksOutOtherPorts)
{
    LoopbackPeer well_known;
    LoopbackPeer player_port;
    vorn::UDPSocket sock("127.0.0.1", well_known.port());
    ASSERT_NE(sock.fd(), -1);
    EXPECT_FALSE(sock.adoptSenderPort());  // nothing received yet
    EXPECT_FALSE(sock.isDestPortFixed());
    EXPECT_EQ(sock.destPort(), well_known.port());

    // The second peer only needs the socket's local port. It replies from its own port, which
    // differs from the well-known one the socket was created with.
    const int my_port = local_port(sock.fd());
    ASSERT_TRUE(player_port.sendTo(my_port, "init-reply"));
    int n = 0;
    EXPECT_EQ(receive_text(sock, &n), "init-reply");
    // Receiving alone never moves the destination.
    EXPECT_EQ(sock.destPort(), well_known.port());

    // Adopting takes the source port of the datagram just received from player_port and fixes it
    // as the destination. After that, send reaches only that peer, and well_known sees nothing.
    ASSERT_TRUE(sock.adoptSenderPort());
    EXPECT_TRUE(sock.isDestPortFixed());
    EXPECT_EQ(sock.destPort(), player_port.port());
    ASSERT_EQ(sock.send("cmd", 3), 3);
    LoopbackPeer::Datagram got;
    ASSERT_TRUE(player_port.receive(&got));
    EXPECT_EQ(got.bytes, "cmd");
    EXPECT_TRUE(well_known.quiet());

    // The old port is now a stranger; the adopted one still gets through.
    ASSERT_TRUE(well_known.sendTo(my_port, "stale"));
    ASSERT_TRUE(player_port.sendTo(my_port, "fresh"));
    // The stale and fresh datagrams are both queued before this receive. One call has to skip the
    // stale one from the former port with a warning and return the fresh one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(receive_text(sock, &n), "fresh");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("***WARNING***"), std::string::npos) << err;
}

TEST(UDPSocket, DatagramsFromAnotherAddressAreIgnoredAndReportedOnce)
{
    LoopbackPeer server;
    LoopbackPeer stranger("127.0.0.2");
    if (!stranger.ok()) {
        GTEST_SKIP() << "127.0.0.2 is not usable here";
    }
    vorn::UDPSocket sock("127.0.0.1", server.port());
    ASSERT_NE(sock.fd(), -1);
    const int my_port = local_port(sock.fd());

    testing::internal::CaptureStderr();
    ASSERT_TRUE(stranger.sendTo(my_port, "(see 1 forged)"));
    ASSERT_TRUE(stranger.sendTo(my_port, "(see 2 forged)"));
    // Two forged datagrams come before the real one, so a single receive call must pass over both
    // before it returns the server's text.
    ASSERT_TRUE(server.sendTo(my_port, "real"));
    int n = 0;
    EXPECT_EQ(receive_text(sock, &n), "real");
    ASSERT_TRUE(stranger.sendTo(my_port, "(see 3 forged)"));
    wait_readable(sock.fd(), 200);
    char buf[64];
    // With only the third forged datagram queued, receive returns 0: the datagram is discarded,
    // not delivered.
    EXPECT_EQ(sock.receive(buf, sizeof(buf)), 0);
    const std::string err = testing::internal::GetCapturedStderr();

    // One line for all three, naming the stranger.
    EXPECT_NE(err.find("127.0.0.2"), std::string::npos) << err;
    // Three forged datagrams produce exactly one stderr line, so further datagrams from the same
    // stranger are not reported again.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // A stranger can never become the peer.
    EXPECT_EQ(sock.destPort(), server.port());
}

TEST(UDPSocket, DatagramLongerThanTheBufferIsDropped)
{
    LoopbackPeer server;
    vorn::UDPSocket sock("127.0.0.1", server.port());
    ASSERT_NE(sock.fd(), -1);
    const int my_port = local_port(sock.fd());

    // The 9-byte datagram cannot fit in these 8 bytes. The 8-byte one fits exactly, with no room
    // for a terminator.
    char buf[8];
    testing::internal::CaptureStderr();
    ASSERT_TRUE(server.sendTo(my_port, "123456789"));  // one byte too many
    ASSERT_TRUE(server.sendTo(my_port, "abcdefgh"));   // exactly fits
    wait_readable(sock.fd());
    // A single receive call drops the oversized datagram and goes on to return the next one. The
    // caller never sees truncated bytes from the long datagram.
    const int n = sock.receive(buf, sizeof(buf));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(n, 8);
    EXPECT_EQ(std::string(buf, 8), "abcdefgh");
    EXPECT_NE(err.find("9 bytes"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(UDPSocket, FloodOfLongDatagramsIsReportedOnceAndCounted)
{
    LoopbackPeer server;
    vorn::UDPSocket sock("127.0.0.1", server.port());
    ASSERT_NE(sock.fd(), -1);
    const int my_port = local_port(sock.fd());
    EXPECT_EQ(sock.longDatagramDrops(), 0);

    char buf[8];
    testing::internal::CaptureStderr();
    // Each round drops two datagrams (9+round bytes and 100 bytes) before the fitting one. Three
    // rounds times two drops gives the count of 6, yet stderr gets one line, and that line names
    // only the first size, 9 bytes.
    for (int round = 0; round < 3; ++round) {
        // Each receive call meets over-long datagrams first.
        ASSERT_TRUE(server.sendTo(my_port, std::string(9 + round, 'x')));
        ASSERT_TRUE(server.sendTo(my_port, std::string(100, 'y')));
        ASSERT_TRUE(server.sendTo(my_port, "fits"));
        wait_readable(sock.fd());
        ASSERT_EQ(sock.receive(buf, sizeof(buf)), 4);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("9 bytes"), std::string::npos) << err;
    EXPECT_EQ(sock.longDatagramDrops(), 6);
}

TEST(UDPSocket, UnresolvableHostLeavesAClosedSocket)
{
    // A label longer than 63 characters fails inside the resolver without a network query.
    const std::string host = std::string(70, 'a') + ".invalid";
    testing::internal::CaptureStderr();
    vorn::UDPSocket sock(host.c_str(), 6000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sock.fd(), -1);
    EXPECT_FALSE(sock.isOpen());
    // The host, then the resolver's code and reason.
    const std::string head = "***ERROR*** BasicSocket::setAddr() failed to find host [" + host
                             + "]\nBasicSocket. error ";
    // rfind(head, 0) == 0 holds only when err starts with head.
    EXPECT_EQ(err.rfind(head, 0), 0u) << err;
    // There are two newlines: one ends the host line and one ends the line with the resolver's
    // code and reason. The size check requires text after "error ".
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_GT(err.size(), head.size() + 2) << err;
    // close on a socket that never opened still returns 0.
    EXPECT_EQ(sock.close(), 0);
}

TEST(UDPSocket, SendThatCannotGoOutWholeReturnsMinusOne)
{
    LoopbackPeer server;
    vorn::UDPSocket sock("127.0.0.1", server.port());
    ASSERT_NE(sock.fd(), -1);
    // Larger than any UDP datagram can be.
    const std::vector<char> big(70000, 'x');
    testing::internal::CaptureStderr();
    // 70000 bytes exceeds the 65535 that a UDP length field can hold, so sendto fails with
    // EMSGSIZE. send returns -1 rather than a partial count and reports the error text with the
    // destination host and port.
    EXPECT_EQ(sock.send(big.data(), big.size()), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string("sendto: ") + std::strerror(EMSGSIZE) + " [127.0.0.1:"
                       + std::to_string(server.port()) + "]\n");
    EXPECT_TRUE(server.quiet());
}

TEST(UDPSocket, CloseResetsThePeerAndIsIdempotent)
{
    LoopbackPeer server;
    vorn::UDPSocket sock("127.0.0.1", server.port());
    ASSERT_NE(sock.fd(), -1);
    // close resets the peer as well as the descriptor: fd becomes -1 and destPort becomes 0. A
    // second close also returns 0.
    EXPECT_EQ(sock.close(), 0);
    EXPECT_EQ(sock.fd(), -1);
    EXPECT_EQ(sock.destPort(), 0);
    EXPECT_EQ(sock.close(), 0);
}

TEST(UDPSocket, BoundSocketWithoutPeerAcceptsAnySender)
{
    // Built from a port of 0 with no host, the socket has no peer, so the address filter of the
    // earlier tests does not apply and a datagram from any sender is returned.
    vorn::UDPSocket listener(0);
    ASSERT_NE(listener.fd(), -1);
    LoopbackPeer sender;
    ASSERT_TRUE(sender.sendTo(local_port(listener.fd()), "hi"));
    int n = 0;
    EXPECT_EQ(receive_text(listener, &n), "hi");
}
