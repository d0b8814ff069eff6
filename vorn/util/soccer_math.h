#ifndef VORN_UTIL_SOCCER_MATH_H
#define VORN_UTIL_SOCCER_MATH_H

// Closed forms of the simulator's decaying motion, its kick rate and turn, the inverse of its
// distance quantisation and its wind formula. Ratios and decays are normally below 1; a ratio
// or decay within SERIES_EPS of 1 is treated as the limit of the formula (no decay) instead of
// dividing by zero.

#include <vorn/geom/vector_2d.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn {

/// The amount the server adds to a distance before taking its logarithm when it quantises it.
constexpr double SERVER_EPS = 1.0e-10;

/// How close to 1 a ratio or decay must be to count as 1 (no decay).
constexpr double SERIES_EPS = 1.0e-10;

/// Number of terms (unrounded) a geometric series with first term a and ratio r needs for its
/// partial sum to reach sum; 0 for a sum of 0, -1 when it never does or the input is not
/// positive. A ratio of 1 gives sum / a.
inline double calc_length_geom_series(const double& first_term, const double& sum,
                                      const double& ratio)
{
    if (first_term <= 1.0e-10 || sum < 0.0 || ratio <= 1.0e-10) {
        return -1.0;
    }
    if (sum <= 1.0e-10) {
        return 0.0;
    }
    if (std::fabs(ratio - 1.0) <= SERIES_EPS) {
        return sum / first_term;
    }
    const double t = sum * (ratio - 1.0) / first_term + 1.0;
    if (t <= 1.0e-10) {
        return -1.0;
    }
    return std::log(t) / std::log(ratio);
}

/// First term of a geometric series with the given sum, ratio and number of terms. Fewer than
/// one term gives the sum itself (everything in one step); a ratio of 1 gives sum / n.
inline double calc_first_term_geom_series(const double& sum, const double& ratio, const int len)
{
    if (len <= 0) {
        return sum;
    }
    if (std::fabs(ratio - 1.0) <= SERIES_EPS) {
        return sum / len;
    }
    // ratio to the power len by repeated squaring, so a huge count costs no time.
    double power = 1.0;
    double base = ratio;
    for (int n = len; n > 0; n >>= 1) {
        if (n & 1) {
            power *= base;
        }
        base *= base;
    }
    return sum * (1.0 - ratio) / (1.0 - power);
}

/// First term of a geometric series with the given last term, sum and ratio; the last term
/// itself when the series cannot end with it or the ratio is 1 or not positive.
inline double calc_first_term_geom_series_last(const double& last_term, const double& sum,
                                               const double& ratio)
{
    if (std::fabs(last_term) < 0.001) {
        return sum * (1.0 - ratio);
    }
    if (ratio <= 0.0 || std::fabs(ratio - 1.0) <= SERIES_EPS) {
        return last_term;
    }
    const double inverse = 1.0 / ratio;
    const double t = 1.0 + sum * (inverse - 1.0) / last_term;
    if (t < 0.001) {
        return last_term;
    }
    return last_term * std::pow(inverse, std::log(t) / std::log(inverse));
}

namespace soccer_math_internal {

constexpr int DECAY_POWERS = 128;
constexpr unsigned DECAY_SLOTS = 64;  // a power of two

/// std::pow(decay, n) for n in [0, DECAY_POWERS) of the decays in use, each set on first use,
/// in an open-addressed table keyed by the decay's bits. A set bit of known[i] always means
/// that value[i][n] is the power of the decay whose bits are key[i].
struct DecayPowerTable {
    std::uint64_t key[DECAY_SLOTS] = {};
    std::uint64_t known[DECAY_SLOTS][DECAY_POWERS / 64] = {};
    bool used[DECAY_SLOTS] = {};
    unsigned used_count = 0;
    double value[DECAY_SLOTS][DECAY_POWERS] = {};
};

inline thread_local DecayPowerTable t_decay_powers;

/// The slot a decay's bits are looked up at first.
inline unsigned decay_home_slot(const std::uint64_t key)
{
    return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 58);
}

/// decay_power when the decay's home slot does not hold the value.
double decay_power_lookup(const double& decay, int n);

}  // namespace soccer_math_internal

