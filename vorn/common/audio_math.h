// Rounding and clamping shared by the say-message encodings.
#ifndef VORN_COMMON_AUDIO_MATH_H
#define VORN_COMMON_AUDIO_MATH_H

#include <cmath>
#include <cstdint>

namespace vorn {
namespace audio {

/// Returns v rounded to the nearest integer with ties to even (current rounding mode); NaN stays NaN.
inline double nint(const double v)
{
    return std::nearbyint(v);
}

/// Returns lo when v is not greater than lo (NaN included), hi when v is greater than hi, else v.
inline double clampValue(const double v, const double lo, const double hi)
{
    if (!(v > lo)) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

/// Returns clamp(nint(v), lo, hi) as an integer; NaN gives lo.
inline std::int64_t clampIndex(const double v, const std::int64_t lo, const std::int64_t hi)
{
    return static_cast<std::int64_t>(clampValue(nint(v), static_cast<double>(lo), static_cast<double>(hi)));
}

/// Returns the least significant field of the given radix and removes it from value.
inline std::int64_t takeField(std::int64_t& value, const std::int64_t radix)
{
    const std::int64_t field = value % radix;
    value /= radix;
    return field;
}

} // namespace audio
} // namespace vorn

#endif
