#ifndef VORN_COMMON_POSITIONAL_READER_H
#define VORN_COMMON_POSITIONAL_READER_H

// Cursor over parameter message text: whitespace-separated numbers, as in the positional
// (pre-version-8) messages. A number ends at the first character that cannot continue it.

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace vorn {

class PositionalReader {
protected:
    const char* M_pos;

public:
    /// Reader at the start of msg (a null msg reads as empty text).
    explicit PositionalReader(const char* msg) : M_pos(msg ? msg : "") {}

    /// Returns true when the cursor stands at the end of the text (a value read last ran
    /// up to it).
    bool atEnd() const { return *M_pos == '\0'; }

    /// Skips blanks and the token after them; does nothing at the end of the text.
    void skipToken()
    {
        skipSpace();
        while (*M_pos != '\0' && !std::isspace(static_cast<unsigned char>(*M_pos))) {
            ++M_pos;
        }
    }

    /// Returns false (value unchanged, cursor before the text) when no decimal int in range
    /// follows the blanks at the cursor.
    bool readInt(int& value)
    {
        skipSpace();
        if (*M_pos == '\0') {
            return false;
        }
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(M_pos, &end, 10);
        if (end == M_pos || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
            return false;
        }
        M_pos = end;
        value = static_cast<int>(v);
        return true;
    }

    /// Returns false (value unchanged) when no finite real follows the blanks at the cursor.
    bool readDouble(double& value)
    {
        skipSpace();
        if (*M_pos == '\0') {
            return false;
        }
        char* end = nullptr;
        const double v = std::strtod(M_pos, &end);
        if (end == M_pos || !std::isfinite(v)) {
            return false;
        }
        M_pos = end;
        value = v;
        return true;
    }

    /// Moves the cursor past blanks.
    void skipSpace()
    {
        while (*M_pos != '\0' && std::isspace(static_cast<unsigned char>(*M_pos))) {
            ++M_pos;
        }
    }
};

}  // namespace vorn

#endif
