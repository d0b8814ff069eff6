/*
 * Plays the server side of a player's UDP conversation on loopback. The constructor loads the
 * recorded parameter and sensation lines from the capture fixture. waitInit or receiveOne learns
 * the player's port from its first datagram, and every send needs that port first. Each received
 * datagram is appended to M_received, which collect, waitFor, texts and count read. setCompression
 * switches deflating on for later sends and inflating for what reaches the player port.
 */
#include "support/fake_server.h"

#include "support/fixture_lines.h"

#include <vorn/gz/gz_compressor.h>
#include <vorn/gz/gz_decompressor.h>

#include <cstring>

namespace vorn_test {

namespace {

// The text after the head's cycle number: "(sense_body 0 (view..." -> " (view...".
std::string after_cycle(const std::string& line)
{
    // Skips the first two space-separated words: "(see 12 (b 1 2))" gives " (b 1 2)". A line with
    // fewer than two spaces gives an empty string, which makes ok() false.
    const std::size_t first = line.find(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t second = line.find(' ', first + 1);
    return second == std::string::npos ? std::string() : line.substr(second);
}

std::string first_line(const std::vector<std::string>& lines)
{
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace

FakeServer::FakeServer()
    : M_agent_port(0),
      M_compression(0)
{
    const std::string file = "server-capture-v14.txt";
    M_server_param = first_line(fixture_lines(file, "(server_param "));
    M_player_param = first_line(fixture_lines(file, "(player_param "));
    M_player_types = fixture_lines(file, "(player_type ");
    M_sense_body = after_cycle(first_line(fixture_lines(file, "(sense_body ")));
    M_see = after_cycle(first_line(fixture_lines(file, "(see ")));
}

bool FakeServer::ok() const
{
    return M_init_peer.ok() && M_player_peer.ok() && M_stranger.ok()
        && !M_server_param.empty() && !M_player_param.empty() && !M_player_types.empty()
        && !M_sense_body.empty() && !M_see.empty();
}

bool FakeServer::receiveOne(const int timeout_msec)
{
    LoopbackPeer::Datagram d;
    int to_port = 0;
    // The init port is polled without waiting before the player port, so a queued init is recorded
    // before later commands.
    if (M_init_peer.receive(&d, 0)) {
        to_port = M_init_peer.port();
    } else if (M_player_peer.receive(&d, timeout_msec)) {
        to_port = M_player_peer.port();
    } else {
        return false;
    }
    Datagram rec;
    rec.size = d.bytes.size();
    // Only datagrams to the player port are inflated; those to the init port stay plain.
    if (M_compression > 0 && to_port == M_player_peer.port()) {
        vorn::GZDecompressor inflater;
        std::string text;
        const int status =
            inflater.decompress(d.bytes.data(), static_cast<int>(d.bytes.size()), text);
        // The c_str() copy cuts the inflated text at its first NUL, the same way the plain branch
        // does with strlen.
        rec.text = vorn::GZDecompressor::isClean(status) ? std::string(text.c_str())
                                                         : std::string("<not deflated>");
    } else {
        rec.text.assign(d.bytes.c_str(), std::strlen(d.bytes.c_str()));
    }
    rec.to_port = to_port;
    rec.arrival = std::chrono::steady_clock::now();
    // Only the first datagram sets the player's port; later ones leave it as it is.
    if (M_agent_port == 0) {
        M_agent_port = d.port;
    }
    M_received.push_back(rec);
    return true;
}

std::string FakeServer::waitInit(const int timeout_msec)
{
    LoopbackPeer::Datagram d;
    if (!M_init_peer.receive(&d, timeout_msec)) {
        return std::string();
    }
    Datagram rec;
    rec.size = d.bytes.size();
    rec.text.assign(d.bytes.c_str(), std::strlen(d.bytes.c_str()));
    rec.to_port = M_init_peer.port();
    rec.arrival = std::chrono::steady_clock::now();
    // Unlike receiveOne, the sender's port replaces any port learned before.
    M_agent_port = d.port;
    M_received.push_back(rec);
    return rec.text;
}

bool FakeServer::send(const std::string& text) const
{
    if (M_agent_port == 0) {
        return false;
    }
    // The trailing NUL goes into the deflated bytes as well, so an inflated message ends the same
    // way as a plain one.
    const std::string plain = text + '\0';
    if (M_compression == 0) {
        return M_player_peer.sendTo(M_agent_port, plain);
    }
    vorn::GZCompressor deflater(M_compression);
    std::string packed;
    deflater.compress(plain.data(), static_cast<int>(plain.size()), packed);
    // An empty deflate result counts as a failed send.
    return !packed.empty() && M_player_peer.sendTo(M_agent_port, packed);
}

void FakeServer::setCompression(const int level)
{
    M_compression = level;
}

bool FakeServer::sendFromInitPort(const std::string& text) const
{
    return M_agent_port != 0 && M_init_peer.sendTo(M_agent_port, text + '\0');
}

bool FakeServer::sendFromStranger(const std::string& text) const
{
    return M_agent_port != 0 && M_stranger.sendTo(M_agent_port, text + '\0');
}

bool FakeServer::sendParameters(const bool synch_mode) const
{
    std::string server_param = M_server_param;
    // Rewrites the opposite synch_mode setting to the one asked for. If the recorded line holds
    // neither form, it is sent unchanged.
    const std::string from = synch_mode ? "(synch_mode 0)" : "(synch_mode 1)";
    const std::string to = synch_mode ? "(synch_mode 1)" : "(synch_mode 0)";
    const std::size_t pos = server_param.find(from);
    if (pos != std::string::npos) {
        server_param.replace(pos, from.size(), to);
    }
    // The player types come last. Since send(t) is written before the && in the loop, every type
    // is still sent after a failure, and the result is false if any send failed.
    bool sent = send(server_param) && send(M_player_param);
    for (const std::string& t : M_player_types) {
        sent = send(t) && sent;
    }
    return sent;
}

std::string FakeServer::senseBody(const long cycle) const
{
    return "(sense_body " + std::to_string(cycle) + M_sense_body;
}

std::string FakeServer::see(const long cycle) const
{
    return "(see " + std::to_string(cycle) + M_see;
}

int FakeServer::collect(const int quiet_msec, const int max_msec)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_msec);
    int n = 0;
    // The deadline is checked only before each wait, so the call can run up to quiet_msec past
    // max_msec.
    while (std::chrono::steady_clock::now() < deadline && receiveOne(quiet_msec)) {
        ++n;
    }
    return n;
}

bool FakeServer::waitFor(const std::string& text, const int timeout_msec)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_msec);
    // A matching datagram that is already recorded answers at once, without waiting.
    if (count(text) > 0) {
        return true;
    }
    while (std::chrono::steady_clock::now() < deadline) {
        // Only the newest datagram is compared, but every datagram received on the way stays
        // recorded.
        if (receiveOne(10) && M_received.back().text == text) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> FakeServer::texts() const
{
    std::vector<std::string> out;
    for (const Datagram& d : M_received) {
        out.push_back(d.text);
    }
    return out;
}

int FakeServer::count(const std::string& text) const
{
    int n = 0;
    for (const Datagram& d : M_received) {
        if (d.text == text) {
            ++n;
        }
    }
    return n;
}

}  // namespace vorn_test
