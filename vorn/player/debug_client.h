#ifndef VORN_PLAYER_DEBUG_CLIENT_H
#define VORN_PLAYER_DEBUG_CLIENT_H

// DebugClient: what the player shows on a debug viewer. During a decision any code may add
// free text, a target teammate or point and simple shapes; once per decision writeAll()
// joins them with a summary of the world model (the agent, the ball, every tracked player,
// the say text sent and what was heard) into one record of format version 3, sends it as
// one datagram (with its NUL byte) to a debug server and/or writes it to a ".dcl" file, and
// clears the cycle's items. While neither the socket nor the file is open the client is off
// and adding is ignored (only the targets are kept).

#include <vorn/common/game_time.h>
#include <vorn/common/types.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/geom/triangle_2d.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/action_effector.h>
#include <vorn/player/player_object.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class AudioMemory;
class BallObject;
class SelfObject;
class UDPSocket;
class WorldModel;

class DebugClient {
public:
    static constexpr int MAX_LINE = 50;      //!< segments kept per cycle
    static constexpr int MAX_TRIANGLE = 50;  //!< triangles kept per cycle
    static constexpr int MAX_RECT = 50;      //!< rectangles kept per cycle
    static constexpr int MAX_CIRCLE = 50;    //!< circles kept per cycle

    /// Longest text one addMessage() call formats; longer texts are cut there.
    static constexpr int MESSAGE_BUFFER_SIZE = 32768;

    /// What one record summarises besides the collected items: the world model's time,
    /// side, estimates and audio memory, and the decision's say text with its blocks.
    /// writeAll(world, effector) takes them from the agent's world model and effector.
    struct Snapshot {
        GameTime time_;                                   //!< the world model's current time
        SideID our_side_;                                 //!< our side
        const SelfObject& self_;                          //!< the agent
        const BallObject& ball_;                          //!< the ball
        const PlayerCont& teammates_;                     //!< tracked teammates, in list order
        const PlayerCont& opponents_;                     //!< tracked opponents
        const PlayerCont& unknown_players_;               //!< tracked players of unknown side
        const AudioMemory* audio_memory_;                 //!< what was heard; null for nothing
        const std::string& say_text_;                     //!< the composed say text
        const ActionEffector::SayMessageCont& say_blocks_;  //!< the queued say blocks
    };

private:
    bool M_on;                              //!< items are collected and records written
    bool M_connected;                       //!< a debug-server socket was opened
    std::shared_ptr<UDPSocket> M_socket;    //!< the socket to the debug server
    std::ofstream M_server_log;             //!< the ".dcl" file
    bool M_write_mode;                      //!< records are written to the file
    std::string M_main_buffer;              //!< the last record built

    int M_target_unum;                      //!< target teammate, -1 for none
    Vector2D M_target_point;                //!< target point, invalid for none
    std::string M_message;                  //!< the cycle's messages, each followed by "/"
    std::vector<Segment2D> M_lines;         //!< the cycle's segments
    std::vector<Triangle2D> M_triangles;    //!< the cycle's triangles
    std::vector<Rect2D> M_rectangles;       //!< the cycle's rectangles
    std::vector<Circle2D> M_circles;        //!< the cycle's circles

public:
    /// An off client: no socket, no file, no items.
    DebugClient();

    /// Closes the socket and the file (close()).
    ~DebugClient();

    DebugClient(const DebugClient&) = delete;
    DebugClient& operator=(const DebugClient&) = delete;

    /// Opens (creates or truncates) log_dir[/]team_name-unum.dcl, closing a file already
    /// open; true, with the client on and writing to the file, when it is open afterwards.
    /// A file that cannot be opened gives false and one error line naming it on the
    /// standard error stream; nothing else changes.
    bool open(const std::string& log_dir, const std::string& team_name, const int unum);

    /// Makes a datagram socket addressed to host:port; on success the client is on and
    /// connected. Otherwise the standard output gets "cannot connect to the debug server
    /// host=[host] port=[port]", the socket is dropped and the client is not connected.
    void connect(const std::string& host, const int port);

    /// Closes and drops the socket, flushes and closes the file; the client is off.
    void close();

    /// Writes this decision's record from the agent's world model and effector (nothing
    /// while off), then clears the cycle's items.
    void writeAll(const WorldModel& world, const ActionEffector& effector);

    /// The same from a snapshot: the record goes to the debug server when connected, and
    /// to the file when writing to one and the time's stopped count is 0; a failed send
    /// prints "debug server send error" on the standard error stream. Nothing while off.
    void writeAll(const Snapshot& snapshot);

    /// Empties the messages, the shapes and the last record; no target teammate or point.
    void clear();

    /// Appends the printf-style text (cut at MESSAGE_BUFFER_SIZE - 1 characters) and "/"
    /// to the cycle's messages; nothing while off.
    void addMessage(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    /// Sets the cycle's target teammate (kept while off too).
    void setTarget(const int unum) { M_target_unum = unum; }
    /// Sets the cycle's target point (kept while off too).
    void setTarget(const Vector2D& point) { M_target_point = point; }

    /// Adds a segment while on and fewer than MAX_LINE are held; otherwise nothing.
    void addLine(const Vector2D& from, const Vector2D& to);
    /// Adds a triangle while on and fewer than MAX_TRIANGLE are held; otherwise nothing.
    void addTriangle(const Triangle2D& tri);
    /// Adds the triangle of the three corners, as addTriangle(tri).
    void addTriangle(const Vector2D& v1, const Vector2D& v2, const Vector2D& v3);
    /// Adds a rectangle while on and fewer than MAX_RECT are held; otherwise nothing.
    void addRectangle(const Rect2D& rect);
    /// Adds a circle while on and fewer than MAX_CIRCLE are held; otherwise nothing.
    void addCircle(const Circle2D& circle);
    /// Adds the circle of the centre and radius, as addCircle(circle).
    void addCircle(const Vector2D& center, const double radius);

private:
    /// Builds the record of one decision (format version 3, one line without newline) from
    /// the snapshot and the items collected so far into M_main_buffer.
    void buildRecord(const Snapshot& snapshot);
};

}  // namespace vorn

#endif
