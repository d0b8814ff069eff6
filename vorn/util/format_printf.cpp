/*
 * Formats printf-style text into a caller's buffer, handling the common conversions with
 * std::to_chars and handing any format it does not fully take to std::vsnprintf. format_fast walks
 * the format and writes through an Output, which copies what fits and counts every character. On
 * false, format_printf starts over from a copy of the argument list, because the fast pass may
 * already have consumed arguments, and vsnprintf rewrites the buffer from its start. Like
 * vsnprintf's, the returned length counts the whole text even when the buffer held only part of
 * it.
 */
#include <vorn/util/format_printf.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace vorn {

namespace {

// Writes what fits of the text into the buffer and counts all of it, as vsnprintf does.
class Output {
public:
    Output(char* buf, const std::size_t size)
        : M_buf(buf),
          M_size(size)
    {
    }

    void put(const char* text, const std::size_t n)
    {
        // One byte is always kept for the terminator: with size 8, length 5 and n 4, room is 2,
        // two characters are copied and length becomes 9.
        if (M_length + 1 < M_size) {
            const std::size_t room = M_size - 1 - M_length;
            const std::size_t count = n < room ? n : room;
            // Pieces of up to 16 characters are copied byte by byte and longer ones with memcpy;
            // both copy the same bytes.
            if (count <= 16) {
                for (std::size_t i = 0; i < count; ++i) {
                    M_buf[M_length + i] = text[i];
                }
            } else {
                std::memcpy(M_buf + M_length, text, count);
            }
        }
        // Length grows by the full n even when nothing fit, so it ends as the length the whole
        // text would need.
        M_length += n;
    }

    void put(const char c)
    {
        if (M_length + 1 < M_size) {
            M_buf[M_length] = c;
        }
        ++M_length;
    }

    void fill(const char c, std::size_t n)
    {
        while (n-- > 0) {
            put(c);
        }
    }

    /// Puts the text right-justified in width with the fill character.
    void field(const char* text, const std::size_t n, const int width, const char pad = ' ')
    {
        // A width at or below the text's length adds nothing; the text is never cut to the width.
        if (width > 0 && n < static_cast<std::size_t>(width)) {
            fill(pad, static_cast<std::size_t>(width) - n);
        }
        put(text, n);
    }

    void finish()
    {
        if (M_size > 0) {
            // The terminator goes after the last written character, at most at size - 1: size 8
            // with length 9 puts it at index 7. With size 0 nothing is written at all.
            M_buf[M_length < M_size ? M_length : M_size - 1] = '\0';
        }
    }

    std::size_t length() const { return M_length; }

private:
    char* M_buf;
    std::size_t M_size;
    std::size_t M_length = 0;
};

bool is_digit(const char c)
{
    return '0' <= c && c <= '9';
}

// Reads a width or precision of at most four digits; false for a longer one.
bool read_count(const char*& p, int* count)
{
    int n = 0;
    int digits = 0;
    while (is_digit(*p)) {
        // A fifth digit sends the whole format to vsnprintf, so counts stay within 9999 and n
        // cannot overflow.
        if (++digits > 4) {
            return false;
        }
        n = n * 10 + (*p - '0');
        ++p;
    }
    *count = n;
    return true;
}

enum class Length { None, Long, LongLong, Size };

// Formats the conversions format_printf takes; false hands the format to vsnprintf.
bool format_fast(Output& out, const char* p, std::va_list args)
{
    while (*p) {
        if (*p != '%') {
            const char* end = std::strchr(p, '%');
            const std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
            out.put(p, n);
            p += n;
            continue;
        }
        ++p;
        if (*p == '%') {
            out.put('%');
            ++p;
            continue;
        }

        bool zero = false;
        if (*p == '0') {
            zero = true;
            ++p;
        }
        // Any further flag, including a second 0 after the first, and a width given by * fall
        // back.
        if (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0' || *p == '\''
            || *p == '*') {
            return false;
        }
        int width = 0;
        if (!read_count(p, &width)) {
            return false;
        }
        int precision = -1;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                // A negative * precision counts as no precision, as in printf. The argument is
                // consumed here even if the conversion later falls back, which is why the fallback
                // uses the copied list.
                precision = va_arg(args, int);
                if (precision < 0) {
                    precision = -1;
                }
                ++p;
            } else if (!read_count(p, &precision)) {
                return false;
            }
        }
        Length length = Length::None;
        if (*p == 'l') {
            ++p;
            length = Length::Long;
            if (*p == 'l') {
                ++p;
                length = Length::LongLong;
            }
        } else if (*p == 'z') {
            ++p;
            length = Length::Size;
        }

