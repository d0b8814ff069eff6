#ifndef VORN_ANN_BPN1_H
#define VORN_ANN_BPN1_H

// A fixed-size feed-forward network with one hidden layer, trained by back-propagation with
// momentum. Each hidden unit and each output has a bias weight on a constant input of 1.
// The formations use BPNetwork1<2, 10, 2>: 3 weights per hidden unit and 11 per output, 52
// in all.

#include <vorn/ann/internal/number_text.h>
#include <vorn/ann/sigmoid_func.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <istream>
#include <ostream>

namespace vorn {

template <std::size_t INPUT, std::size_t HIDDEN, std::size_t OUTPUT,
          typename FuncH = SigmoidFunc, typename FuncO = SigmoidFunc>
class BPNetwork1 {
public:
    typedef std::array<double, INPUT> input_array;
    typedef std::array<double, OUTPUT> output_array;

    /// Number of weights: (INPUT + 1) per hidden unit and (HIDDEN + 1) per output.
    static constexpr std::size_t WEIGHT_COUNT = HIDDEN * (INPUT + 1) + OUTPUT * (HIDDEN + 1);

private:
    typedef std::array<std::array<double, INPUT + 1>, HIDDEN> InputToHidden;
    typedef std::array<std::array<double, HIDDEN + 1>, OUTPUT> HiddenToOutput;

    const double M_eta;    //!< learning rate
    const double M_alpha;  //!< momentum factor

    InputToHidden M_weight_i_to_h;         //!< per hidden unit: input weights, then bias
    InputToHidden M_delta_weight_i_to_h;   //!< last change of each of those weights
    HiddenToOutput M_weight_h_to_o;        //!< per output: hidden unit weights, then bias
    HiddenToOutput M_delta_weight_h_to_o;  //!< last change of each of those weights

    //! activations of the hidden units from the last forward pass; the last entry is the
    //! constant bias input 1
    mutable std::array<double, HIDDEN + 1> M_hidden_layer;

public:
    /// A network with every weight and change 0.
    BPNetwork1(const double eta, const double alpha)
        : M_eta(eta),
          M_alpha(alpha)
    {
        init();
    }

    /// Sets every weight, change and hidden activation to 0 and the bias input to 1.
    void init()
    {
        for (auto& unit : M_weight_i_to_h) unit.fill(0.0);
        for (auto& unit : M_delta_weight_i_to_h) unit.fill(0.0);
        for (auto& output : M_weight_h_to_o) output.fill(0.0);
        for (auto& output : M_delta_weight_h_to_o) output.fill(0.0);
        M_hidden_layer.fill(0.0);
        M_hidden_layer[HIDDEN] = 1.0;
    }

    /// Sets every weight to gen(), called once per weight: the weights of hidden unit 0, 1, ...
    /// (inputs, then bias), then those of output 0, 1, ... (hidden units, then bias). The
    /// changes stay.
    template <typename Generator>
    void randomize(Generator&& gen)
    {
        for (auto& unit : M_weight_i_to_h) {
            for (double& w : unit) w = gen();
        }
        for (auto& output : M_weight_h_to_o) {
            for (double& w : output) w = gen();
        }
    }

    /// Writes the network's output for input.
    void propagate(const input_array& input, output_array& output) const
    {
        const FuncH func_h;
        const FuncO func_o;
        for (std::size_t i = 0; i < HIDDEN; ++i) {
            double sum = 0.0;
            for (std::size_t m = 0; m < INPUT; ++m) {
                sum += input[m] * M_weight_i_to_h[i][m];
            }
            M_hidden_layer[i] = func_h(sum + M_weight_i_to_h[i][INPUT]);
        }
        for (std::size_t k = 0; k < OUTPUT; ++k) {
            double sum = 0.0;
            for (std::size_t j = 0; j <= HIDDEN; ++j) {
                sum += M_hidden_layer[j] * M_weight_h_to_o[k][j];
            }
            output[k] = func_o(sum);
        }
    }

    /// One back-propagation step towards teacher at input; returns the squared error after
    /// the step.
    double train(const input_array& input, const output_array& teacher)
    {
        const FuncH func_h;
        const FuncO func_o;

        output_array output;
        propagate(input, output);

        output_array output_delta;
        for (std::size_t k = 0; k < OUTPUT; ++k) {
            output_delta[k] = (teacher[k] - output[k]) * func_o.diffAtY(output[k]);
        }

        // hidden deltas from the weights before this step changes them
        std::array<double, HIDDEN> hidden_delta;
        for (std::size_t j = 0; j < HIDDEN; ++j) {
            double back = 0.0;
            for (std::size_t k = 0; k < OUTPUT; ++k) {
                back += output_delta[k] * M_weight_h_to_o[k][j];
            }
            hidden_delta[j] = func_h.diffAtY(M_hidden_layer[j]) * back;
        }

        for (std::size_t k = 0; k < OUTPUT; ++k) {
            for (std::size_t j = 0; j <= HIDDEN; ++j) {
                double& delta = M_delta_weight_h_to_o[k][j];
                delta = M_eta * output_delta[k] * M_hidden_layer[j] + M_alpha * delta;
                M_weight_h_to_o[k][j] += delta;
            }
        }

        for (std::size_t j = 0; j < HIDDEN; ++j) {
            for (std::size_t i = 0; i < INPUT; ++i) {
                double& delta = M_delta_weight_i_to_h[j][i];
                delta = M_eta * hidden_delta[j] * input[i] + M_alpha * delta;
                M_weight_i_to_h[j][i] += delta;
            }
        }
        for (std::size_t j = 0; j < HIDDEN; ++j) {
            double& delta = M_delta_weight_i_to_h[j][INPUT];
            delta = M_eta * hidden_delta[j] + M_alpha * delta;
            M_weight_i_to_h[j][INPUT] += delta;
        }

        propagate(input, output);
        double error = 0.0;
        for (std::size_t k = 0; k < OUTPUT; ++k) {
            const double e = teacher[k] - output[k];
            error += e * e;
        }
        return error;
    }

    /// Reads all weights in the order of randomize. Every one must be a finite number; else
    /// reading stops with false and the network keeps its former weights.
    bool read(std::istream& is)
    {
        InputToHidden i_to_h;
        HiddenToOutput h_to_o;
        for (auto& unit : i_to_h) {
            for (double& w : unit) {
                if (!readValue(is, w)) return false;
            }
        }
        for (auto& output : h_to_o) {
            for (double& w : output) {
                if (!readValue(is, w)) return false;
            }
        }
        M_weight_i_to_h = i_to_h;
        M_weight_h_to_o = h_to_o;
        return true;
    }

    /// Writes all weights in the order of randomize, each followed by a blank, then a line
    /// end; the changes are not written. Each value is written in the shortest text that
    /// reads back to it.
    std::ostream& print(std::ostream& os) const
    {
        for (const auto& unit : M_weight_i_to_h) {
            for (const double w : unit) ann_internal::write_number(os, w) << ' ';
        }
        for (const auto& output : M_weight_h_to_o) {
            for (const double w : output) ann_internal::write_number(os, w) << ' ';
        }
        return os << '\n';
    }

private:
    static bool readValue(std::istream& is, double& value)
    {
        return static_cast<bool>(is >> value) && std::isfinite(value);
    }
};

}  // namespace vorn

#endif