/// std::pow(decay, n), the same value, from tables of the decays' powers for small n.
inline double decay_power(const double& decay, const int n)
{
    using namespace soccer_math_internal;
    if (static_cast<unsigned>(n) < static_cast<unsigned>(DECAY_POWERS)) {
        std::uint64_t key = 0;
        std::memcpy(&key, &decay, sizeof(key));
        const DecayPowerTable& table = t_decay_powers;
        const unsigned i = decay_home_slot(key);
        if (table.key[i] == key && ((table.known[i][n >> 6] >> (n & 63)) & 1u)) {
            return table.value[i][n];
        }
    }
    return decay_power_lookup(decay, n);
}

/// Distance covered in n cycles from the given speed; n * speed for a decay of 1.
inline double inertia_n_step_distance(const double& initial_speed, const int n_step,
                                      const double& decay)
{
    if (std::fabs(1.0 - decay) <= SERIES_EPS) {
        return initial_speed * n_step;
    }
    return initial_speed * (1.0 - decay_power(decay, n_step)) / (1.0 - decay);
}

/// The factor of the velocity that gives the displacement in n cycles; n for a decay of 1.
inline double inertia_n_step_factor(const int n_step, const double& decay)
{
    if (std::fabs(1.0 - decay) <= SERIES_EPS) {
        return static_cast<double>(n_step);
    }
    return (1.0 - decay_power(decay, n_step)) / (1.0 - decay);
}

/// Displacement in n cycles from the given velocity; n * velocity for a decay of 1.
inline Vector2D inertia_n_step_travel(const Vector2D& initial_vel, const int n_step,
                                      const double& decay)
{
    return initial_vel * inertia_n_step_factor(n_step, decay);
}

/// Position after n cycles from the given point and velocity.
inline Vector2D inertia_n_step_point(const Vector2D& first_point, const Vector2D& first_vel,
                                     const int n_step, const double& decay)
{
    return first_point + inertia_n_step_travel(first_vel, n_step, decay);
}

/// Displacement until the object stops; the velocity itself when 1 - decay is within 1e-6 of 0.
inline Vector2D inertia_final_travel(const Vector2D& initial_vel, const double& decay)
{
    return initial_vel / (1.0 - decay);
}

/// Where the object comes to rest.
inline Vector2D inertia_final_point(const Vector2D& first_point, const Vector2D& first_vel,
                                    const double& decay)
{
    return first_point + inertia_final_travel(first_vel, decay);
}

/// Distance covered until the object stops; the speed itself for a decay of exactly 1.
inline double inertia_final_distance(const double& initial_speed, const double& decay)
{
    if (decay == 1.0) {
        return initial_speed;
    }
    return initial_speed / (1.0 - decay);
}

/// Kick power rate for a ball at distance dist from the body centre and dir_diff degrees from
/// the body direction, for a kick power rate kprate, ball size bsize, player size psize and
/// kickable margin kmargin. A margin that is not positive drops the distance term.
inline double kick_rate(const double& dist, const double& dir_diff, const double& kprate,
                        const double& bsize, const double& psize, const double& kmargin)
{
    const double dist_term = kmargin > 0.0 ? 0.25 * (dist - psize - bsize) / kmargin : 0.0;
    return kprate * (1.0 - 0.25 * std::fabs(dir_diff) / 180.0 - dist_term);
}

/// Body turn that a moment of max_moment yields at the given speed.
inline double effective_turn(const double& max_moment, const double& speed,
                             const double& inertia_moment)
{
    return max_moment / (1.0 + inertia_moment * speed);
}

/// Smallest true distance the server reports as dist with quantisation step qstep; 0 for a
/// seen distance below 0.05.
double unquantize_min(const double& dist, const double& qstep);

/// Largest true distance the server reports as dist with quantisation step qstep.
double unquantize_max(const double& dist, const double& qstep);

/// Width of the interval of true distances behind a seen distance.
double unquantize_error(const double& see_dist, const double& qstep);

/// Effect of the server's wind on an object moving at speed; wind_error, when not null,
/// receives the spread the wind's random part can add. A zero weight gives no effect.
Vector2D wind_effect(const double& speed, const double& weight, const double& wind_force,
                     const double& wind_dir, const double& wind_weight, const double& wind_rand,
                     Vector2D* wind_error);

}  // namespace vorn

#endif
