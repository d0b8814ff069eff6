#include <vorn/util/soccer_math.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using vorn::Vector2D;

namespace {

// Results worked out by hand are given to about six significant digits.
constexpr double kHandTol = 1.0e-4;

struct LengthCase {
    double first, sum, ratio, expected;
};

TEST(SoccerMath, LengthOfGeometricSeries)
{
    const LengthCase cases[] = {
        {2.7, 20.0, 0.94, 9.4995},
        {3.0, 49.0, 0.94, 63.224},
        {3.0, 50.0, 0.94, -1.0},  // the whole series is exactly 50: never reached
        {1.0, 0.0, 0.94, 0.0},
        {0.0, 10.0, 0.94, -1.0},
        {1.0, -1.0, 0.94, -1.0},
        {1.0, 10.0, 0.0, -1.0},
        {2.0, 10.0, 1.0, 5.0},  // no decay: sum / first term
    };
    for (const LengthCase& c : cases) {
        EXPECT_NEAR(vorn::calc_length_geom_series(c.first, c.sum, c.ratio), c.expected, 1.0e-3)
            << c.first << " " << c.sum << " " << c.ratio;
    }
}

TEST(SoccerMath, FirstTermFromCount)
{
    EXPECT_DOUBLE_EQ(vorn::calc_first_term_geom_series(20.0, 0.94, 1), 20.0);
    EXPECT_NEAR(vorn::calc_first_term_geom_series(20.0, 0.94, 10), 2.60087, kHandTol);
    // No steps: everything in one step rather than a division by zero.
    EXPECT_DOUBLE_EQ(vorn::calc_first_term_geom_series(20.0, 0.94, 0), 20.0);
    EXPECT_DOUBLE_EQ(vorn::calc_first_term_geom_series(20.0, 1.0, 4), 5.0);
    // 0.94^1e9 underflows to 0: the whole sum times (1 - ratio), at once.
    EXPECT_NEAR(vorn::calc_first_term_geom_series(20.0, 0.94, 1000000000), 1.2, 1.0e-12);
    EXPECT_NEAR(vorn::calc_first_term_geom_series(1.0, 0.5, 3), 4.0 / 7.0, 1.0e-15);
}

TEST(SoccerMath, FirstTermFromLastTerm)
{
    EXPECT_NEAR(vorn::calc_first_term_geom_series_last(0.5, 20.0, 0.94), 1.776596, 1.0e-5);
    EXPECT_NEAR(vorn::calc_first_term_geom_series_last(0.0, 20.0, 0.94), 1.2, 1.0e-12);
    EXPECT_DOUBLE_EQ(vorn::calc_first_term_geom_series_last(-1.0, 100.0, 0.94), -1.0);
    EXPECT_DOUBLE_EQ(vorn::calc_first_term_geom_series_last(0.5, 20.0, 1.0), 0.5);
}

TEST(SoccerMath, KickRateFallsWithDistanceAndDirection)
{
    // kick_power_rate 0.027, ball_size 0.085, player_size 0.3, kickable_margin 0.7
    struct Case {
        double dist, dir_diff, expected;
    };
    const Case cases[] = {
        {0.385, 0.0, 0.027},      // touching the body, straight ahead
        {1.085, 180.0, 0.0135},   // edge of the kickable area, straight behind
        {1.085, -180.0, 0.0135},  // the side of the direction does not matter
        {0.735, 90.0, 0.027 * (1.0 - 0.125 - 0.125)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(vorn::kick_rate(c.dist, c.dir_diff, 0.027, 0.085, 0.3, 0.7), c.expected,
                    1.0e-12)
            << c.dist << " " << c.dir_diff;
    }
    // Without a kickable margin only the direction counts, never a division by zero.
    EXPECT_DOUBLE_EQ(vorn::kick_rate(0.5, 90.0, 0.027, 0.085, 0.3, 0.0), 0.027 * 0.875);
}

TEST(SoccerMath, EffectiveTurnShrinksWithSpeed)
{
    EXPECT_DOUBLE_EQ(vorn::effective_turn(180.0, 0.0, 5.0), 180.0);
    EXPECT_DOUBLE_EQ(vorn::effective_turn(180.0, 1.0, 5.0), 30.0);
    EXPECT_DOUBLE_EQ(vorn::effective_turn(-90.0, 0.4, 5.0), -30.0);
}

TEST(SoccerMath, InertiaDistances)
{
    for (double decay : {0.0, 0.4, 0.94}) {
        EXPECT_DOUBLE_EQ(vorn::inertia_n_step_distance(2.0, 0, decay), 0.0);
        EXPECT_DOUBLE_EQ(vorn::inertia_n_step_distance(2.0, 1, decay), 2.0);
    }
    EXPECT_NEAR(vorn::inertia_n_step_distance(1.0, 2, 0.5), 1.5, 1.0e-12);
    EXPECT_NEAR(vorn::inertia_final_distance(2.7, 0.94), 45.0, 1.0e-9);
    EXPECT_DOUBLE_EQ(vorn::inertia_n_step_distance(2.0, 3, 1.0), 6.0);
    EXPECT_DOUBLE_EQ(vorn::inertia_final_distance(2.0, 1.0), 2.0);
}

TEST(SoccerMath, FinalDistanceDividesForADecayNextToOne)
{
    // Only a decay of exactly 1 leaves the speed undivided; just below or above it, the
    // distance is the speed over 1 - decay.
    const struct {
        double decay;
        double expected;
    } cases[] = {
        {0.9999995, 2.0e6},
        {1.0 - 1.0e-7, 1.0e7},
        {1.0000005, -2.0e6},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(vorn::inertia_final_distance(1.0, c.decay), c.expected,
                    std::fabs(c.expected) * 1.0e-9)
            << c.decay;
    }
}

TEST(SoccerMath, InertiaVectors)
{
    const Vector2D pos(1.0, -1.0);
    const Vector2D vel(1.0, 2.0);
    const Vector2D two = vorn::inertia_n_step_point(pos, vel, 2, 0.5);
    EXPECT_NEAR(two.x, 2.5, 1.0e-12);
    EXPECT_NEAR(two.y, 2.0, 1.0e-12);
    const Vector2D rest = vorn::inertia_final_point(pos, vel, 0.5);
    EXPECT_NEAR(rest.x, 3.0, 1.0e-12);
    EXPECT_NEAR(rest.y, 3.0, 1.0e-12);
    // A decay within 1e-6 of 1 leaves the velocity undivided.
    const Vector2D undivided = vorn::inertia_final_travel(vel, 1.0 - 1.0e-7);
    EXPECT_DOUBLE_EQ(undivided.x, 1.0);
    EXPECT_DOUBLE_EQ(undivided.y, 2.0);
    const Vector2D no_decay = vorn::inertia_n_step_travel(vel, 3, 1.0);
    EXPECT_DOUBLE_EQ(no_decay.x, 3.0);
    EXPECT_DOUBLE_EQ(no_decay.y, 6.0);
}

TEST(SoccerMath, Unquantisation)
{
    EXPECT_NEAR(vorn::unquantize_min(10.0, 0.1), 9.48774, kHandTol);
    EXPECT_NEAR(vorn::unquantize_max(10.0, 0.1), 10.48557, kHandTol);
    EXPECT_NEAR(vorn::unquantize_error(10.0, 0.1), 0.99783, kHandTol);
    EXPECT_NEAR(vorn::unquantize_error(1.0, 0.1), 0.19056, kHandTol);
}

TEST(SoccerMath, UnquantisationOfADistanceBelowFiveCentimetres)
{
    // The server reports 0.0 for an object within about 5 cm: the lower bound is 0 and the
    // error is the upper bound, exp((rint(log(0.05) / q) + 0.5) q).
    const struct {
        double dist;
        double qstep;
        double max;
    } cases[] = {
        {0.0, 0.1, std::exp(-29.5 * 0.1)},
        {0.04, 0.1, std::exp(-29.5 * 0.1)},
        {0.05, 0.1, std::exp(-29.5 * 0.1)},  // rint(0.5) is 0
        {0.0, 0.01, std::exp(-299.5 * 0.01)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dist);
        EXPECT_EQ(vorn::unquantize_min(c.dist, c.qstep), 0.0);
        EXPECT_NEAR(vorn::unquantize_max(c.dist, c.qstep), c.max, 1.0e-9);
        EXPECT_NEAR(vorn::unquantize_error(c.dist, c.qstep), c.max, 1.0e-9);
    }
    // From 0.1 on the lower bound is the formula's: exp(-30.5 x 0.1) - 1e-10.
    EXPECT_NEAR(vorn::unquantize_min(0.1, 0.1), std::exp(-3.05) - 1.0e-10, 1.0e-12);
}

TEST(SoccerMath, Wind)
{
    Vector2D error(9.0, 9.0);
    const Vector2D none = vorn::wind_effect(1.0, 60.0, 0.0, 30.0, 10000.0, 0.1, &error);
    EXPECT_DOUBLE_EQ(none.x, 0.0);
    EXPECT_DOUBLE_EQ(none.y, 0.0);
    EXPECT_DOUBLE_EQ(error.x, 0.0);
    EXPECT_DOUBLE_EQ(error.y, 0.0);

    // force 10 at 540 degrees acts as 180: w = (-10, 0); scale = 2 / (1 * 4) = 0.5.
    const Vector2D back = vorn::wind_effect(2.0, 1.0, 10.0, 540.0, 4.0, 0.2, &error);
    EXPECT_NEAR(back.x, -5.0, 1.0e-9);
    EXPECT_NEAR(back.y, 0.0, 1.0e-9);
    EXPECT_NEAR(error.x, -1.0, 1.0e-9);
    EXPECT_NEAR(error.y, 0.0, 1.0e-9);

    const Vector2D weightless = vorn::wind_effect(2.0, 0.0, 10.0, 0.0, 4.0, 0.2, nullptr);
    EXPECT_DOUBLE_EQ(weightless.x, 0.0);
    EXPECT_DOUBLE_EQ(weightless.y, 0.0);
}

std::uint64_t bits_of(const double& x)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof(b));
    return b;
}

