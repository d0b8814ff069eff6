#ifndef VORN_TESTS_SUPPORT_FAKE_SERVER_H
#define VORN_TESTS_SUPPORT_FAKE_SERVER_H

// A small stand-in for the soccer server on loopback, driven step by step from a test: it
// takes the init on one port and answers from a second one (as the real server does), sends
// the parameter messages and the sensations of a recorded game, and records every datagram
// the player sends with its arrival time. Every wait is bounded.

#include "support/loopback_peer.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace vorn_test {

class FakeServer {
public:
    struct Datagram {
        std::string text;  //!< up to the first NUL (inflated when compression is on)
        std::size_t size = 0;  //!< bytes of the datagram as it came
        int to_port = 0;   //!< the server port it reached
        std::chrono::steady_clock::time_point arrival;
    };

    /// Binds the init port and the player port; loads the recorded messages
    /// (tests/data/server-capture-v14.txt).
    FakeServer();

    bool ok() const;

    /// The port the player sends its init to.
    int port() const { return M_init_peer.port(); }
    /// The port that answers the init and takes every later command.
    int playerPort() const { return M_player_peer.port(); }
    /// The player's own port, known once its first datagram arrived (0 before).
    int agentPort() const { return M_agent_port; }

    /// Waits for the player's first datagram on the init port and records it; its text, or
    /// an empty string when none came within timeout_msec.
    std::string waitInit(int timeout_msec = 2000);

    /// Sends text (with its NUL, as the server does) from the player port to the player;
    /// deflated when compression is on.
    bool send(const std::string& text) const;

    /// Compression level of the player port from now on (0 off): what it sends is deflated,
    /// and what it receives is inflated (a datagram that does not inflate is recorded with
    /// the text "<not deflated>").
    void setCompression(int level);
    /// Sends text (with its NUL) from the init port, as the server refuses an init.
    bool sendFromInitPort(const std::string& text) const;
    /// Sends text from a third socket, an address the player never talked to.
    bool sendFromStranger(const std::string& text) const;

    /// The usual reply: "(init l <unum> before_kick_off)".
    bool replyInit(int unum = 1, char side = 'l', const std::string& mode = "before_kick_off")
    {
        return send(std::string("(init ") + side + " " + std::to_string(unum) + " " + mode + ")");
    }

    /// Sends the recorded server_param (its synch_mode set as asked), player_param and the
    /// player types, in that order.
    bool sendParameters(bool synch_mode = false) const;

    /// The recorded sense_body and see with their cycle replaced.
    std::string senseBody(long cycle) const;
    std::string see(long cycle) const;
    bool sendSenseBody(long cycle) const { return send(senseBody(cycle)); }
    bool sendSee(long cycle) const { return send(see(cycle)); }
    bool sendThink() const { return send("(think)"); }
    /// The referee's word at a cycle: "(hear <cycle> referee <word>)".
    bool sendReferee(long cycle, const std::string& word) const
    {
        return send("(hear " + std::to_string(cycle) + " referee " + word + ")");
    }

    /// Records what the player sends until nothing came for quiet_msec (at most
    /// max_msec in all); returns the number of datagrams recorded by this call.
    int collect(int quiet_msec = 30, int max_msec = 2000);
    /// Records until a datagram with exactly this text arrived (true) or timeout_msec passed.
    bool waitFor(const std::string& text, int timeout_msec = 2000);

    /// Everything recorded, in arrival order.
    const std::vector<Datagram>& received() const { return M_received; }
    /// The texts of everything recorded, in arrival order.
    std::vector<std::string> texts() const;
    /// How many recorded datagrams have exactly this text.
    int count(const std::string& text) const;

private:
    bool receiveOne(int timeout_msec);

    LoopbackPeer M_init_peer;
    LoopbackPeer M_player_peer;
    LoopbackPeer M_stranger;
    int M_agent_port;
    std::vector<Datagram> M_received;
    int M_compression;

    std::string M_server_param;
    std::string M_player_param;
    std::vector<std::string> M_player_types;
    std::string M_sense_body;
    std::string M_see;
};

}  // namespace vorn_test

#endif
