#ifndef VORN_PLAYER_INTERNAL_RESAMPLE_RANDOM_H
#define VORN_PLAYER_INTERNAL_RESAMPLE_RANDOM_H

#include <cstdint>
#include <random>

namespace vorn {
namespace localization_internal {

/// Seed of the generator behind the candidate resampling.
constexpr std::uint32_t RESAMPLE_SEED = 49827140;

/// Returns the process-wide generator of the resampling, seeded with RESAMPLE_SEED when
/// first asked for and never reseeded.
std::mt19937& resample_generator();

/// Returns a jitter in [-0.01, 0.01): 0.02 * x / 2^32 - 0.01 for the next output x.
double draw_jitter(std::mt19937& gen);

/// Returns an index in [0, n) from the next output x as (x / g) mod n, with the divisor g
/// of the small-integer rule; n below 1 returns 0 without drawing.
int draw_index(std::mt19937& gen, int n);

/// Returns the divisor g draw_index uses for n (n of at least 1).
std::uint32_t index_divisor(int n);

/// draw_index with its divisor for n (from index_divisor) given.
int draw_index(std::mt19937& gen, int n, std::uint32_t divisor);

}  // namespace localization_internal
}  // namespace vorn

#endif
