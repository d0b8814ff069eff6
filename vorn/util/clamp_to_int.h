#ifndef VORN_UTIL_CLAMP_TO_INT_H
#define VORN_UTIL_CLAMP_TO_INT_H

// The one conversion of a computed real (a cycle count from a distance and a speed, a table
// index from an angle) to an int. A bare cast of a value outside the int range, or of a NaN,
// is undefined behaviour; this one is defined for every input.

namespace vorn {

/// Returns value truncated towards zero, as static_cast<int> does, kept within [lo, hi]:
/// lo for anything at or below lo (-inf included), hi for anything at or above hi (+inf
/// included), nan_value for a NaN. Requires lo <= hi.
///
/// Example: clamp_to_int(std::ceil(dist / speed), 0, 1000, 1000) is a cycle count of at most
/// 1000, and 1000 when the distance or the speed was not a number.
constexpr int clamp_to_int(const double value, const int lo, const int hi, const int nan_value)
{
    if (value != value) {
        return nan_value;
    }
    if (value <= lo) {
        return lo;
    }
    if (value >= hi) {
        return hi;
    }
    return static_cast<int>(value);
}

}  // namespace vorn

#endif
