#include <vorn/player/command_number.h>

#include <cmath>
#include <locale>
#include <ostream>

namespace vorn {

namespace {

// 10^k for k = 0 .. 15, all exact in a double.
constexpr double POW10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// a * 10^(5 - e): the six-digit scale of a for decimal exponent e; one rounding only, since
// the power is exact.
double scale_to_six_digits(const double a, const int e)
{
    const int k = 5 - e;
    return k >= 0 ? a * POW10[k] : a / POW10[-k];
}

}  // namespace

int format_default_double(const double v, char* buf)
{
    if (v == 0.0) {
        int n = 0;
        if (std::signbit(v)) {
            buf[n++] = '-';
        }
        buf[n++] = '0';
        return n;
    }
    const double a = std::fabs(v);
    if (!(a >= 9e-5 && a < 1e6)) {  // also NaN
        return 0;
    }

    // The decimal exponent e of a: 10^e <= a < 10^(e+1), found on the scaled value.
    int e = 5;
    double scaled = scale_to_six_digits(a, e);
    while (scaled < 100000.0 && e > -5) {
        --e;
        scaled = scale_to_six_digits(a, e);
    }
    // scaled is within a relative 2^-53 of the exact value, below 10^6 + 1: an absolute
    // error under 2e-10. Near a tie the exact decimal would decide: leave it to printf.
    const double floor_scaled = std::floor(scaled);
    const double frac = scaled - floor_scaled;
    if (std::fabs(frac - 0.5) < 1e-6) {
        return 0;
    }
    long digits = static_cast<long>(floor_scaled) + (frac > 0.5 ? 1 : 0);
    if (digits >= 1000000) {
        digits /= 10;
        ++e;
    }
    if (e < -4 || e >= 6 || digits < 100000 || digits >= 1000000) {
        return 0;
    }

    char d[6];
    for (int i = 5; i >= 0; --i) {
        d[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    int last = 5;  // the last digit kept: trailing zeros of the fraction go
    while (last > e && last > 0 && d[last] == '0') {
        --last;
    }

    int n = 0;
    if (v < 0.0) {
        buf[n++] = '-';
    }
    if (e >= 0) {
        for (int i = 0; i <= e; ++i) {
            buf[n++] = d[i];
        }
        if (last > e) {
            buf[n++] = '.';
            for (int i = e + 1; i <= last; ++i) {
                buf[n++] = d[i];
            }
        }
    } else {
        buf[n++] = '0';
        buf[n++] = '.';
        for (int i = e + 1; i < 0; ++i) {
            buf[n++] = '0';
        }
        for (int i = 0; i <= last; ++i) {
            buf[n++] = d[i];
        }
    }
    return n;
}

std::ostream& write_command_number(std::ostream& os, const double v)
{
    const std::ios_base::fmtflags fancy = std::ios_base::floatfield | std::ios_base::showpos
                                          | std::ios_base::showpoint | std::ios_base::uppercase;
    if (os.precision() == 6 && os.width() == 0 && (os.flags() & fancy) == 0
        && os.getloc() == std::locale::classic()) {
        char buf[16];
        const int n = format_default_double(v, buf);
        if (n > 0) {
            return os.write(buf, n);
        }
    }
    return os << v;
}

}  // namespace vorn
