/*
 * Gaussian radial-basis network whose units each hold a centre, a width and one weight per output.
 * Units come from addCenter, which draws weights from one generator shared by all units and then
 * reruns the width pass over every unit, or from read, which keeps the widths it reads. propagate
 * sums activation times weight over the units; train calls it before and after a momentum step
 * that changes weights only. print writes the layout that read parses.
 */
#include <vorn/ann/rbf.h>

#include <vorn/ann/internal/number_text.h>
#include <vorn/ann/internal/unit_width.h>

#include <cmath>
#include <ctime>
#include <iostream>
#include <limits>
#include <random>
#include <utility>

namespace vorn {

namespace {

/// The generator shared by all units, seeded with the current time when first used.
std::mt19937& unit_engine()
{
    // A function-local static, so seed() and every randomize() act on one engine; a seed() call
    // made before the first unit replaces the time seed.
    static std::mt19937 s_engine(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return s_engine;
}

/// Reads one value that must be a finite number.
bool read_value(std::istream& is, double& value)
{
    // Fails both on a stream error and on inf or NaN, so read never stores a non-finite centre,
    // weight or width.
    return static_cast<bool>(is >> value) && std::isfinite(value);
}

}  // namespace

RBFNetwork::Unit::Unit(const std::size_t input_dim, const std::size_t output_dim)
    : center_(input_dim, 0.0),
      weights_(output_dim, 0.0),
      delta_weights_(output_dim, 0.0),
      sigma_(DEFAULT_INITIAL_SIGMA),
      delta_sigma_(0.0)
{
}

void RBFNetwork::Unit::randomize(double min_weight, double max_weight, const double initial_sigma)
{
    if (min_weight >= max_weight) {
        // uniform_real_distribution takes its lower end first; swapping lets callers pass the
        // range in either order.
        std::swap(min_weight, max_weight);
    }
    std::uniform_real_distribution<double> dist(min_weight, max_weight);
    for (double& w : weights_) {
        w = dist(unit_engine());
    }
    sigma_ = initial_sigma;
}

double RBFNetwork::Unit::dist2(const input_vector& point) const
{
    if (point.size() != center_.size()) {
        return 0.0;
    }
    double d2 = 0.0;
    for (std::size_t i = 0; i < center_.size(); ++i) {
        const double d = center_[i] - point[i];
        d2 += d * d;
    }
    return d2;
}

double RBFNetwork::Unit::dist(const input_vector& point) const
{
    return std::sqrt(dist2(point));
}

double RBFNetwork::Unit::calc(const input_vector& point) const
{
    // At the centre dist2 is 0 and the activation is 1; e.g. a squared distance of 200 with width
    // 10 gives exp(200 / -200) = exp(-1), about 0.37.
    return std::exp(dist2(point) / (-2.0 * sigma_ * sigma_));
}

RBFNetwork::RBFNetwork(const std::size_t input_dim, const std::size_t output_dim)
    : M_input_dim(input_dim),
      M_output_dim(output_dim),
      M_eta(DEFAULT_ETA),
      M_alpha(DEFAULT_ALPHA),
      M_min_weight(DEFAULT_MIN_WEIGHT),
      M_max_weight(DEFAULT_MAX_WEIGHT),
      M_initial_sigma(DEFAULT_INITIAL_SIGMA)
{
}

void RBFNetwork::seed(const std::uint32_t value)
{
    unit_engine().seed(value);
}

void RBFNetwork::addCenter(const input_vector& center)
{
    M_units.emplace_back(M_input_dim, M_output_dim);
    M_units.back().center_ = center;
    M_units.back().randomize(M_min_weight, M_max_weight, M_initial_sigma);

    // Runs after every addition, so adding one centre changes the width of all earlier units too.
    ann_internal::spread_unit_width(M_units);
}

void RBFNetwork::propagate(const input_vector& input, output_vector& output) const
{
    if (input.size() != M_input_dim) {
        std::cerr << "rbf:" << __LINE__ << "  illegal input vector size. " << input.size()
                  << "(input) != " << M_input_dim << "(required)" << std::endl;
        return;
    }

    // assign discards whatever output held and sizes it to the output count; with no units every
    // output stays 0.
    output.assign(M_output_dim, 0.0);
    for (const Unit& unit : M_units) {
        const double a = unit.calc(input);
        for (std::size_t k = 0; k < M_output_dim; ++k) {
            output[k] += a * unit.weights_[k];
        }
    }
}

double RBFNetwork::train(const input_vector& input, const output_vector& teacher)
{
    if (input.size() != M_input_dim) {
        std::cerr << "rbf:" << __LINE__ << "  illegal input vector size. " << input.size()
                  << "(input) != " << M_input_dim << "(required)" << std::endl;
        return 0.0;
    }
    if (teacher.size() != M_output_dim) {
        std::cerr << "rbf:" << __LINE__ << "  illegal output vector size. " << teacher.size()
                  << "(teacher) != " << M_output_dim << "(required)" << std::endl;
        return 0.0;
    }

    output_vector output;
    // The error comes from the outputs before any weight changes, so every unit is updated against
    // the same error.
    propagate(input, output);
    output_vector error(M_output_dim);
    for (std::size_t k = 0; k < M_output_dim; ++k) {
        error[k] = teacher[k] - output[k];
    }

    for (Unit& unit : M_units) {
        // Recomputed because propagate returns only sums; weight updates touch no centre or width,
        // so it matches the first pass.
        const double a = unit.calc(input);
        for (std::size_t k = 0; k < M_output_dim; ++k) {
            // Momentum step: e.g. eta 0.1, error 2, activation 0.5, previous change 0.4 and alpha
            // 0.5 give 0.1 + 0.2 = 0.3 added to the weight.
            unit.delta_weights_[k] = M_eta * error[k] * a + M_alpha * unit.delta_weights_[k];
            unit.weights_[k] += unit.delta_weights_[k];
        }
    }

    // A second pass measures the squared error after the step, which is what the caller gets back.
    propagate(input, output);
    double squared_error = 0.0;
    for (std::size_t k = 0; k < M_output_dim; ++k) {
        const double e = teacher[k] - output[k];
        squared_error += e * e;
    }
    return squared_error;
}

bool RBFNetwork::read(std::istream& is)
{
    int count = 0;
    if (!(is >> count) || count < 1) {
        return true;
    }

    for (int i = 0; i < count; ++i) {
        // Built fresh, so its weight and width changes are 0; it is appended only once all its
        // values have read, so a partly read unit is dropped. No width pass runs, unlike
        // addCenter.
        Unit unit(M_input_dim, M_output_dim);
        for (double& c : unit.center_) {
            if (!read_value(is, c)) return false;
        }
        for (double& w : unit.weights_) {
            if (!read_value(is, w)) return false;
        }
        if (!read_value(is, unit.sigma_) || !ann_internal::is_usable_sigma(unit.sigma_)) {
            return false;
        }
        M_units.push_back(std::move(unit));
    }
    return true;
}

std::ostream& RBFNetwork::print(std::ostream& os) const
{
    os << M_units.size() << ' ';
    for (const Unit& unit : M_units) {
        for (std::size_t i = 0; i < M_input_dim; ++i) {
            // Pads or cuts the centre to the input count because read expects exactly that many
            // centre values per unit.
            const double c = (i < unit.center_.size()) ? unit.center_[i] : 0.0;
            ann_internal::write_number(os, c) << ' ';
        }
        for (const double w : unit.weights_) {
            ann_internal::write_number(os, w) << ' ';
        }
        ann_internal::write_number(os, unit.sigma_) << ' ';
    }
    return os << std::flush;
}

std::ostream& RBFNetwork::printUnits(std::ostream& os) const
{
    int number = 0;
    for (const Unit& unit : M_units) {
        os << "unit " << ++number << ": center = (";
        for (const double c : unit.center_) {
            os << c << ' ';
        }
        os << ")"
           << " sigma = " << unit.sigma_ << " delta = " << unit.delta_sigma_
           << "  weights(delta) : ";
        for (std::size_t k = 0; k < unit.weights_.size(); ++k) {
            os << " (" << unit.weights_[k] << ' ' << unit.delta_weights_[k] << ')';
        }
        os << ")\n";
    }
    return os << std::flush;
}

}  // namespace vorn
