#include <vorn/util/text_scan.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <system_error>

namespace vorn {
namespace scan {

namespace {

// White space as isspace tells it in the "C" locale.
bool isSpace(const char c)
{
    return c == ' ' || ('\t' <= c && c <= '\r');
}

bool isDigit(const char c)
{
    return '0' <= c && c <= '9';
}

// The characters a decimal number can hold; from_chars stops at the first that does not fit.
bool isNumberChar(const char c)
{
    return isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// The decimal number at s (no sign, no white space) when a single rounding gives it: at most
// 19 digits whose value is at most 2^53, times or over a power of ten up to 1e22. Both factors
// are exact then, so one multiplication or division rounds the exact value once, as strtod
// does. False (nothing read) for anything else.
bool readShortDecimal(const char* s, double* value, const char** end)
{
    static constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    const char* q = s;
    for (; isDigit(*q); ++q, ++digits) {
        mantissa = mantissa * 10U + static_cast<std::uint64_t>(*q - '0');
        if (digits >= 19) {
            return false;
        }
    }
    if (*q == '.') {
        ++q;
        for (; isDigit(*q); ++q, ++digits, --exponent) {
            mantissa = mantissa * 10U + static_cast<std::uint64_t>(*q - '0');
            if (digits >= 19) {
                return false;
            }
        }
    }
    if (digits == 0) {
        return false;
    }
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        bool negative = false;
        if (*e == '-' || *e == '+') {
            negative = (*e == '-');
            ++e;
        }
        if (isDigit(*e)) {
            int n = 0;
            int exp_digits = 0;
            for (; isDigit(*e); ++e, ++exp_digits) {
                if (exp_digits >= 4) {
                    return false;
                }
                n = n * 10 + (*e - '0');
            }
            exponent += negative ? -n : n;
            q = e;
        }
    }
    if (mantissa > (std::uint64_t(1) << 53) || exponent < -22 || exponent > 22) {
        return false;
    }
    const double m = static_cast<double>(mantissa);
    *value = (exponent < 0) ? m / POWERS[-exponent] : m * POWERS[exponent];
    *end = q;
    return true;
}

// Past the white space and the sign that strtod and strtol take before a number.
const char* skipSpaceAndSign(const char* p, bool* negative)
{
    while (isSpace(*p)) {
        ++p;
    }
    *negative = (*p == '-');
    if (*p == '-' || *p == '+') {
        ++p;
    }
    return p;
}

double readByStrtod(const char* p, const char** end)
{
    char* e = nullptr;
    const double v = std::strtod(p, &e);
    *end = e;
    return v;
}

}  // namespace

double readDouble(const char* p, const char** end)
{
    bool negative = false;
    const char* s = skipSpaceAndSign(p, &negative);

    if (isDigit(*s) || *s == '.') {
        if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
            return readByStrtod(p, end);
        }
        double v = 0.0;
        if (readShortDecimal(s, &v, end)) {
            return negative ? -v : v;
        }
        const char* last = s;
        while (isNumberChar(*last)) {
            ++last;
        }
        const std::from_chars_result r = std::from_chars(s, last, v, std::chars_format::general);
        if (r.ec != std::errc()) {
            // out of range (strtod gives the infinity or the zero) or no number at all
            return readByStrtod(p, end);
        }
        *end = r.ptr;
        // rounding to nearest is symmetric, so the negated value is the one strtod rounds to
        return negative ? -v : v;
    }

    switch (*s) {
    case 'i':
    case 'I':
    case 'n':
    case 'N':
        return readByStrtod(p, end);
    default:
        *end = p;
        return 0.0;
    }
}

long readLong(const char* p, const char** end)
{
    bool negative = false;
    const char* s = skipSpaceAndSign(p, &negative);
    if (!isDigit(*s)) {
        *end = p;
        return 0;
    }

    // 18 digits stay below LONG_MAX; past them the magnitude saturates one above LONG_MAX,
    // which is -LONG_MIN
    constexpr unsigned long limit = static_cast<unsigned long>(LONG_MAX) + 1UL;
    unsigned long magnitude = 0;
    for (const char* const digits = s; isDigit(*s) && s - digits < 18; ++s) {
        magnitude = magnitude * 10UL + static_cast<unsigned long>(*s - '0');
    }
    for (; isDigit(*s); ++s) {
        const unsigned long digit = static_cast<unsigned long>(*s - '0');
        if (magnitude > (limit - digit) / 10UL) {
            magnitude = limit;
        } else {
            magnitude = magnitude * 10UL + digit;
        }
    }
    *end = s;
    if (negative) {
        return (magnitude >= limit) ? LONG_MIN : -static_cast<long>(magnitude);
    }
    return (magnitude >= limit) ? LONG_MAX : static_cast<long>(magnitude);
}

int readInt(const char* p, const char** end)
{
    const long v = readLong(p, end);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool readWord(const char* p, char* word, const std::size_t max_len, const char** end)
{
    const char* q = p;
    while (isSpace(*q)) {
        ++q;
    }
    const char* begin = q;
    while (*q != '\0' && !isSpace(*q) && static_cast<std::size_t>(q - begin) < max_len) {
        ++q;
    }
    if (q == begin) {
        return false;
    }
    const std::size_t len = static_cast<std::size_t>(q - begin);
    std::memcpy(word, begin, len);
    word[len] = '\0';
    *end = q;
    return true;
}

}  // namespace scan
}  // namespace vorn
