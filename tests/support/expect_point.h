#ifndef VORN_TESTS_SUPPORT_EXPECT_POINT_H
#define VORN_TESTS_SUPPORT_EXPECT_POINT_H

#include <vorn/geom/vector_2d.h>

#include <gtest/gtest.h>

namespace vorn_test {

/// Checks that actual is a valid point within tol of expected in x and in y; an invalid point
/// fails once and stops the check.
inline void expect_point(const vorn::Vector2D& actual, const vorn::Vector2D& expected,
                         const double tol)
{
    ASSERT_TRUE(actual.isValid()) << "expected " << expected;
    EXPECT_NEAR(actual.x, expected.x, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << actual << " vs " << expected;
}

}  // namespace vorn_test

#endif
