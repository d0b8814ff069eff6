#ifndef VORN_ANN_INTERNAL_UNIT_WIDTH_H
#define VORN_ANN_INTERNAL_UNIT_WIDTH_H

#include <vorn/ann/internal/number_text.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace vorn {
namespace ann_internal {

/// Gives every unit the width 2.8 times the mean distance from a unit's centre to its
/// nearest neighbour; nothing changes with fewer than two units or when that width is not
/// usable. Unit has center_, sigma_ and dist2(center).
template <class Unit>
void spread_unit_width(std::vector<Unit>& units)
{
    if (units.size() < 2) {
        return;
    }

    double total = 0.0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        double nearest2 = std::numeric_limits<double>::max();
        for (std::size_t j = 0; j < units.size(); ++j) {
            if (j == i) continue;
            const double d2 = units[i].dist2(units[j].center_);
            if (d2 < nearest2) {
                nearest2 = d2;
            }
        }
        total += std::sqrt(nearest2);
    }

    const double sigma = 2.8 * total / static_cast<double>(units.size());
    if (!is_usable_sigma(sigma)) {
        return;
    }
    for (Unit& unit : units) {
        unit.sigma_ = sigma;
    }
}

}  // namespace ann_internal
}  // namespace vorn

#endif
