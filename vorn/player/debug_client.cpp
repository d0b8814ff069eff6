/*
 * Builds one text record per call that describes the player's view of the world: itself, the ball,
 * the tracked players, its say message, what it heard and the shapes and text added since the last
 * record. The record is sent over UDP when a debug server is connected, and written to a ".dcl"
 * file when one is open. open() or connect() switch collection on, and every add method does
 * nothing while it is off. writeAll() takes a snapshot, buildRecord() fills M_main_buffer, and
 * clear() then empties all per-cycle state, so anything added after a writeAll() goes into the
 * following record. close(), also run by the destructor, switches everything off.
 */
#include <vorn/player/debug_client.h>

#include <vorn/common/audio_memory.h>
#include <vorn/net/udp_socket.h>
#include <vorn/player/ball_object.h>
#include <vorn/player/say_message.h>
#include <vorn/player/self_object.h>
#include <vorn/player/world_model.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <locale>
#include <sstream>

namespace vorn {

namespace {

/// v rounded to a multiple of step: rint(v / step) * step.
double round_to(const double v, const double step)
{
    // Example: round_to(3.14159, 0.01) gives rint(314.159) * 0.01 = 3.14. The product may carry a
    // tiny binary error, which the stream's default precision of 6 hides when printed.
    return std::rint(v / step) * step;
}

/// Writes one tracked player: " (" tag, number, position, body, counts "))". Players of
/// an unknown number are tagged "u" in the unknown list and "u" + tag in the others.
void write_player(std::ostream& os, const PlayerObject& p, const char tag)
{
    // Only a positive uniform number counts as known; 0 or a negative value goes through the "u"
    // tagging below.
    const bool unum_known = p.unum() > 0;
    os << " (";
    if (unum_known) {
        os << tag << ' ' << p.unum();
    } else if (tag == 'u') {
        os << 'u';
    } else {
        os << 'u' << tag;
    }
    os << ' ' << round_to(p.pos().x, 0.01) << ' ' << round_to(p.pos().y, 0.01);
    // The body direction is written only when it was seen recently enough, that is, while its
    // count is below the face-count threshold.
    if (p.bodyCount() < PlayerObject::S_face_count_thr) {
        os << " (bd " << round_to(p.body().degree(), 1.0) << ')';
    }
    os << " (c \"";
    if (p.goalie()) {
        os << "G:";
    }
    if (unum_known) {
        os << 'u' << p.unumCount();
    }
    os << 'p' << p.posCount() << 'v' << p.velCount();
    // A velocity estimate older than 100 cycles is left out; only its count is shown.
    if (p.velCount() <= 100) {
        os << '(' << round_to(p.vel().x, 0.1) << ' ' << round_to(p.vel().y, 0.1) << ')';
    }
    os << 'f' << p.faceCount();
    // Tackling takes precedence over a kick, so at most one of 't' and 'k' is written.
    if (p.isTackling()) {
        os << 't';
    } else if (p.kicked()) {
        os << 'k';
    }
    if (p.card() == YELLOW) {
        os << 'y';
    }
    os << "\"))";
}

}  // namespace

DebugClient::DebugClient()
    : M_on(false),
      M_connected(false),
      M_socket(),
      M_server_log(),
      M_write_mode(false),
      M_main_buffer(),
      M_target_unum(-1),
      M_target_point(Vector2D::INVALIDATED),
      M_message()
{
    // The reserves keep the buffers from reallocating while a cycle's record is being gathered;
    // the shape vectors never grow past their MAX_* caps.
    M_main_buffer.reserve(8192);
    M_message.reserve(8192);
    M_lines.reserve(MAX_LINE);
    M_triangles.reserve(MAX_TRIANGLE);
    M_rectangles.reserve(MAX_RECT);
    M_circles.reserve(MAX_CIRCLE);
}

DebugClient::~DebugClient()
{
    close();
}

bool DebugClient::open(const std::string& log_dir, const std::string& team_name, const int unum)
{
    // Example: log_dir "logs", team "abc" and unum 7 give "logs/abc-7.dcl". An empty log_dir
    // leaves a bare "abc-7.dcl".
    std::string path = log_dir;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += team_name;
    path += '-';
    path += std::to_string(unum);
    path += ".dcl";

    // Opening again first closes the current file, and trunc discards anything an earlier run
    // wrote to this path.
    if (M_server_log.is_open()) {
        M_server_log.close();
    }
    M_server_log.open(path, std::ios::out | std::ios::trunc);
    if (!M_server_log.is_open()) {
        // without this line a configured record file that never appears goes unnoticed
        std::cerr << "***ERROR*** DebugClient::open() failed to open the record file [" << path
                  << "]" << std::endl;
        return false;
    }
    // A record file on its own switches collection on, even with no debug server connected.
    M_on = true;
    M_write_mode = true;
    return true;
}

void DebugClient::connect(const std::string& host, const int port)
{
    // Success is judged only by the descriptor. A failure leaves M_on as it was, so a file opened
    // earlier keeps collection running.
    M_socket = std::make_shared<UDPSocket>(host.c_str(), port);
    if (M_socket->fd() != -1) {
        M_on = true;
        M_connected = true;
        return;
    }
    std::cout << "cannot connect to the debug server host=[" << host << "] port=[" << port << "]"
              << std::endl;
    M_socket.reset();
    M_connected = false;
}

void DebugClient::close()
{
    if (M_connected) {
        if (M_socket) {
            M_socket->close();
        }
        M_socket.reset();
        M_connected = false;
    }
    if (M_server_log.is_open()) {
        M_server_log.flush();
        M_server_log.close();
    }
    // After close(), the add methods and writeAll() do nothing until open() or connect() is called
    // again.
    M_write_mode = false;
    M_on = false;
}

void DebugClient::writeAll(const WorldModel& world, const ActionEffector& effector)
{
    if (!M_on) {
        return;
    }
    // Gathers the world's parts and the effector's say message into one Snapshot, so the overload
    // below needs no WorldModel.
    const Snapshot snapshot{world.time(),          world.ourSide(),
                            world.self(),          world.ball(),
                            world.teammates(),     world.opponents(),
                            world.unknownPlayers(), &world.audioMemory(),
                            effector.getSayMessage(), effector.sayMessageCont()};
    writeAll(snapshot);
}

void DebugClient::writeAll(const Snapshot& snapshot)
{
    if (!M_on) {
        return;
    }

    buildRecord(snapshot);

    if (M_connected && M_socket) {
        // The size is one more than the text length, so the terminating NUL is sent with the
        // record.
        if (M_socket->send(M_main_buffer.c_str(), M_main_buffer.size() + 1) == -1) {
            std::cerr << "debug server send error" << std::endl;
        }
    }

    // The record goes to the server on every call, but it is written to the file only when the
    // time's stopped counter is 0. The file therefore holds one record per cycle.
    if (M_write_mode && snapshot.time_.stopped() == 0) {
        M_server_log << "%% step " << snapshot.time_.cycle() << '\n'
                     << "%% debug [" << M_main_buffer << "]\n";
        M_server_log.flush();
    }

    // Clearing after every record stops one cycle's drawings from appearing again in the next.
    clear();
}

void DebugClient::clear()
{
    M_main_buffer.clear();
    // -1 and INVALIDATED are the "unset" values that buildRecord() checks before writing a target.
    M_target_unum = -1;
    M_target_point = Vector2D::INVALIDATED;
    M_message.clear();
    M_lines.clear();
    M_triangles.clear();
    M_rectangles.clear();
    M_circles.clear();
}

void DebugClient::addMessage(const char* format, ...)
{
    if (!M_on) {
        return;
    }
    char buf[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    // A text longer than the buffer is cut to MESSAGE_BUFFER_SIZE - 1 characters and still
    // appended.
    const int n = std::vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    if (n < 0) {
        return;  // an encoding error formats nothing
    }
    M_message += buf;
    // '/' ends every message, so calls with "a" and then "b" give "a/b/".
    M_message += '/';
}

void DebugClient::addLine(const Vector2D& from, const Vector2D& to)
{
    // Once a cap is reached, further shapes are dropped without notice.
    if (M_on && static_cast<int>(M_lines.size()) < MAX_LINE) {
        M_lines.emplace_back(from, to);
    }
}

void DebugClient::addTriangle(const Triangle2D& tri)
{
    if (M_on && static_cast<int>(M_triangles.size()) < MAX_TRIANGLE) {
        M_triangles.push_back(tri);
    }
}

void DebugClient::addTriangle(const Vector2D& v1, const Vector2D& v2, const Vector2D& v3)
{
    addTriangle(Triangle2D(v1, v2, v3));
}

void DebugClient::addRectangle(const Rect2D& rect)
{
    if (M_on && static_cast<int>(M_rectangles.size()) < MAX_RECT) {
        M_rectangles.push_back(rect);
    }
}

void DebugClient::addCircle(const Circle2D& circle)
{
    if (M_on && static_cast<int>(M_circles.size()) < MAX_CIRCLE) {
        M_circles.push_back(circle);
    }
}

void DebugClient::addCircle(const Vector2D& center, const double radius)
{
    addCircle(Circle2D(center, radius));
}

void DebugClient::buildRecord(const Snapshot& snapshot)
{
    std::ostringstream os;
    // The classic locale guarantees '.' as the decimal point whatever the global locale is.
    os.imbue(std::locale::classic());

    os << "((debug (format-version 3)) (time " << snapshot.time_.cycle() << ')';

    const SelfObject& self = snapshot.self_;
    // The self entry is written only when its position is valid, with 'l' or 'r' for the side.
    if (self.posValid()) {
        os << " (s " << (snapshot.our_side_ == LEFT ? "l " : "r ") << self.unum() << ' '
           << round_to(self.pos().x, 0.01) << ' ' << round_to(self.pos().y, 0.01) << ' '
           << round_to(self.vel().x, 0.01) << ' ' << round_to(self.vel().y, 0.01) << ' '
           << round_to(self.body().degree(), 0.1) << ' ' << round_to(self.neck().degree(), 0.1)
           << " (c \"" << self.posCount() << ' ' << self.velCount() << ' ' << self.faceCount();
        if (self.card() == YELLOW) {
            os << 'y';
        }
        os << "\"))";
    }

    const BallObject& ball = snapshot.ball_;
    if (ball.posValid()) {
        os << " (b " << round_to(ball.pos().x, 0.01) << ' ' << round_to(ball.pos().y, 0.01);
        // The ball velocity is written only when valid; the counts follow either way.
        if (ball.velValid()) {
            os << ' ' << round_to(ball.vel().x, 0.01) << ' ' << round_to(ball.vel().y, 0.01);
        }
        os << " (c \"g" << ball.posCount() << 'r' << ball.rposCount() << 'v' << ball.velCount()
           << "\"))";
    }

    // Players are written in three groups: teammates, then opponents, then unknown players.
    for (const PlayerObject& p : snapshot.teammates_) {
        write_player(os, p, 't');
    }
    for (const PlayerObject& p : snapshot.opponents_) {
        write_player(os, p, 'o');
    }
    for (const PlayerObject& p : snapshot.unknown_players_) {
        write_player(os, p, 'u');
    }

    // Each say block prints its own debug form, followed by the raw say text in braces; nothing is
    // written when the text is empty.
    if (!snapshot.say_text_.empty()) {
        os << " (say \"";
        for (const std::unique_ptr<SayMessage>& block : snapshot.say_blocks_) {
            if (block) {
                block->printDebug(os);
            }
        }
        os << " {" << snapshot.say_text_ << "}\")";
    }

    if (snapshot.audio_memory_ && snapshot.audio_memory_->time() == snapshot.time_) {
        // a memory never written carries the same time as a model before its first
        // update, but holds nothing to show
        std::ostringstream heard;
        heard.imbue(std::locale::classic());
        snapshot.audio_memory_->printDebug(heard);
        // Heard messages with no printable content add no empty "(hear )" group.
        if (!heard.str().empty()) {
            os << " (hear " << heard.str() << ')';
        }
    }

    if (M_target_unum != -1) {
        os << " (target-teammate " << M_target_unum << ')';
    }

    // The target point is not rounded and prints at the stream's default precision.
    if (M_target_point.x != Vector2D::ERROR_VALUE && M_target_point.y != Vector2D::ERROR_VALUE) {
        os << " (target-point " << M_target_point.x << ' ' << M_target_point.y << ')';
    }

    if (!M_message.empty()) {
        os << " (message \"" << M_message << "\")";
    }

    for (const Segment2D& s : M_lines) {
        os << " (line " << round_to(s.origin().x, 0.001) << ' ' << round_to(s.origin().y, 0.001)
           << ' ' << round_to(s.terminal().x, 0.001) << ' ' << round_to(s.terminal().y, 0.001)
           << ')';
    }
    for (const Triangle2D& t : M_triangles) {
        os << " (tri " << round_to(t.a().x, 0.001) << ' ' << round_to(t.a().y, 0.001) << ' '
           << round_to(t.b().x, 0.001) << ' ' << round_to(t.b().y, 0.001) << ' '
           << round_to(t.c().x, 0.001) << ' ' << round_to(t.c().y, 0.001) << ')';
    }
    for (const Rect2D& r : M_rectangles) {
        // The rectangle is written as left, top, right, bottom. Example: left -10, top -5, length
        // 20 and width 10 give "-10 -5 10 5".
        os << " (rect " << round_to(r.left(), 0.001) << ' ' << round_to(r.top(), 0.001) << ' '
           << round_to(r.left() + r.size().length(), 0.001) << ' '
           << round_to(r.top() + r.size().width(), 0.001) << ')';
    }
    for (const Circle2D& c : M_circles) {
        os << " (circle " << round_to(c.center().x, 0.001) << ' ' << round_to(c.center().y, 0.001)
           << ' ' << round_to(c.radius(), 0.001) << ')';
    }

    // Closes the outer list that opened with "((debug".
    os << ')';

    M_main_buffer = os.str();
}

}  // namespace vorn
