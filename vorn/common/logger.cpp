/*
 * Builds debug-log records as text lines in one shared string and writes them to a file in
 * batches. Each record starts with the cycle read through M_time and the level, then a letter for
 * its kind: M for text, p, l, a, c, t, r, s for shapes (upper case when filled) and m for a
 * positioned message, followed by numbers and an optional colour. Every add method first asks
 * accepts(level) and does nothing when it refuses. Text records flush the string to the file once
 * it passes TEXT_FLUSH_SIZE; shape records only append and reach the file with a later flush.
 * setLogFlag must have set the time before the first accepted record, and open() must come before
 * any flush that is meant to write.
 */
#include <vorn/common/logger.h>

#include <vorn/common/game_time.h>
#include <vorn/geom/angle_deg.h>
#include <vorn/geom/circle_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/geom/sector_2d.h>
#include <vorn/geom/triangle_2d.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/util/format_printf.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

namespace vorn {

namespace {

// Defined before dlog, so it is built before the logger and destroyed after it: the
// logger's last flush at exit still finds the buffer.
std::string g_str;
// Holds one formatted text record. Its size fixes MAX_TEXT_LENGTH at 2047 characters.
char g_buffer[2048];

// The string is reserved above TEXT_FLUSH_SIZE, which leaves room for the text record that crosses
// the flush limit without a reallocation.
constexpr std::size_t RESERVED_SIZE = 32768;
constexpr std::size_t TEXT_FLUSH_SIZE = 24576;  // text records flush beyond this size
constexpr std::size_t MAX_TEXT_LENGTH = sizeof(g_buffer) - 1;
// Caps one formatted shape head, including an r, g, b colour when given. Longer output is cut.
constexpr std::size_t SHAPE_HEAD_SIZE = 128;
constexpr std::size_t TEXT_HEAD_SIZE = 32;

/// snprintf, through the faster formatter.
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
int print_to(char* buf, const std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // n is the length format_printf reports, which the caller clamps to size - 1 before appending.
    const int n = format_printf(buf, size, format, args);
    va_end(args);
    return n;
}

/// Appends the printf formatting of format, cut to SHAPE_HEAD_SIZE - 1 characters.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void append_fixed(const char* format, ...)
{
    char buf[SHAPE_HEAD_SIZE];
    va_list args;
    va_start(args, format);
    const int n = format_printf(buf, sizeof(buf), format, args);
    va_end(args);
    // A negative n means formatting failed, and nothing is appended.
    if (n < 0) {
        return;
    }
    // As with snprintf, n can exceed what fit in buf, so at most 127 characters are appended.
    g_str.append(buf, std::min(static_cast<std::size_t>(n), sizeof(buf) - 1));
}

/// Appends name followed by the newline that ends a shape record.
void end_named(const char* name)
{
    // With a null name, the record ends in the head's trailing space followed by the newline.
    if (name) {
        g_str += name;
    }
    g_str += '\n';
}

unsigned hex(const int c)
{
    // Passes the colour component as unsigned, the type %02x expects. A value above 255 prints
    // more than two digits: 300 gives 12c.
    return static_cast<unsigned>(c);
}

char fill_letter(const char letter, const bool fill)
{
    // Meant for lower-case letters: 'c' becomes 'C' and 'r' becomes 'R', marking a filled shape.
    return fill ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

Logger dlog;

Logger::Logger()
    : M_time(nullptr),
      M_fout(nullptr),
      M_flags(0)
{
    // This runs when dlog is built, which is after g_str thanks to the definition order above.
    g_str.reserve(RESERVED_SIZE);
    std::memset(g_buffer, 0, sizeof(g_buffer));
}

Logger::~Logger()
{
    // Closing flushes any pending records to the file if one is open.
    close();
}

void Logger::close()
{
    if (M_fout) {
        // Flushing before fclose lets the records still pending in g_str reach the file.
        flush();
        std::fclose(M_fout);
        M_fout = nullptr;
    }
}

void Logger::setLogFlag(const GameTime* time, const int32_t level, const bool on)
{
    // Only the pointer is kept, so the GameTime must outlive logging. Its cycle at the moment of
    // each add call is what gets written.
    M_time = time;
    if (on) {
        // level is a bit mask. With M_flags 0b0110, turning 0b0010 off leaves 0b0100, and turning
        // 0b0001 on gives 0b0111.
        M_flags |= level;
    } else {
        M_flags &= ~level;
    }
}

void Logger::open(const std::string& filepath)
{
    // Any earlier file is flushed and closed first. Mode "w" truncates the file. If fopen fails,
    // M_fout stays null and later flushes discard their records.
    close();
    M_fout = std::fopen(filepath.c_str(), "w");
}

void Logger::flush()
{
    // An empty batch skips the write.
    if (M_fout && !g_str.empty()) {
        std::fwrite(g_str.data(), 1, g_str.size(), M_fout);
        std::fflush(M_fout);
    }
    // The string is cleared even with no file open, so records made before open() or after close()
    // are dropped here.
    g_str.clear();
}

void Logger::clear()
{
    // Drops pending records without writing them.
    g_str.clear();
}

void Logger::appendTextRecord(const int32_t level, const char* text, const std::size_t length)
{
    char head[TEXT_HEAD_SIZE];
    // The head is "cycle level M ", for example "120 4 M " for cycle 120 and level 4. It is cut to
    // 31 characters and left out if formatting failed.
    const int n =
        print_to(head, sizeof(head), "%ld %d M ", M_time->cycle(), static_cast<int>(level));
    if (n > 0) {
        g_str.append(head, std::min(static_cast<std::size_t>(n), sizeof(head) - 1));
    }
    g_str.append(text, length);
    g_str += '\n';

    // Only text records check the size. A run of shape records can therefore grow g_str past the
    // limit until the next text record, flush() or close().
    if (g_str.size() > TEXT_FLUSH_SIZE) {
        flush();
    }
}

void Logger::addText(const int32_t level, const char* msg, ...)
{
    // Refused levels return before any formatting is done.
    if (!accepts(level)) {
        return;
    }

    // Clearing first means a null msg still produces a record with empty text.
    g_buffer[0] = '\0';
    if (msg) {
        va_list args;
        va_start(args, msg);
        const int n = format_printf(g_buffer, sizeof(g_buffer), msg, args);
        va_end(args);
        // When formatting fails, the record still goes out, with empty text.
        if (n < 0) {
            g_buffer[0] = '\0';
        }
    }
    appendTextRecord(level, g_buffer, std::strlen(g_buffer));
}

void Logger::addPlainText(const int32_t level, const char* text)
{
    if (!accepts(level)) {
        return;
    }
    if (!text) {
        text = "";
    }
    // strnlen stops at 2047 characters, so longer text is cut and nothing beyond that count is
    // read.
    appendTextRecord(level, text, ::strnlen(text, MAX_TEXT_LENGTH));
}

void Logger::addPlainText(const int32_t level, const std::string_view text)
{
    if (!accepts(level)) {
        return;
    }
    // The same 2047-character cap applies. The view's size bounds the copy, so it need not be
    // NUL-terminated.
    appendTextRecord(level, text.data(), std::min(text.size(), MAX_TEXT_LENGTH));
}

//
// point
//

void Logger::addPoint(const int32_t level, const double& x, const double& y, const char* color)
{
    if (!accepts(level)) {
        return;
    }
    // Produces "cycle level p x y color", for example "120 4 p 1.0000 -2.5000 red".
    append_fixed("%ld %d p %.4f %.4f ", M_time->cycle(), static_cast<int>(level), x, y);
    end_named(color);
}

void Logger::addPoint(const int32_t level, const double& x, const double& y, const int r,
                      const int g, const int b)
{
    if (!accepts(level)) {
        return;
    }
    // The colour goes in as #rrggbb straight after the head's numbers. The newline is added below
    // rather than by end_named.
    append_fixed("%ld %d p %.4f %.4f #%02x%02x%02x", M_time->cycle(), static_cast<int>(level),
                 x, y, hex(r), hex(g), hex(b));
    g_str += '\n';
}

void Logger::addPoint(const int32_t level, const Vector2D& p, const char* color)
{
    addPoint(level, p.x, p.y, color);
}

void Logger::addPoint(const int32_t level, const Vector2D& p, const int r, const int g,
                      const int b)
{
    addPoint(level, p.x, p.y, r, g, b);
}

//
// line
//

void Logger::addLine(const int32_t level, const double& x1, const double& y1, const double& x2,
                     const double& y2, const char* color)
{
    if (!accepts(level)) {
        return;
    }
    // Kind 'l', followed by both end points.
    append_fixed("%ld %d l %.4f %.4f %.4f %.4f ", M_time->cycle(), static_cast<int>(level), x1,
                 y1, x2, y2);
    end_named(color);
}

void Logger::addLine(const int32_t level, const double& x1, const double& y1, const double& x2,
                     const double& y2, const int r, const int g, const int b)
{
    if (!accepts(level)) {
        return;
    }
    append_fixed("%ld %d l %.4f %.4f %.4f %.4f #%02x%02x%02x", M_time->cycle(),
                 static_cast<int>(level), x1, y1, x2, y2, hex(r), hex(g), hex(b));
    g_str += '\n';
}

void Logger::addLine(const int32_t level, const Vector2D& start, const Vector2D& end,
                     const char* color)
{
    addLine(level, start.x, start.y, end.x, end.y, color);
}

void Logger::addLine(const int32_t level, const Vector2D& start, const Vector2D& end,
                     const int r, const int g, const int b)
{
    addLine(level, start.x, start.y, end.x, end.y, r, g, b);
}

//
// arc
//

void Logger::addArc(const int32_t level, const double& x, const double& y, const double& radius,
                    const AngleDeg& start_angle, const double& span_angle, const char* color)
{
    if (!accepts(level)) {
        return;
    }
    // Kind 'a', followed by the centre, radius, start angle in degrees and span.
    append_fixed("%ld %d a %.4f %.4f %.4f %.4f %.4f ", M_time->cycle(), static_cast<int>(level),
                 x, y, radius, start_angle.degree(), span_angle);
    end_named(color);
}

void Logger::addArc(const int32_t level, const double& x, const double& y, const double& radius,
                    const AngleDeg& start_angle, const double& span_angle, const int r,
                    const int g, const int b)
{
    if (!accepts(level)) {
        return;
    }
    append_fixed("%ld %d a %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x", M_time->cycle(),
                 static_cast<int>(level), x, y, radius, start_angle.degree(), span_angle, hex(r),
                 hex(g), hex(b));
    g_str += '\n';
}

void Logger::addArc(const int32_t level, const Vector2D& center, const double& radius,
                    const AngleDeg& start_angle, const double& span_angle, const char* color)
{
    addArc(level, center.x, center.y, radius, start_angle, span_angle, color);
}

void Logger::addArc(const int32_t level, const Vector2D& center, const double& radius,
                    const AngleDeg& start_angle, const double& span_angle, const int r,
                    const int g, const int b)
{
    addArc(level, center.x, center.y, radius, start_angle, span_angle, r, g, b);
}

//
// circle
//

void Logger::addCircle(const int32_t level, const double& x, const double& y,
                       const double& radius, const char* color, const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    // Kind 'c', or 'C' when filled, followed by the centre and radius.
    append_fixed("%ld %d %c %.4f %.4f %.4f ", M_time->cycle(), static_cast<int>(level),
                 fill_letter('c', fill), x, y, radius);
    end_named(color);
}

void Logger::addCircle(const int32_t level, const double& x, const double& y,
                       const double& radius, const int r, const int g, const int b,
                       const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    append_fixed("%ld %d %c %.4f %.4f %.4f #%02x%02x%02x", M_time->cycle(),
                 static_cast<int>(level), fill_letter('c', fill), x, y, radius, hex(r), hex(g),
                 hex(b));
    g_str += '\n';
}

void Logger::addCircle(const int32_t level, const Vector2D& center, const double& radius,
                       const char* color, const bool fill)
{
    addCircle(level, center.x, center.y, radius, color, fill);
}

void Logger::addCircle(const int32_t level, const Vector2D& center, const double& radius,
                       const int r, const int g, const int b, const bool fill)
{
    addCircle(level, center.x, center.y, radius, r, g, b, fill);
}

void Logger::addCircle(const int32_t level, const Circle2D& circle, const char* color,
                       const bool fill)
{
    addCircle(level, circle.center().x, circle.center().y, circle.radius(), color, fill);
}

void Logger::addCircle(const int32_t level, const Circle2D& circle, const int r, const int g,
                       const int b, const bool fill)
{
    addCircle(level, circle.center().x, circle.center().y, circle.radius(), r, g, b, fill);
}

//
// triangle
//

void Logger::addTriangle(const int32_t level, const double& x1, const double& y1,
                         const double& x2, const double& y2, const double& x3, const double& y3,
                         const char* color, const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    // Kind 't', or 'T' when filled, followed by the three corners in order.
    append_fixed("%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f ", M_time->cycle(),
                 static_cast<int>(level), fill_letter('t', fill), x1, y1, x2, y2, x3, y3);
    end_named(color);
}

void Logger::addTriangle(const int32_t level, const double& x1, const double& y1,
                         const double& x2, const double& y2, const double& x3, const double& y3,
                         const int r, const int g, const int b, const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    append_fixed("%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x", M_time->cycle(),
                 static_cast<int>(level), fill_letter('t', fill), x1, y1, x2, y2, x3, y3, hex(r),
                 hex(g), hex(b));
    g_str += '\n';
}

void Logger::addTriangle(const int32_t level, const Vector2D& p1, const Vector2D& p2,
                         const Vector2D& p3, const char* color, const bool fill)
{
    addTriangle(level, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, color, fill);
}

void Logger::addTriangle(const int32_t level, const Vector2D& p1, const Vector2D& p2,
                         const Vector2D& p3, const int r, const int g, const int b,
                         const bool fill)
{
    addTriangle(level, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, r, g, b, fill);
}

void Logger::addTriangle(const int32_t level, const Triangle2D& triangle, const char* color,
                         const bool fill)
{
    addTriangle(level, triangle.a(), triangle.b(), triangle.c(), color, fill);
}

void Logger::addTriangle(const int32_t level, const Triangle2D& triangle, const int r,
                         const int g, const int b, const bool fill)
{
    addTriangle(level, triangle.a(), triangle.b(), triangle.c(), r, g, b, fill);
}

//
// rectangle
//

void Logger::addRect(const int32_t level, const double& left, const double& top,
                     const double& length, const double& width, const char* color,
                     const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    // Kind 'r', or 'R' when filled, followed by left, top, length and width.
    append_fixed("%ld %d %c %.4f %.4f %.4f %.4f ", M_time->cycle(), static_cast<int>(level),
                 fill_letter('r', fill), left, top, length, width);
    end_named(color);
}

void Logger::addRect(const int32_t level, const double& left, const double& top,
                     const double& length, const double& width, const int r, const int g,
                     const int b, const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    append_fixed("%ld %d %c %.4f %.4f %.4f %.4f #%02x%02x%02x", M_time->cycle(),
                 static_cast<int>(level), fill_letter('r', fill), left, top, length, width,
                 hex(r), hex(g), hex(b));
    g_str += '\n';
}

void Logger::addRect(const int32_t level, const Rect2D& rect, const char* color, const bool fill)
{
    // The Rect2D's size supplies the length and width written after its top-left corner.
    addRect(level, rect.left(), rect.top(), rect.size().length(), rect.size().width(), color,
            fill);
}

void Logger::addRect(const int32_t level, const Rect2D& rect, const int r, const int g,
                     const int b, const bool fill)
{
    addRect(level, rect.left(), rect.top(), rect.size().length(), rect.size().width(), r, g, b,
            fill);
}

//
// sector
//

void Logger::addSector(const int32_t level, const double& x, const double& y,
                       const double& min_radius, const double& max_radius,
                       const AngleDeg& start_angle, const double& span_angle, const char* color,
                       const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    // Kind 's', or 'S' when filled, followed by the centre, minimum and maximum radius, start
    // angle and span.
    append_fixed("%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f ", M_time->cycle(),
                 static_cast<int>(level), fill_letter('s', fill), x, y, min_radius, max_radius,
                 start_angle.degree(), span_angle);
    end_named(color);
}

void Logger::addSector(const int32_t level, const double& x, const double& y,
                       const double& min_radius, const double& max_radius,
                       const AngleDeg& start_angle, const double& span_angle, const int r,
                       const int g, const int b, const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    append_fixed("%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x", M_time->cycle(),
                 static_cast<int>(level), fill_letter('s', fill), x, y, min_radius, max_radius,
                 start_angle.degree(), span_angle, hex(r), hex(g), hex(b));
    g_str += '\n';
}

void Logger::addSector(const int32_t level, const Vector2D& center, const double& min_radius,
                       const double& max_radius, const AngleDeg& start_angle,
                       const double& span_angle, const char* color, const bool fill)
{
    addSector(level, center.x, center.y, min_radius, max_radius, start_angle, span_angle, color,
              fill);
}

void Logger::addSector(const int32_t level, const Vector2D& center, const double& min_radius,
                       const double& max_radius, const AngleDeg& start_angle,
                       const double& span_angle, const int r, const int g, const int b,
                       const bool fill)
{
    addSector(level, center.x, center.y, min_radius, max_radius, start_angle, span_angle, r, g,
              b, fill);
}

void Logger::addSector(const int32_t level, const Sector2D& sector, const char* color,
                       const bool fill)
{
    // Checking here as well means a refused level skips computing the span. The inner addSector
    // checks again.
    if (!accepts(level)) {
        return;
    }
    // The span is measured from the sector's left start to its right end.
    const double span = sector_span(sector.angleLeftStart(), sector.angleRightEnd());
    addSector(level, sector.center(), sector.radiusMin(), sector.radiusMax(),
              sector.angleLeftStart(), span, color, fill);
}

void Logger::addSector(const int32_t level, const Sector2D& sector, const int r, const int g,
                       const int b, const bool fill)
{
    if (!accepts(level)) {
        return;
    }
    const double span = sector_span(sector.angleLeftStart(), sector.angleRightEnd());
    addSector(level, sector.center(), sector.radiusMin(), sector.radiusMax(),
              sector.angleLeftStart(), span, r, g, b, fill);
}

double Logger::sector_span(const AngleDeg& left_start, const AngleDeg& right_end)
{
    // d is the signed difference. The fmod and the ±360 folding below bring it into -180..180, so
    // its absolute value is the smaller angle between the two.
    double d = left_start.degree() - right_end.degree();
    if (d < -360.0 || 360.0 < d) {
        d = std::fmod(d, 360.0);
    }
    if (d < -180.0) {
        d += 360.0;
    } else if (180.0 < d) {
        d -= 360.0;
    }
    d = std::fabs(d);

    // the start is left of the end when the end lies less than half a turn to its right
    const double turn = right_end.degree() - left_start.degree();
    // For example, start 30 and end 90 give d = 60 and turn 60, so 60 is returned. Start 90 and
    // end 30 give d = 60 but turn -60, so 360 - 60 = 300 is returned.
    const bool start_is_left = (0.0 < turn && turn < 180.0) || turn < -180.0;
    return start_is_left ? d : 360.0 - d;
}

//
// message
//

void Logger::addMessage(const int32_t level, const double& x, const double& y, const char* msg,
                        const char* color)
{
    if (!accepts(level)) {
        return;
    }
    // Kind 'm', followed by the position. A colour name goes in as "(c name) " before the text,
    // and the text is appended without any cut.
    append_fixed("%ld %d m %.4f %.4f ", M_time->cycle(), static_cast<int>(level), x, y);
    if (color) {
        g_str += "(c ";
        g_str += color;
        g_str += ") ";
    }
    if (msg) {
        g_str += msg;
    }
    g_str += '\n';
}

void Logger::addMessage(const int32_t level, const double& x, const double& y, const char* msg,
                        const int r, const int g, const int b)
{
    if (!accepts(level)) {
        return;
    }
    append_fixed("%ld %d m %.4f %.4f ", M_time->cycle(), static_cast<int>(level), x, y);
    // The r, g, b colour is always written, in the same "(c ...)" form.
    append_fixed("(c #%02x%02x%02x) ", hex(r), hex(g), hex(b));
    if (msg) {
        g_str += msg;
    }
    g_str += '\n';
}

void Logger::addMessage(const int32_t level, const Vector2D& pos, const char* msg,
                        const char* color)
{
    addMessage(level, pos.x, pos.y, msg, color);
}

void Logger::addMessage(const int32_t level, const Vector2D& pos, const char* msg, const int r,
                        const int g, const int b)
{
    addMessage(level, pos.x, pos.y, msg, r, g, b);
}

}  // namespace vorn
