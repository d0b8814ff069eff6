/*
 * Compares vorn::format_printf with std::vsnprintf byte for byte. Each call writes into a buffer
 * of size + 1 bytes filled with '#'. The written text, the terminator and any byte left untouched
 * past the limit must all agree, and so must the returned count. Fixed-point conversions are
 * checked over edge values, values near rounding ties and random values. Integer, string,
 * character and other conversions, and truncation at small buffer sizes, are checked with fixed
 * formats.
 */
#include <vorn/util/format_printf.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The entire buffer after a call, and the value the call returned.
struct Result {
    std::string text;
    int n;
};

#if defined(__GNUC__)
// Lets the compiler check each call's arguments against its format string, as it does for printf;
// argument 2 is the format and the variadic arguments start at 3.
__attribute__((format(printf, 2, 3)))
#endif
Result fast(const std::size_t size, const char* format, ...)
{
    // The buffer is one byte longer than the size passed in and filled with '#', so a write past
    // the allowed size shows up as a changed sentinel.
    std::string buf(size + 1, '#');
    va_list args;
    va_start(args, format);
    const int n = vorn::format_printf(buf.data(), size, format, args);
    va_end(args);
    return { buf, n };
}

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
Result libc(const std::size_t size, const char* format, ...)
{
    std::string buf(size + 1, '#');
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf.data(), size, format, args);
    va_end(args);
    return { buf, n };
}

// Same text in the buffer (the whole buffer, bytes past the end included) and same count.
#define EXPECT_SAME(size, ...)                                   \
    do {                                                         \
        const Result a = fast(size, __VA_ARGS__);                \
        const Result b = libc(size, __VA_ARGS__);                \
        EXPECT_EQ(a.text, b.text) << #__VA_ARGS__;               \
        EXPECT_EQ(a.n, b.n) << #__VA_ARGS__;                     \
    } while (0)

TEST(FormatPrintf, FixedPointMatchesTheCLibraryOverRandomAndEdgeValues)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double edges[] = { 0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.005, 2.675,
                             0.05, 0.15, 0.25, 0.35, 9.995, 99.995, -0.0004, 1.0e-320,
                             5.0e-324, 1.0e15 + 0.5, 1.0e22, 1.0e300, -1.7976931348623157e308,
                             std::numeric_limits<double>::max(), inf, -inf, nan, -nan };
    for (const double v : edges) {
        EXPECT_SAME(512, "%.0f|%.1f|%.2f|%.3f|%.4f|%f|%lf|%.10f", v, v, v, v, v, v, v, v);
        EXPECT_SAME(512, "%6.2f|%4.2f|%3f|%12.4f", v, v, v, v);
    }

    // A fixed seed gives the same 20000 values on every run, so a failure can be reproduced.
    std::mt19937 rng(4545);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes span roughly 1e-12 to 1e12. This covers fractions that round to zero at every
        // precision tested, as well as values with many integer digits.
        const double v = unit(rng) * std::pow(10.0, exponent(rng));
        EXPECT_SAME(256, "%.1f %.2f %.3f %.4f %f %.0f", v, v, v, v, v, v);
    }
    // Values that sit on a rounding tie at two and four decimals.
    for (int k = -2000; k <= 2000; ++k) {
        // For k = 1 the first value is 0.005 + 0.0025 = 0.0075. Its two-decimal result depends on
        // which side of the tie its binary value falls, which is where a hand-written rounder is
        // most likely to differ.
        const double v = k / 200.0 + 0.0025;
        EXPECT_SAME(64, "%.2f %.4f", v, k / 8.0);
    }
}

TEST(FormatPrintf, IntegersStringsAndCharactersMatchTheCLibrary)
{
    EXPECT_SAME(256, "%d %i %d %d %ld %lld %u %lu %zu", 0, -7, INT_MIN, INT_MAX, LONG_MIN,
                LLONG_MAX, UINT_MAX, ULONG_MAX, static_cast<std::size_t>(12345));
    EXPECT_SAME(256, "%x %02x %02x %08x %lx|%2d|%5d|%-3d|%+d|% d|%05d", 0u, 5u, 255u, 0xbeefu,
                0xfffffffffUL, 7, -42, 3, 3, 3, -3);
    EXPECT_SAME(256, "[%s] [%10s] [%.3s] [%.*s] [%.*s] [%-6s] [%s]", "abc", "right", "truncate",
                2, "xyz", -1, "all", "left", "");
    EXPECT_SAME(256, "%c%c%c|%3c|%%|100%%", 'a', 'Z', ' ', 'q');
    const char* volatile none = nullptr;  // a null the compiler cannot see
    EXPECT_SAME(256, "[%s] [%.3s]", none, none);
    // Conversions left to the C library.
    EXPECT_SAME(256, "%e %g %G %E %a %p %5.1e %o %X %#x %-8.2f|%+.1f|%08.3f", 12345.678, 0.0001,
                1e20, -3.5, 1.0, static_cast<void*>(nullptr), 2.0, 8u, 255u, 255u, 1.5, 2.0,
                -3.25);
    EXPECT_SAME(256, "%*d|%-*d|%.5d|%hd|%hhu|%Lf|%jd|%td", 4, 7, 4, 7, 42, 70000, 300, 1.5L,
                static_cast<intmax_t>(9), static_cast<ptrdiff_t>(-9));
    EXPECT_SAME(256, "no conversion at all");
    // Width and precision of 12345 produce text far longer than the 256-byte buffer. The output is
    // cut, but both functions must still return the same full length.
    EXPECT_SAME(256, "%12345d|%.12345f", 1, 1.0);
}

TEST(FormatPrintf, CutsAtTheBufferAndCountsTheWholeText)
{
    // Size 0 writes nothing and checks only the count. Middle sizes cut the text inside a
    // conversion. 30 holds every full text, the longest being the 21 characters of "1.000000e+00
    // and more".
    for (const std::size_t size : { 0, 1, 2, 5, 9, 10, 11, 30 }) {
        SCOPED_TRACE(size);
        EXPECT_SAME(size, "%ld %d M %s %.2f", 1234L, 42, "text", 3.14159);
        EXPECT_SAME(size, "%x|%c|%8s", 0xabcu, 'k', "pad");
        EXPECT_SAME(size, "%e and more", 1.0);  // the C library's path
    }
}

}  // namespace
