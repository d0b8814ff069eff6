#include <vorn/util/soccer_math.h>

#include <vorn/geom/angle_deg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn {

double decay_power(const double& decay, const int n)
{
    // The powers of the decays in use (the ball's and the player types'), each computed by
    // std::pow on first use; a new decay takes the slots in turn.
    constexpr int POWERS = 64;
    constexpr int SLOTS = 16;
    struct Slot {
        std::uint64_t key;
        std::uint64_t known;  // bit i: value[i] is set
        double value[POWERS];
    };
    thread_local Slot slots[SLOTS] = {};
    thread_local int next_slot = 0;

    if (n < 0 || n >= POWERS) {
        return std::pow(decay, n);
    }
    std::uint64_t key = 0;
    std::memcpy(&key, &decay, sizeof(key));
    Slot* slot = nullptr;
    for (Slot& s : slots) {
        if (s.key == key) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        slot = &slots[next_slot];
        next_slot = (next_slot + 1) % SLOTS;
        slot->key = key;
        slot->known = 0;
    }
    const std::uint64_t bit = std::uint64_t{1} << n;
    if (!(slot->known & bit)) {
        slot->value[n] = std::pow(decay, n);
        slot->known |= bit;
    }
    return slot->value[n];
}

double unquantize_min(const double& dist, const double& qstep)
{
    // A seen distance below 0.05 (the server's 0.0 for an object within about 5 cm) has
    // no positive lower bound to take the logarithm of: the bound is 0.
    const double lower = (std::rint(dist / 0.1) - 0.5) * 0.1;
    if (!(lower > 0.0)) {
        return 0.0;
    }
    return std::max(0.0, std::exp((std::rint(std::log(lower) / qstep) - 0.5) * qstep)
                             - SERVER_EPS);
}

double unquantize_max(const double& dist, const double& qstep)
{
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
    const double scale = (mass == 0.0 ? 0.0 : speed / mass);
    if (wind_error) {
        *wind_error = wind * (scale * wind_rand);
    }
    return wind * scale;
}

}  // namespace vorn
