/*
 * Implements the normalised Gaussian network, where each unit's activation is the exponential of
 * its squared distance over -2 sigma^2 and the output is the activation-weighted mean of the unit
 * weights. Every unit draws its weights from one Mersenne Twister shared across the file.
 * addCenter resets all widths on each call, so after the last call the widths depend only on the
 * final set of centres. propagate and train both rely on activationShift, which rescales
 * activations when all of them underflow, so an input far from every centre still gets a mean
 * instead of 0 divided by 0.
 */
#include <vorn/ann/ngnet.h>

#include <vorn/ann/internal/number_text.h>
#include <vorn/ann/internal/unit_width.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <istream>
#include <limits>
#include <ostream>
#include <random>
#include <utility>

namespace vorn {

namespace {

/// The generator shared by all units, seeded with the current time when first used.
std::mt19937& unit_engine()
{
    static std::mt19937 s_engine(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return s_engine;
}

/// Returns the exponent d^2 / (-2 sigma^2) of the unit's activation at point.
double exponent(const NGNet::Unit& unit, const NGNet::input_array& point)
{
    // For example, a squared distance of 8 with sigma 2 gives -1, so the activation is e^-1, about
    // 0.368.
    return unit.dist2(point) / (-2.0 * unit.sigma_ * unit.sigma_);
}

/// Reads one value that must be a finite number.
bool read_value(std::istream& is, double& value)
{
    return static_cast<bool>(is >> value) && std::isfinite(value);
}

}  // namespace

NGNet::Unit::Unit()
    : center_{ { 0.0, 0.0 } },
      weights_{ { 0.0, 0.0 } },
      delta_weights_{ { 0.0, 0.0 } },
      sigma_(DEFAULT_INITIAL_SIGMA),
      delta_sigma_(0.0)
{
}

void NGNet::Unit::randomize(double min_weight, double max_weight, const double initial_sigma)
{
    // A swapped range still yields a valid distribution; equal ends make the distribution always
    // return that value.
    if (min_weight >= max_weight) {
        std::swap(min_weight, max_weight);
    }
    std::uniform_real_distribution<double> dist(min_weight, max_weight);
    for (double& w : weights_) {
        w = dist(unit_engine());
    }
    sigma_ = initial_sigma;
}

double NGNet::Unit::dist2(const input_array& point) const
{
    double d2 = 0.0;
    for (std::size_t i = 0; i < center_.size(); ++i) {
        const double d = center_[i] - point[i];
        d2 += d * d;
    }
    return d2;
}

double NGNet::Unit::calc(const input_array& point) const
{
    return std::exp(exponent(*this, point));
}

NGNet::NGNet()
    : M_eta(DEFAULT_ETA),
      M_alpha(DEFAULT_ALPHA),
      M_min_weight(DEFAULT_MIN_WEIGHT),
      M_max_weight(DEFAULT_MAX_WEIGHT),
      M_initial_sigma(DEFAULT_INITIAL_SIGMA)
{
}

void NGNet::seed(const std::uint32_t value)
{
    unit_engine().seed(value);
}

void NGNet::addCenter(const input_array& center)
{
    M_units.emplace_back();
    M_units.back().center_ = center;
    M_units.back().randomize(M_min_weight, M_max_weight, M_initial_sigma);

    // The widths of all units change here, including those added earlier, because each
    // nearest-neighbour distance can shrink when a new centre is added.
    ann_internal::spread_unit_width(M_units);
}

double NGNet::activationShift(const input_array& input, double* sum) const
{
    double plain = 0.0;
    for (const Unit& unit : M_units) {
        plain += unit.calc(input);
    }
    // The smallest normal double is the threshold: a plain sum at or above it is used unscaled,
    // with shift 0.
    if (plain >= std::numeric_limits<double>::min()) {
        *sum = plain;
        return 0.0;
    }

    // Every activation has (nearly) vanished: scale them all so that the largest is 1.
    double shift = -std::numeric_limits<double>::infinity();
    for (const Unit& unit : M_units) {
        shift = std::max(shift, exponent(unit, input));
    }
    // The shift stays at minus infinity when there are no units or every exponent is minus
    // infinity, and then nothing can be scaled.
    if (!(shift > -std::numeric_limits<double>::infinity())) {
        *sum = 0.0;
        return 0.0;
    }

    double scaled = 0.0;
    for (const Unit& unit : M_units) {
        // With exponents -800 and -802 the plain activations underflow to 0; with shift -800 the
        // scaled sum is 1 + e^-2, about 1.135, and the ratios between units are unchanged.
        scaled += std::exp(exponent(unit, input) - shift);
    }
    *sum = scaled;
    return shift;
}

void NGNet::propagate(const input_array& input, output_array& output) const
{
    output[0] = output[1] = 0.0;
    double sum = 0.0;
    for (const Unit& unit : M_units) {
        const double a = unit.calc(input);
        sum += a;
        output[0] += unit.weights_[0] * a;
        output[1] += unit.weights_[1] * a;
    }

    if (sum < std::numeric_limits<double>::min()) {
        // Every activation has (nearly) vanished: take the mean over scaled activations.
        const double shift = activationShift(input, &sum);
        output[0] = output[1] = 0.0;
        // This branch, with the outputs left at (0, 0), covers networks without units.
        if (!(sum > 0.0)) {
            return;
        }
        for (const Unit& unit : M_units) {
            const double a = std::exp(exponent(unit, input) - shift);
            output[0] += unit.weights_[0] * a;
            output[1] += unit.weights_[1] * a;
        }
    }

    // On the plain path the sum is at least the smallest normal double, so the division is well
    // defined.
    output[0] /= sum;
    output[1] /= sum;
}

double NGNet::train(const input_array& input, const output_array& teacher)
{
    output_array output;
    propagate(input, output);
    const output_array error = { { teacher[0] - output[0], teacher[1] - output[1] } };

    double sum = 0.0;
    const double shift = activationShift(input, &sum);

    for (Unit& unit : M_units) {
        // g is the unit's share of the normalised activation, the same share propagate uses, so
        // the shares of all units sum to 1. For example, with eta 0.1, error 2, g 0.5 and a last
        // change of 0, the weight rises by 0.1.
        const double g = (sum > 0.0) ? std::exp(exponent(unit, input) - shift) / sum : 0.0;
        for (std::size_t k = 0; k < 2; ++k) {
            // The width is never trained, so delta_sigma_ stays 0.
            unit.delta_weights_[k] = M_eta * error[k] * g + M_alpha * unit.delta_weights_[k];
            unit.weights_[k] += unit.delta_weights_[k];
        }
    }

    propagate(input, output);
    const double e0 = teacher[0] - output[0];
    const double e1 = teacher[1] - output[1];
    return e0 * e0 + e1 * e1;
}

bool NGNet::read(std::istream& is)
{
    int count = 0;
    if (!(is >> count) || count < 1) {
        // A missing count leaves the stream in its failed state even though the call reports
        // success.
        return true;
    }

    for (int i = 0; i < count; ++i) {
        Unit unit;
        if (!read_value(is, unit.center_[0])
            || !read_value(is, unit.center_[1])
            || !read_value(is, unit.weights_[0])
            || !read_value(is, unit.weights_[1])
            || !read_value(is, unit.sigma_)
            || !ann_internal::is_usable_sigma(unit.sigma_)) {
            // Units pushed before the bad value stay in M_units; the unit being read is dropped.
            return false;
        }
        M_units.push_back(unit);
    }
    return true;
}

std::ostream& NGNet::print(std::ostream& os) const
{
    // The layout matches read, so print followed by read reproduces the units, though without
    // their weight changes.
    os << M_units.size() << ' ';
    for (const Unit& unit : M_units) {
        for (const double value : { unit.center_[0], unit.center_[1],
                                    unit.weights_[0], unit.weights_[1], unit.sigma_ }) {
            ann_internal::write_number(os, value) << ' ';
        }
    }
    return os << std::flush;
}

std::ostream& NGNet::printUnits(std::ostream& os) const
{
    int number = 0;
    for (const Unit& unit : M_units) {
        // Unlike print, this uses the stream's current number format.
        os << " unit " << ++number
           << " center = (" << unit.center_[0] << ',' << unit.center_[1] << "): "
           << "  sigma = " << unit.sigma_ << " delta = " << unit.delta_sigma_
           << "  weights = ";
        for (std::size_t k = 0; k < 2; ++k) {
            os << unit.weights_[k] << " delta = " << unit.delta_weights_[k] << ' ';
        }
        os << '\n';
    }
    return os << std::flush;
}

}  // namespace vorn
