#ifndef VORN_GEOM_MATH_UTIL_H
#define VORN_GEOM_MATH_UTIL_H

#include <algorithm>

namespace vorn {

/// Returns value clamped to [low, high] as min(max(low, value), high); when low > high the
/// result is high. The result refers to one of the arguments.
template <typename T>
inline const T& bound(const T& low, const T& value, const T& high)
{
    return std::min(std::max(low, value), high);
}

/// Returns the same clamp as bound(): min(max(low, value), high); low > high gives high.
template <typename T>
inline const T& min_max(const T& low, const T& value, const T& high)
{
    return std::min(std::max(low, value), high);
}

/// Returns 1.0 when x > 0 and -1.0 otherwise: the sign of 0 (and of NaN) is -1.
template <typename T>
inline double sign(const T& x)
{
    return x > T(0) ? 1.0 : -1.0;
}

}  // namespace vorn

#endif
