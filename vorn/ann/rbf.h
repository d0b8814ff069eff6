#ifndef VORN_ANN_RBF_H
#define VORN_ANN_RBF_H

// A radial-basis-function network with a number of inputs and outputs fixed at construction.
// Its output is the plain activation-weighted sum of the Gaussian units' weights (no
// normalisation). Centres are placed on training inputs, the widths follow from the spacing
// of the centres, and training changes the output weights only.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace vorn {

class RBFNetwork {
public:
    typedef std::vector<double> input_vector;
    typedef std::vector<double> output_vector;

    static constexpr double DEFAULT_ETA = 0.1;
    static constexpr double DEFAULT_ALPHA = 0.5;
    static constexpr double DEFAULT_MIN_WEIGHT = -100.0;
    static constexpr double DEFAULT_MAX_WEIGHT = 100.0;
    static constexpr double DEFAULT_INITIAL_SIGMA = 100.0;

    /// One Gaussian unit. Made for n inputs and m outputs it has n zero centre values, m zero
    /// weights and changes, width 100 and width change 0.
    struct Unit {
        input_vector center_;          //!< centre, one value per input
        output_vector weights_;        //!< one weight per output
        output_vector delta_weights_;  //!< last change of each weight (the momentum term)
        double sigma_;                 //!< width of the Gaussian
        double delta_sigma_;           //!< change of the width; listed, never trained

        Unit(std::size_t input_dim, std::size_t output_dim);

        /// Draws every weight uniformly from [min_weight, max_weight] (the ends swapped when
        /// min_weight >= max_weight) with the shared generator and sets the width; the centre
        /// and the changes stay.
        void randomize(double min_weight, double max_weight, double initial_sigma);

        /// Returns the squared distance from the centre to point; 0 when point has not as many
        /// values as the centre.
        double dist2(const input_vector& point) const;

        /// Returns the square root of dist2(point).
        double dist(const input_vector& point) const;

        /// Returns the activation exp(d^2 / (-2 sigma^2)) at point.
        double calc(const input_vector& point) const;
    };

private:
    const std::size_t M_input_dim;   //!< number of inputs
    const std::size_t M_output_dim;  //!< number of outputs
    double M_eta;                    //!< learning rate
    double M_alpha;                  //!< momentum factor
    double M_min_weight;             //!< lower end of the initial weight range
    double M_max_weight;             //!< upper end of the initial weight range
    double M_initial_sigma;          //!< width given to a new unit
    std::vector<Unit> M_units;       //!< in the order they were added or read

public:
    /// A network without units, learning rate 0.1, momentum 0.5, weight range [-100, 100]
    /// and initial width 100.
    RBFNetwork(std::size_t input_dim, std::size_t output_dim);

    /// Seeds the generator that all units share. Without a call it is seeded with the
    /// current time in whole seconds when first used.
    static void seed(std::uint32_t value);

    void setLearningRate(const double eta, const double alpha)
    {
        M_eta = eta;
        M_alpha = alpha;
    }

    void setWeightRange(const double min_weight, const double max_weight)
    {
        M_min_weight = min_weight;
        M_max_weight = max_weight;
    }

    void setInitialSigma(const double sigma) { M_initial_sigma = sigma; }

    const std::vector<Unit>& units() const { return M_units; }

    /// Appends a unit whose centre is a copy of center (whatever its length) with random
    /// weights, then sets every unit's width to 2.8 times the mean distance from a centre to
    /// its nearest other centre. When that gives no usable width (each centre coincides with
    /// another one) the widths stay as they were.
    void addCenter(const input_vector& center);

    /// Writes the activation-weighted sum of the weights, one value per output. An input of
    /// the wrong size is reported and output is left as it was.
    void propagate(const input_vector& input, output_vector& output) const;

    /// One learning step towards teacher at input; returns the squared error after the step.
    /// An input or teacher of the wrong size is reported, nothing changes and 0 is returned.
    double train(const input_vector& input, const output_vector& teacher);

    /// Reads "count (centre values, weights, width)*" and appends the units. A missing count
    /// or a count below 1 reads nothing and succeeds. A value that is missing or not a finite
    /// number, or a width whose square is 0 or overflows, stops reading with false; the
    /// complete units before it stay.
    bool read(std::istream& is);

    /// Writes the count and a blank, then every unit's centre values, weights and width, each
    /// followed by a blank; no line end. Every unit gets exactly as many centre values as the
    /// network has inputs (missing ones written as 0, extra ones left out), so the text
    /// reads back. Each value is written in the shortest text that reads back to it; the
    /// stream is flushed.
    std::ostream& print(std::ostream& os) const;

    /// Writes one diagnostic line per unit, numbered from 1, and flushes the stream.
    std::ostream& printUnits(std::ostream& os) const;
};

}  // namespace vorn

#endif
