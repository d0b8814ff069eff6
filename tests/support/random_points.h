#ifndef VORN_TESTS_SUPPORT_RANDOM_POINTS_H
#define VORN_TESTS_SUPPORT_RANDOM_POINTS_H

#include <vorn/geom/vector_2d.h>

#include <random>
#include <vector>

namespace vorn_test {

/// Returns n points drawn from a std::mt19937 seeded with seed, uniform over
/// [-half_x, half_x] x [-half_y, half_y]; the same seed gives the same points; empty when
/// n <= 0.
inline std::vector<vorn::Vector2D> random_points(const unsigned seed, const int n,
                                                 const double half_x, const double half_y)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(-half_x, half_x);
    std::uniform_real_distribution<double> uy(-half_y, half_y);
    std::vector<vorn::Vector2D> points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(ux(rng), uy(rng));
    }
    return points;
}

}  // namespace vorn_test

#endif
