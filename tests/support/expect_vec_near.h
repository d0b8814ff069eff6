#ifndef VORN_TESTS_SUPPORT_EXPECT_VEC_NEAR_H
#define VORN_TESTS_SUPPORT_EXPECT_VEC_NEAR_H

#include <vorn/geom/vector_2d.h>

#include <gtest/gtest.h>

namespace vorn_test {

/// Round-off of a few arithmetic steps on a position or a velocity.
constexpr double VEC_NEAR_EPS = 1e-9;

}  // namespace vorn_test

/// Expects two vectors equal in x and in y up to VEC_NEAR_EPS, naming the actual expression.
#define EXPECT_VEC_NEAR(expected, actual)                                         \
    do {                                                                          \
        const vorn::Vector2D e_ = (expected);                                     \
        const vorn::Vector2D a_ = (actual);                                       \
        EXPECT_NEAR(e_.x, a_.x, vorn_test::VEC_NEAR_EPS) << "x of " #actual;      \
        EXPECT_NEAR(e_.y, a_.y, vorn_test::VEC_NEAR_EPS) << "y of " #actual;      \
    } while (0)

#endif
