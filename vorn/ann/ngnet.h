#ifndef VORN_ANN_NGNET_H
#define VORN_ANN_NGNET_H

// A normalised Gaussian network of two inputs and two outputs. Its output is the mean of the
// units' weights, each unit weighted by its Gaussian activation at the input. Centres are
// placed on training inputs, the widths follow from the spacing of the centres, and training
// changes the output weights only.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace vorn {

class NGNet {
public:
    typedef std::array<double, 2> input_array;
    typedef std::array<double, 2> output_array;

    static constexpr double DEFAULT_ETA = 0.1;
    static constexpr double DEFAULT_ALPHA = 0.9;
    static constexpr double DEFAULT_MIN_WEIGHT = -100.0;
    static constexpr double DEFAULT_MAX_WEIGHT = 100.0;
    static constexpr double DEFAULT_INITIAL_SIGMA = 100.0;

    /// One Gaussian unit: centre (0, 0), weights and changes 0, width 100 after construction.
    struct Unit {
        input_array center_;          //!< centre in input space
        output_array weights_;        //!< one weight per output
        output_array delta_weights_;  //!< last change of each weight (the momentum term)
        double sigma_;                //!< width of the Gaussian
        double delta_sigma_;          //!< change of the width; listed, never trained

        Unit();

        /// Draws both weights uniformly from [min_weight, max_weight] (the ends swapped when
        /// min_weight >= max_weight) with the shared generator and sets the width; the centre
        /// and the changes stay.
        void randomize(double min_weight, double max_weight, double initial_sigma);

        /// Returns the squared distance from the centre to point.
        double dist2(const input_array& point) const;

        /// Returns the activation exp(d^2 / (-2 sigma^2)) at point.
        double calc(const input_array& point) const;
    };

private:
    double M_eta;              //!< learning rate
    double M_alpha;            //!< momentum factor
    double M_min_weight;       //!< lower end of the initial weight range
    double M_max_weight;       //!< upper end of the initial weight range
    double M_initial_sigma;    //!< width given to a new unit
    std::vector<Unit> M_units;  //!< in the order they were added or read

public:
    /// A network without units, learning rate 0.1, momentum 0.9, weight range [-100, 100]
    /// and initial width 100.
    NGNet();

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

    /// Appends a unit at center with random weights, then sets every unit's width to 2.8
    /// times the mean distance from a centre to its nearest other centre. When that gives no
    /// usable width (each centre coincides with another one) the widths stay as they were.
    void addCenter(const input_array& center);

    /// Writes the activation-weighted mean of the units' weights; (0, 0) without units. When
    /// the input lies so far from every centre that all activations vanish, the mean is taken
    /// over activations scaled up by a common factor, which gives the same limit.
    void propagate(const input_array& input, output_array& output) const;

    /// One learning step towards teacher at input; returns the squared error after the step.
    double train(const input_array& input, const output_array& teacher);

    /// Reads "count (cx cy w0 w1 sigma)*" and appends the units. A missing count or a count
    /// below 1 reads nothing and succeeds. A value that is missing or not a finite number, or
    /// a width whose square is 0 or overflows, stops reading with false; the complete units
    /// before it stay.
    bool read(std::istream& is);

    /// Writes the count and a blank, then every unit's five values each followed by a blank;
    /// no line end. Each value is written in the shortest text that reads back to it; the
    /// stream is flushed.
    std::ostream& print(std::ostream& os) const;

    /// Writes one diagnostic line per unit, numbered from 1, and flushes the stream.
    std::ostream& printUnits(std::ostream& os) const;

private:
    /// Returns the shift s taken off every unit's exponent so that the sum of exp(e - s),
    /// written to *sum, is a normal number: 0 whenever the plain activations already are.
    /// *sum is 0 without units or when every activation is 0 at any scale.
    double activationShift(const input_array& input, double* sum) const;
};

}  // namespace vorn

#endif
