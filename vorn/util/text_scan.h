#ifndef VORN_UTIL_TEXT_SCAN_H
#define VORN_UTIL_TEXT_SCAN_H

#include <climits>
#include <cstddef>
#include <cstdlib>

namespace vorn {

/// Bounded movement over a zero-terminated message text. No function here moves past the
/// terminating zero, so a cut-off datagram can never be read beyond its end.
namespace scan {

/// Returns p moved forward by at most n characters; stops at the terminating zero.
inline const char* advance(const char* p, std::size_t n)
{
    while (n > 0 && *p != '\0') {
        ++p;
        --n;
    }
    return p;
}

/// Returns the first position at or after p that holds c; the terminating zero when there is none.
inline const char* find(const char* p, char c)
{
    while (*p != '\0' && *p != c) {
        ++p;
    }
    return p;
}

/// Returns the first position at or after p that holds c1 or c2; the terminating zero when there is none.
inline const char* findEither(const char* p, char c1, char c2)
{
    while (*p != '\0' && *p != c1 && *p != c2) {
        ++p;
    }
    return p;
}

/// Returns the position just after the first c at or after p; the terminating zero when there is none.
inline const char* past(const char* p, char c)
{
    p = find(p, c);
    return (*p == '\0') ? p : p + 1;
}

/// Returns the first position at or after p that is not a blank; the terminating zero at most.
inline const char* skipBlanks(const char* p)
{
    while (*p == ' ') {
        ++p;
    }
    return p;
}

/// Returns true when p points at the terminating zero.
inline bool atEnd(const char* p) { return *p == '\0'; }

/// Returns the double at p read as strtod does in the "C" locale (leading white space
/// skipped; the same value to the last bit, the same end for every text); 0 when no number is
/// there. *end receives the position after the number, or p itself when nothing was read.
/// The plain decimal form is read without strtod; hexadecimal, inf, nan and values out of range
/// still go through it.
double readDouble(const char* p, const char** end);

/// Returns the base-10 integer at p read as strtol does, clamped into the int range; 0 when no
/// number is there. *end receives the position after the number, or p itself when nothing was read.
int readInt(const char* p, const char** end);

/// Returns the base-10 integer at p read as strtol does (leading white space and one sign; the
/// value saturates at LONG_MIN and LONG_MAX); 0 when no number is there. *end receives the
/// position after the number, or p itself when nothing was read.
long readLong(const char* p, const char** end);

/// Reads a word at p as sscanf's "%Ns" does (N being max_len): white space skipped, then at
/// most max_len characters up to the next white space go to word, zero-terminated (word holds
/// max_len + 1 bytes). *end receives the position after them. False, with word and *end
/// untouched, when the text ends before a word.
bool readWord(const char* p, char* word, std::size_t max_len, const char** end);

/// Returns unum when it is a uniform number (1 to 11); -1 (unknown) for anything else.
inline int checkedUnum(int unum) { return (1 <= unum && unum <= 11) ? unum : -1; }

}  // namespace scan
}  // namespace vorn

#endif
