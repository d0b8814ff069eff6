#ifndef VORN_ANN_SIGMOID_FUNC_H
#define VORN_ANN_SIGMOID_FUNC_H

// The logistic activation of the back-propagation network's layers.

#include <cmath>

namespace vorn {

struct SigmoidFunc {
    /// Returns 1 / (1 + exp(-x)).
    double operator()(const double x) const { return 1.0 / (1.0 + std::exp(-x)); }

    /// Returns the x whose activation is y, log(y / (1 - y)), for y in (0, 1).
    double inverse(const double y) const { return std::log(y / (1.0 - y)); }

    /// Returns the derivative at x, s (1 - s) with s the activation at x.
    double diffAtX(const double x) const
    {
        const double s = operator()(x);
        return s * (1.0 - s);
    }

    /// Returns the derivative expressed through the activation y: y (1 - y).
    double diffAtY(const double y) const { return y * (1.0 - y); }
};

}  // namespace vorn

#endif
