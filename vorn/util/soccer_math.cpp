/*
 * Computes the out-of-line parts of the simulator formulas: the slow path of the per-thread decay
 * power table, the bounds of the server's logarithmic distance quantisation, and the wind effect.
 * The inline decay_power tries only a decay's home slot, then calls decay_power_lookup, which
 * probes, claims a slot and fills one power per call.
 */
#include <vorn/util/soccer_math.h>

#include <vorn/geom/angle_deg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace soccer_math_internal {

double decay_power_lookup(const double& decay, const int n)
{
    // When three quarters of the slots are taken, the table is emptied and refilled.
    constexpr unsigned MAX_USED = DECAY_SLOTS * 3 / 4;

    // Powers outside the table's range bypass it.
    if (n < 0 || n >= DECAY_POWERS) {
        return std::pow(decay, n);
    }
    DecayPowerTable& table = t_decay_powers;
    std::uint64_t key = 0;
    std::memcpy(&key, &decay, sizeof(key));
    const unsigned home = decay_home_slot(key);
    unsigned i = home;
    // Linear probing from the home slot. The three-quarter fill limit always leaves an empty slot,
    // so this walk ends.
    while (table.used[i] && table.key[i] != key) {
        i = (i + 1) & (DECAY_SLOTS - 1);
    }
    if (!table.used[i]) {
        if (table.used_count >= MAX_USED) {
            // Clearing the used flags is enough, because a slot's known bits are zeroed whenever
            // it is claimed.
            for (bool& used : table.used) {
                used = false;
            }
            table.used_count = 0;
            i = home;
        }
        ++table.used_count;
        table.used[i] = true;
        table.key[i] = key;
        for (std::uint64_t& bits : table.known[i]) {
            bits = 0;
        }
    }
    // There is one bit per power: n = 70 uses word 1, bit 6.
    std::uint64_t& bits = table.known[i][n >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (n & 63);
    if (!(bits & bit)) {
        table.value[i][n] = std::pow(decay, n);
        bits |= bit;
    }
    return table.value[i][n];
}

}  // namespace soccer_math_internal

double unquantize_min(const double& dist, const double& qstep)
{
    // A seen distance below 0.05 (the server's 0.0 for an object within about 5 cm) has
    // no positive lower bound to take the logarithm of: the bound is 0.
    const double lower = (std::rint(dist / 0.1) - 0.5) * 0.1;
    if (!(lower > 0.0)) {
        return 0.0;
    }
    // Snaps the logarithm to the qstep grid and takes half a step down. For dist 1.0 and qstep
    // 0.1, lower is 0.95, rint(-0.513) = -1, and exp(-0.15) ≈ 0.861.
    return std::max(0.0, std::exp((std::rint(std::log(lower) / qstep) - 0.5) * qstep)
                             - SERVER_EPS);
}

double unquantize_max(const double& dist, const double& qstep)
{
    // Mirrors unquantize_min with half steps added. For dist 1.0 and qstep 0.1, rint(log(1.05) /
    // 0.1) = 0, and exp(0.05) ≈ 1.051.
    return std::exp((std::rint(std::log((std::rint(dist / 0.1) + 0.5) * 0.1) / qstep) + 0.5)
                    * qstep)
           - SERVER_EPS;
}

double unquantize_error(const double& see_dist, const double& qstep)
{
    return std::fabs(unquantize_max(see_dist, qstep) - unquantize_min(see_dist, qstep));
}

Vector2D wind_effect(const double& speed, const double& weight, const double& wind_force,
                     const double& wind_dir, const double& wind_weight, const double& wind_rand,
                     Vector2D* wind_error)
{
    const double dir_rad = AngleDeg::normalize_angle(wind_dir) * 0.017453292519943295;
    const Vector2D wind(wind_force * std::cos(dir_rad), wind_force * std::sin(dir_rad));
    const double mass = weight * wind_weight;
    // A zero weight or zero wind_weight gives no wind instead of a division by zero.
    const double scale = (mass == 0.0 ? 0.0 : speed / mass);
    if (wind_error) {
        *wind_error = wind * (scale * wind_rand);
    }
    return wind * scale;
}

}  // namespace vorn