// The table must give std::pow's bits for every decay and count, also once more decays are in
// use than it holds (it is emptied and refilled), for counts outside it, and for decays whose
// bits differ only in the sign or lie next to each other.
TEST(SoccerMath, DecayPowerIsStdPow)
{
    std::vector<double> decays = { 0.94, 0.4, 0.0, -0.0, 1.0, -0.5, 2.0,
                                   std::nextafter(0.4, 1.0), std::nextafter(0.4, 0.0),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity() };
    for (int i = 0; i < 150; ++i) {
        decays.push_back(0.3 + 0.0037 * i);  // far more than the table holds
    }
    for (int round = 0; round < 3; ++round) {
        for (int n = -3; n <= 140; ++n) {
            for (const double& decay : decays) {
                const double got = vorn::decay_power(decay, n);
                ASSERT_EQ(bits_of(got), bits_of(std::pow(decay, n)))
                    << "decay " << decay << " n " << n << " round " << round;
            }
        }
    }
    // Two decays in turn, the case of a ball and a player in one loop.
    for (int n = 0; n < 130; ++n) {
        ASSERT_EQ(bits_of(vorn::decay_power(0.94, n)), bits_of(std::pow(0.94, n)));
        ASSERT_EQ(bits_of(vorn::decay_power(0.4, n)), bits_of(std::pow(0.4, n)));
    }
}

}  // namespace
