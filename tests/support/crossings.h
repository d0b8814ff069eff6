#ifndef VORN_TESTS_SUPPORT_CROSSINGS_H
#define VORN_TESTS_SUPPORT_CROSSINGS_H

#include <vorn/geom/vector_2d.h>

#include "support/expect_point.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn_test {

// Marks an output that must not be written.
inline const vorn::Vector2D UNTOUCHED(-777.0, -777.0);

// Crossings come from a square root and a few products and divisions of small numbers; 1e-9 m
// is far below any distance the callers tell apart and far above that rounding.
constexpr double CROSSING_TOL = 1.0e-9;

/// Checks an intersection result: n crossings, the first count outputs near the expected
/// points and every other output left UNTOUCHED; stops at a wrong count or an invalid point.
inline void expectCrossings(int n, const vorn::Vector2D& s1, const vorn::Vector2D& s2, int count,
                            const vorn::Vector2D& first, const vorn::Vector2D& second)
{
    ASSERT_EQ(n, count);
    if (count >= 1) {
        expect_point(s1, first, CROSSING_TOL);
    } else {
        EXPECT_EQ(s1, UNTOUCHED);
    }
    if (count == 2) {
        expect_point(s2, second, CROSSING_TOL);
    } else {
        EXPECT_EQ(s2, UNTOUCHED);
    }
}

// One row of a crossing table: a named figure, how many crossings it has with the shape under
// test and where they lie (UNTOUCHED where there is none).
template <typename Other>
struct CrossingCase {
    const char* name;
    Other other;
    int count;
    vorn::Vector2D first, second;
};

/// Checks shape.intersection(other, &s1, &s2) for every row, each traced by its name; an empty
/// table checks nothing.
template <typename Shape, typename Other>
void expectCrossingTable(const Shape& shape, const std::vector<CrossingCase<Other>>& cases)
{
    for (const CrossingCase<Other>& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::Vector2D s1 = UNTOUCHED, s2 = UNTOUCHED;
        const int n = shape.intersection(c.other, &s1, &s2);
        expectCrossings(n, s1, s2, c.count, c.first, c.second);
    }
}

}  // namespace vorn_test

#endif
