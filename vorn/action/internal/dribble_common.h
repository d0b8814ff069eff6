#ifndef VORN_ACTION_INTERNAL_DRIBBLE_COMMON_H
#define VORN_ACTION_INTERNAL_DRIBBLE_COMMON_H

// Small helpers shared by the dribble's units.

#include <vorn/geom/vector_2d.h>

#include <cmath>

namespace vorn {
namespace dribble_internal {

/// Most turns a turn count goes to: real turns take a handful, and a speed beyond any real
/// one (a turn of almost nothing) must not keep the count going.
constexpr int MAX_TURNS = 1000;

/// The sum of the first n terms of a series starting at 1 with ratio r: (1 - r^n) / (1 - r),
/// n itself when r is 1.
inline double series_term(const double r, const int n)
{
    const double denom = 1.0 - r;
    if (std::fabs(denom) <= 1.0e-12) {
        return static_cast<double>(n);
    }
    return (1.0 - std::pow(r, n)) / denom;
}

/// The first velocity that covers travel over the cycles of term; travel itself for a term
/// too small to divide by.
inline Vector2D first_velocity(const Vector2D& travel, const double term)
{
    return std::fabs(term) <= 1.0e-6 ? travel : travel / term;
}

}  // namespace dribble_internal
}  // namespace vorn

#endif
