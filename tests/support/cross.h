#ifndef VORN_TESTS_SUPPORT_CROSS_H
#define VORN_TESTS_SUPPORT_CROSS_H

#include <vorn/geom/vector_2d.h>

namespace vorn_test {

/// Returns the cross product of a - o and b - o: positive when o, a, b turn counter-clockwise
/// (y up), negative clockwise, 0 when they are collinear or any two coincide.
inline double cross(const vorn::Vector2D& o, const vorn::Vector2D& a, const vorn::Vector2D& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace vorn_test

#endif
