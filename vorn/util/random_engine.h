#ifndef VORN_UTIL_RANDOM_ENGINE_H
#define VORN_UTIL_RANDOM_ENGINE_H

// The process-wide random engine: one 32-bit Mersenne twister, seeded once at first use with
// the current time in seconds, and a uniform real drawn from it.

#include <cstdint>
#include <random>

namespace vorn {

class RandomEngine {
public:
    using Engine = std::mt19937;

    /// The one engine of the process.
    static Engine& instance();

    /// Reseeds the engine, so that a test can repeat its draws.
    static void seed(std::uint32_t value) { instance().seed(value); }
};

/// Uniform reals in [min, max) from the process-wide engine: u (max - min) + min with u the
/// engine's next output divided by 2^32.
class UniformRNG {
private:
    double M_min;
    double M_max;

public:
    UniformRNG(const double min, const double max)
        : M_min(min),
          M_max(max)
    {
    }

    double operator()() const
    {
        const double u = static_cast<double>(RandomEngine::instance()()) / 4294967296.0;
        return u * (M_max - M_min) + M_min;
    }
};

}  // namespace vorn

#endif