        char text[400];
        const char conversion = *p++;
        switch (conversion) {
        case 'd':
        case 'i': {
            // The 0 flag and a precision change zero padding and minimum digits for a signed
            // number, which this path does not do, so both fall back.
            if (zero || precision >= 0) {
                return false;
            }
            long long value = 0;
            switch (length) {
            case Length::None: value = va_arg(args, int); break;
            case Length::Long: value = va_arg(args, long); break;
            case Length::LongLong: value = va_arg(args, long long); break;
            // z with d reads the signed type of size_t's width.
            case Length::Size: value = va_arg(args, std::make_signed_t<std::size_t>); break;
            }
            const std::to_chars_result r = std::to_chars(text, text + sizeof(text), value);
            out.field(text, static_cast<std::size_t>(r.ptr - text), width);
            break;
        }
        case 'u':
        case 'x': {
            if (precision >= 0) {
                return false;
            }
            unsigned long long value = 0;
            switch (length) {
            case Length::None: value = va_arg(args, unsigned); break;
            case Length::Long: value = va_arg(args, unsigned long); break;
            case Length::LongLong: value = va_arg(args, unsigned long long); break;
            case Length::Size: value = va_arg(args, std::size_t); break;
            }
            const std::to_chars_result r =
                std::to_chars(text, text + sizeof(text), value, conversion == 'x' ? 16 : 10);
            out.field(text, static_cast<std::size_t>(r.ptr - text), width, zero ? '0' : ' ');
            break;
        }
        case 'c': {
            if (zero || precision >= 0 || length != Length::None) {
                return false;
            }
            // A char passed to a variadic call is promoted to int, so it is read as int.
            const char c = static_cast<char>(va_arg(args, int));
            out.field(&c, 1, width);
            break;
        }
        case 's': {
            if (zero || length != Length::None) {
                return false;
            }
            const char* s = va_arg(args, const char*);
            if (!s) {
                return false;  // the C library's own text for a null string
            }
            // With a precision, strnlen reads at most that many bytes, so the string need not be
            // terminated within them.
            const std::size_t n = precision >= 0
                                      ? ::strnlen(s, static_cast<std::size_t>(precision))
                                      : std::strlen(s);
            out.field(s, n, width);
            break;
        }
        case 'f': {
            // l has no effect on %f and is taken. Other lengths and the 0 flag fall back.
            if (zero || (length != Length::None && length != Length::Long)) {
                return false;
            }
            const double value = va_arg(args, double);
            const int digits = precision >= 0 ? precision : 6;
            // Keeps the text within the 400-byte buffer. The largest double has 309 integer
            // digits, so sign, point and 40 decimals still fit.
            if (digits > 40) {
                return false;
            }
            // Fixed notation with a precision is printf's %f, rounding included.
            const std::to_chars_result r = std::to_chars(
                text, text + sizeof(text), value, std::chars_format::fixed, digits);
            if (r.ec != std::errc()) {
                return false;
            }
            out.field(text, static_cast<std::size_t>(r.ptr - text), width);
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

}  // namespace

int format_printf(char* buf, const std::size_t size, const char* format, std::va_list args)
{
    std::va_list again;
    va_copy(again, args);
    Output out(buf, size);
    int n = -1;
    // A length past INT_MAX cannot be returned as an int, so vsnprintf reports that case itself.
    if (format_fast(out, format, args) && out.length() <= static_cast<std::size_t>(INT_MAX)) {
        out.finish();
        n = static_cast<int>(out.length());
    } else {
        n = std::vsnprintf(buf, size, format, again);
    }
    va_end(again);
    return n;
}

}  // namespace vorn
