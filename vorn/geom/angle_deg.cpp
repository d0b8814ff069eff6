#include <vorn/geom/angle_deg.h>

#include <algorithm>
#include <array>
#include <iostream>

namespace vorn {

namespace {

// True when x lies strictly inside (lo, hi).
inline bool open_contains(const double lo, const double hi, const double x)
{
    return lo < x && x < hi;
}

// Writes the smallest and largest of the first n candidates to the outputs that exist.
void write_extremes(const std::array<double, 4>& candidates, const std::size_t n,
                    double* min_out, double* max_out)
{
    const auto [lo, hi] = std::minmax_element(candidates.begin(), candidates.begin() + n);
    if (min_out) {
        *min_out = *lo;
    }
    if (max_out) {
        *max_out = *hi;
    }
}

// The error range must be a number in [0, 180]; NaN is refused too.
bool valid_error_range(const double angle_err)
{
    return angle_err >= 0.0 && angle_err <= 180.0;
}

void write_full_range(double* min_out, double* max_out)
{
    if (min_out) {
        *min_out = -1.0;
    }
    if (max_out) {
        *max_out = 1.0;
    }
}

}  // namespace

bool AngleDeg::isWithin(const AngleDeg& left, const AngleDeg& right) const
{
    if (left.isLeftEqualOf(right)) {
        // arc shorter than a half turn
        return left.isLeftEqualOf(*this) && this->isLeftEqualOf(right);
    }
    // a half turn or longer
    return this->isLeftEqualOf(right) || left.isLeftEqualOf(*this);
}

void AngleDeg::sinMinMax(const double& angle_err, double* minsin, double* maxsin) const
{
    if (!valid_error_range(angle_err)) {
        std::cerr << "AngleDeg::sinMinMax() invalid error range. " << angle_err << std::endl;
        write_full_range(minsin, maxsin);
        return;
    }

    const double lo = M_degree - angle_err;
    const double hi = M_degree + angle_err;

    std::array<double, 4> candidates{};
    std::size_t n = 0;
    if (open_contains(lo, hi, -90.0) || open_contains(lo, hi, 270.0)) {
        candidates[n++] = -1.0;
    }
    if (open_contains(lo, hi, 90.0) || open_contains(lo, hi, -270.0)) {
        candidates[n++] = 1.0;
    }
    candidates[n++] = std::sin(lo * DEG2RAD);
    candidates[n++] = std::sin(hi * DEG2RAD);

    write_extremes(candidates, n, minsin, maxsin);
}

void AngleDeg::cosMinMax(const double& angle_err, double* mincos, double* maxcos) const
{
    if (!valid_error_range(angle_err)) {
        std::cerr << "AngleDeg::cosMinMax() invalid error range. " << angle_err << std::endl;
        write_full_range(mincos, maxcos);
        return;
    }

    const double lo = M_degree - angle_err;
    const double hi = M_degree + angle_err;

    std::array<double, 4> candidates{};
    std::size_t n = 0;
    if (open_contains(lo, hi, -180.0) || open_contains(lo, hi, 180.0)) {
        candidates[n++] = -1.0;
    }
    if (open_contains(lo, hi, 0.0)) {
        candidates[n++] = 1.0;
    }
    candidates[n++] = std::cos(lo * DEG2RAD);
    candidates[n++] = std::cos(hi * DEG2RAD);

    write_extremes(candidates, n, mincos, maxcos);
}

AngleDeg AngleDeg::bisect(const AngleDeg& left, const AngleDeg& right)
{
    const double diff = normalize_angle(right.degree() - left.degree());
    const AngleDeg mid(left.degree() + diff * 0.5);  // middle of the shorter arc
    // diff > 0: right is reached from left by a positive turn of at most a half turn, so
    // mid lies on the wanted arc. An exact half turn counts as positive here (isLeftOf
    // would call it neither and pick the wrong side).
    if (diff > 0.0) {
        return mid;
    }
    return AngleDeg(mid.degree() + 180.0);
}

}  // namespace vorn
