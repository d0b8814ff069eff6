#ifndef VORN_COMMON_LOGGER_H
#define VORN_COMMON_LOGGER_H

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace vorn {

class AngleDeg;
class Circle2D;
class GameTime;
class Rect2D;
class Sector2D;
class Triangle2D;
class Vector2D;

/// The per-player debug log: level-filtered text and shape records, stamped with the game
/// cycle, collected in memory and written to one file at each flush.
///
/// Every add operation first tests whether a file is open, a game time is set and the level
/// shares a bit with the enabled set; otherwise it returns before any formatting. The record
/// buffer is shared by all loggers of the process (the program uses only vorn::dlog).
class Logger {
public:
    static constexpr int32_t LEVEL_00 = 0;
    static constexpr int32_t LEVEL_01 = 0x00000001;
    static constexpr int32_t LEVEL_02 = 0x00000002;
    static constexpr int32_t LEVEL_03 = 0x00000004;
    static constexpr int32_t LEVEL_04 = 0x00000008;
    static constexpr int32_t LEVEL_05 = 0x00000010;
    static constexpr int32_t LEVEL_06 = 0x00000020;
    static constexpr int32_t LEVEL_07 = 0x00000040;
    static constexpr int32_t LEVEL_08 = 0x00000080;
    static constexpr int32_t LEVEL_09 = 0x00000100;
    static constexpr int32_t LEVEL_10 = 0x00000200;
    static constexpr int32_t LEVEL_11 = 0x00000400;
    static constexpr int32_t LEVEL_12 = 0x00000800;
    static constexpr int32_t LEVEL_13 = 0x00001000;
    static constexpr int32_t LEVEL_14 = 0x00002000;
    static constexpr int32_t LEVEL_15 = 0x00004000;
    static constexpr int32_t LEVEL_16 = 0x00008000;
    static constexpr int32_t LEVEL_17 = 0x00010000;
    static constexpr int32_t LEVEL_18 = 0x00020000;
    static constexpr int32_t LEVEL_19 = 0x00040000;
    static constexpr int32_t LEVEL_20 = 0x00080000;
    static constexpr int32_t LEVEL_21 = 0x00100000;
    static constexpr int32_t LEVEL_22 = 0x00200000;
    static constexpr int32_t LEVEL_23 = 0x00400000;
    static constexpr int32_t LEVEL_24 = 0x00800000;
    static constexpr int32_t LEVEL_25 = 0x01000000;
    static constexpr int32_t LEVEL_26 = 0x02000000;
    static constexpr int32_t LEVEL_27 = 0x04000000;
    static constexpr int32_t LEVEL_28 = 0x08000000;
    static constexpr int32_t LEVEL_29 = 0x10000000;
    static constexpr int32_t LEVEL_30 = 0x20000000;
    static constexpr int32_t LEVEL_31 = 0x40000000;
    static constexpr int32_t LEVEL_32 = std::numeric_limits<int32_t>::min();  // bit 31
    static constexpr int32_t LEVEL_ANY = -1;                                  // all bits

    static constexpr int32_t SYSTEM = LEVEL_01;
    static constexpr int32_t SENSOR = LEVEL_02;
    static constexpr int32_t WORLD = LEVEL_03;
    static constexpr int32_t ACTION = LEVEL_04;
    static constexpr int32_t INTERCEPT = LEVEL_05;
    static constexpr int32_t KICK = LEVEL_06;
    static constexpr int32_t HOLD = LEVEL_07;
    static constexpr int32_t DRIBBLE = LEVEL_08;
    static constexpr int32_t PASS = LEVEL_09;
    static constexpr int32_t CROSS = LEVEL_10;
    static constexpr int32_t SHOOT = LEVEL_11;
    static constexpr int32_t CLEAR = LEVEL_12;
    static constexpr int32_t BLOCK = LEVEL_13;
    static constexpr int32_t MARK = LEVEL_14;
    static constexpr int32_t POSITIONING = LEVEL_15;
    static constexpr int32_t ROLE = LEVEL_16;
    static constexpr int32_t PLAN = LEVEL_17;
    static constexpr int32_t TEAM = LEVEL_18;
    static constexpr int32_t COMMUNICATION = LEVEL_19;
    static constexpr int32_t ANALYZER = LEVEL_20;
    static constexpr int32_t ACTION_CHAIN = LEVEL_21;

private:
    const GameTime* M_time;  //!< stamps every record with its cycle; not owned
    std::FILE* M_fout;       //!< the open log file, or null
    int32_t M_flags;         //!< the enabled level bits

public:
    /// Builds a logger with no time, no file and no level; reserves the record buffer.
    Logger();

    /// Flushes and closes the file when one is open.
    ~Logger();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /// Sets the time source (on every call, even a null one) and enables the bits of level
    /// when on, disables them otherwise.
    void setLogFlag(const GameTime* time, int32_t level, bool on = true);

    /// Returns true when any bit of level is enabled (level 0 never is); the file and the
    /// time are not looked at.
    bool isEnabled(int32_t level) const { return (M_flags & level) != 0; }

    /// Opens filepath for writing from the start (created or truncated), after flushing and
    /// closing a file already open; on failure the logger is left without a file.
    void open(const std::string& filepath);

    /// Flushes and closes the file when one is open; the time source and the levels stay.
    void close();

    /// Returns true when a file is open.
    bool isOpen() const { return M_fout != nullptr; }

    /// Writes the buffered records to the open file and empties the buffer; without a file
    /// the records are dropped.
    void flush();

    /// Empties the record buffer without writing it.
    void clear();

    /// Adds a text record formatted by printf from msg (kept up to 2047 characters); msg must
    /// be a format the program wrote, never text from the network (use addPlainText); a null
    /// msg gives an empty text.
    void addText(int32_t level, const char* msg, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    /// Adds a text record holding text verbatim (no format conversion; kept up to 2047
    /// characters); a null text gives an empty text.
    void addPlainText(int32_t level, const char* text);

    /// Adds a text record holding text verbatim (no format conversion; kept up to 2047
    /// characters).
    void addPlainText(int32_t level, std::string_view text);

    /// Adds a point record at (x, y); a null colour name writes no colour.
    void addPoint(int32_t level, const double& x, const double& y, const char* color = nullptr);
    /// Adds a point record at (x, y) with colour r, g, b.
    void addPoint(int32_t level, const double& x, const double& y, int r, int g, int b);
    /// Adds a point record at p; a null colour name writes no colour.
    void addPoint(int32_t level, const Vector2D& p, const char* color = nullptr);
    /// Adds a point record at p with colour r, g, b.
    void addPoint(int32_t level, const Vector2D& p, int r, int g, int b);

    /// Adds a line record from (x1, y1) to (x2, y2); a null colour name writes no colour.
    void addLine(int32_t level, const double& x1, const double& y1, const double& x2,
                 const double& y2, const char* color = nullptr);
    /// Adds a line record from (x1, y1) to (x2, y2) with colour r, g, b.
    void addLine(int32_t level, const double& x1, const double& y1, const double& x2,
                 const double& y2, int r, int g, int b);
    /// Adds a line record from start to end; a null colour name writes no colour.
    void addLine(int32_t level, const Vector2D& start, const Vector2D& end,
                 const char* color = nullptr);
    /// Adds a line record from start to end with colour r, g, b.
    void addLine(int32_t level, const Vector2D& start, const Vector2D& end, int r, int g, int b);

    /// Adds an arc record (centre, radius, start direction, span in degrees); a null colour
    /// name writes no colour.
    void addArc(int32_t level, const double& x, const double& y, const double& radius,
                const AngleDeg& start_angle, const double& span_angle,
                const char* color = nullptr);
    /// Adds an arc record (centre, radius, start direction, span in degrees) with colour r, g, b.
    void addArc(int32_t level, const double& x, const double& y, const double& radius,
                const AngleDeg& start_angle, const double& span_angle, int r, int g, int b);
    /// Adds an arc record around center; a null colour name writes no colour.
    void addArc(int32_t level, const Vector2D& center, const double& radius,
                const AngleDeg& start_angle, const double& span_angle,
                const char* color = nullptr);
    /// Adds an arc record around center with colour r, g, b.
    void addArc(int32_t level, const Vector2D& center, const double& radius,
                const AngleDeg& start_angle, const double& span_angle, int r, int g, int b);

    /// Adds a circle record (C when filled, c otherwise); a null colour name writes no colour.
    void addCircle(int32_t level, const double& x, const double& y, const double& radius,
                   const char* color = nullptr, bool fill = false);
    /// Adds a circle record (C when filled, c otherwise) with colour r, g, b.
    void addCircle(int32_t level, const double& x, const double& y, const double& radius,
                   int r, int g, int b, bool fill = false);
    /// Adds a circle record around center; a null colour name writes no colour.
    void addCircle(int32_t level, const Vector2D& center, const double& radius,
                   const char* color = nullptr, bool fill = false);
    /// Adds a circle record around center with colour r, g, b.
    void addCircle(int32_t level, const Vector2D& center, const double& radius, int r, int g,
                   int b, bool fill = false);
    /// Adds the record of circle; a null colour name writes no colour.
    void addCircle(int32_t level, const Circle2D& circle, const char* color = nullptr,
                   bool fill = false);
    /// Adds the record of circle with colour r, g, b.
    void addCircle(int32_t level, const Circle2D& circle, int r, int g, int b,
                   bool fill = false);

    /// Adds a triangle record (T when filled, t otherwise); a null colour name writes no colour.
    void addTriangle(int32_t level, const double& x1, const double& y1, const double& x2,
                     const double& y2, const double& x3, const double& y3,
                     const char* color = nullptr, bool fill = false);
    /// Adds a triangle record (T when filled, t otherwise) with colour r, g, b.
    void addTriangle(int32_t level, const double& x1, const double& y1, const double& x2,
                     const double& y2, const double& x3, const double& y3, int r, int g, int b,
                     bool fill = false);
    /// Adds a triangle record with corners p1, p2, p3; a null colour name writes no colour.
    void addTriangle(int32_t level, const Vector2D& p1, const Vector2D& p2, const Vector2D& p3,
                     const char* color = nullptr, bool fill = false);
    /// Adds a triangle record with corners p1, p2, p3 and colour r, g, b.
    void addTriangle(int32_t level, const Vector2D& p1, const Vector2D& p2, const Vector2D& p3,
                     int r, int g, int b, bool fill = false);
    /// Adds the record of triangle (corners a, b, c); a null colour name writes no colour.
    void addTriangle(int32_t level, const Triangle2D& triangle, const char* color = nullptr,
                     bool fill = false);
    /// Adds the record of triangle (corners a, b, c) with colour r, g, b.
    void addTriangle(int32_t level, const Triangle2D& triangle, int r, int g, int b,
                     bool fill = false);

    /// Adds a rectangle record (left, top, length, width; R when filled, r otherwise); a null
    /// colour name writes no colour.
    void addRect(int32_t level, const double& left, const double& top, const double& length,
                 const double& width, const char* color = nullptr, bool fill = false);
    /// Adds a rectangle record (left, top, length, width; R when filled, r otherwise) with
    /// colour r, g, b.
    void addRect(int32_t level, const double& left, const double& top, const double& length,
                 const double& width, int r, int g, int b, bool fill = false);
    /// Adds the record of rect (its top-left corner, length and width); a null colour name
    /// writes no colour.
    void addRect(int32_t level, const Rect2D& rect, const char* color = nullptr,
                 bool fill = false);
    /// Adds the record of rect (its top-left corner, length and width) with colour r, g, b.
    void addRect(int32_t level, const Rect2D& rect, int r, int g, int b, bool fill = false);

    /// Adds a sector record (centre, inner and outer radius, start direction, span in degrees;
    /// S when filled, s otherwise); a null colour name writes no colour.
    void addSector(int32_t level, const double& x, const double& y, const double& min_radius,
                   const double& max_radius, const AngleDeg& start_angle,
                   const double& span_angle, const char* color = nullptr, bool fill = false);
    /// Adds a sector record (S when filled, s otherwise) with colour r, g, b.
    void addSector(int32_t level, const double& x, const double& y, const double& min_radius,
                   const double& max_radius, const AngleDeg& start_angle,
                   const double& span_angle, int r, int g, int b, bool fill = false);
    /// Adds a sector record around center; a null colour name writes no colour.
    void addSector(int32_t level, const Vector2D& center, const double& min_radius,
                   const double& max_radius, const AngleDeg& start_angle,
                   const double& span_angle, const char* color = nullptr, bool fill = false);
    /// Adds a sector record around center with colour r, g, b.
    void addSector(int32_t level, const Vector2D& center, const double& min_radius,
                   const double& max_radius, const AngleDeg& start_angle,
                   const double& span_angle, int r, int g, int b, bool fill = false);

    /// Adds the record of sector, starting at its left start with the span to its right end
    /// (360 when both are equal); a null colour name writes no colour.
    void addSector(int32_t level, const Sector2D& sector, const char* color = nullptr,
                   bool fill = false);
    /// Adds the record of sector as above with colour r, g, b.
    void addSector(int32_t level, const Sector2D& sector, int r, int g, int b,
                   bool fill = false);

    /// Adds a message record: msg placed at (x, y); a null colour name writes no colour part,
    /// a null msg gives an empty message.
    void addMessage(int32_t level, const double& x, const double& y, const char* msg,
                    const char* color = nullptr);
    /// Adds a message record: msg placed at (x, y) with colour r, g, b.
    void addMessage(int32_t level, const double& x, const double& y, const char* msg, int r,
                    int g, int b);
    /// Adds a message record: msg placed at pos; a null colour name writes no colour part.
    void addMessage(int32_t level, const Vector2D& pos, const char* msg,
                    const char* color = nullptr);
    /// Adds a message record: msg placed at pos with colour r, g, b.
    void addMessage(int32_t level, const Vector2D& pos, const char* msg, int r, int g, int b);

    /// Returns the span in degrees drawn for a sector from left_start to right_end, in
    /// (0, 360]; equal angles give 360.
    static double sector_span(const AngleDeg& left_start, const AngleDeg& right_end);

private:
    /// Returns true when a record at level would be written now.
    bool accepts(const int32_t level) const
    {
        return M_fout != nullptr && (M_flags & level) != 0 && M_time != nullptr;
    }

    void appendTextRecord(int32_t level, const char* text, std::size_t length);
};

/// The debug logger of the program.
extern Logger dlog;

}  // namespace vorn

#endif
