/*
 * Exercises the normalised Gaussian network, where each unit holds a centre, a width and two
 * output weights, and the output is the activation-weighted mean of the unit weights. Networks are
 * built either by reading the whitespace-separated text form or by adding centres. The text form
 * is a count, then for each unit its centre x and y, two weights and a width. Adding a centre
 * draws random weights from a class-wide generator and recomputes every width from the spacing of
 * the centres. Training changes only weights, keeping a momentum term per unit, and print followed
 * by read must reproduce identical outputs.
 */
#include <vorn/ann/ngnet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::NGNet;

// Unit A at (0, 0) with weights (1, 2), unit B at (10, 0) with weights (3, 4), both width 10.
const char* const TWO_UNITS = "2 0 0 1 2 10 10 0 3 4 10 ";

// Still returns the possibly partial network when read refuses the text, but fails the calling
// test and puts the text in the message.
NGNet read_net(const std::string& text)
{
    NGNet net;
    std::istringstream is(text);
    EXPECT_TRUE(net.read(is)) << text;
    return net;
}

NGNet::output_array output_of(const NGNet& net, const double x, const double y)
{
    // Starting at -1 lets a test see that propagate wrote each output, for example the zeros of a
    // network without units.
    NGNet::output_array out = { { -1.0, -1.0 } };
    net.propagate(NGNet::input_array{ { x, y } }, out);
    return out;
}

TEST(NGNetTest, UnitActivationIsGaussianOfTheDistance)
{
    NGNet::Unit unit;
    unit.center_ = { { 1.0, 2.0 } };
    unit.sigma_ = 2.0;
    // (4 - 1)² + (6 - 2)² = 9 + 16 = 25, and the activation exp(-d² / (2σ²)) gives exp(-25/8), and
    // exactly 1 at the centre.
    EXPECT_DOUBLE_EQ(unit.dist2(NGNet::input_array{ { 4.0, 6.0 } }), 25.0);
    EXPECT_DOUBLE_EQ(unit.calc(NGNet::input_array{ { 1.0, 2.0 } }), 1.0);
    EXPECT_DOUBLE_EQ(unit.calc(NGNet::input_array{ { 4.0, 6.0 } }), std::exp(-25.0 / 8.0));
}

TEST(NGNetTest, RandomizeDrawsWithinTheSwappedRangeAndKeepsCentreAndChanges)
{
    // The generator is seeded for the class, so the twenty draws below repeat from run to run.
    NGNet::seed(7);
    NGNet::Unit unit;
    unit.center_ = { { 3.0, -4.0 } };
    unit.delta_weights_ = { { 0.5, -0.5 } };
    for (int i = 0; i < 20; ++i) {
        // The bounds are passed high first, yet every draw lands in [-2, 2]; only the weights are
        // redrawn, the third argument becomes the width, and centre and momentum terms keep their
        // values.
        unit.randomize(2.0, -2.0, 3.5);
        EXPECT_GE(unit.weights_[0], -2.0);
        EXPECT_LE(unit.weights_[0], 2.0);
        EXPECT_GE(unit.weights_[1], -2.0);
        EXPECT_LE(unit.weights_[1], 2.0);
    }
    EXPECT_EQ(unit.sigma_, 3.5);
    EXPECT_EQ(unit.center_[0], 3.0);
    EXPECT_EQ(unit.center_[1], -4.0);
    EXPECT_EQ(unit.delta_weights_[0], 0.5);
    EXPECT_EQ(unit.delta_weights_[1], -0.5);
}

TEST(NGNetTest, SeedingMakesTheInitialWeightsRepeat)
{
    NGNet first;
    NGNet second;
    // The generator belongs to the class rather than to a network, so reseeding before the second
    // network's calls replays the same draws.
    NGNet::seed(42);
    first.addCenter(NGNet::input_array{ { 0.0, 0.0 } });
    first.addCenter(NGNet::input_array{ { 5.0, 5.0 } });
    NGNet::seed(42);
    second.addCenter(NGNet::input_array{ { 0.0, 0.0 } });
    second.addCenter(NGNet::input_array{ { 5.0, 5.0 } });

    ASSERT_EQ(first.units().size(), 2u);
    ASSERT_EQ(second.units().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(first.units()[i].weights_, second.units()[i].weights_);
    }
    // Successive draws for different units differ, so the equality checked above is not a constant
    // result.
    EXPECT_NE(first.units()[0].weights_, first.units()[1].weights_);
}

TEST(NGNetTest, AddCenterSetsWidthsFromTheMeanNearestNeighbourDistance)
{
    NGNet net;
    net.addCenter(NGNet::input_array{ { 0.0, 0.0 } });
    ASSERT_EQ(net.units().size(), 1u);
    EXPECT_EQ(net.units()[0].sigma_, 100.0);  // a single unit keeps the initial width
    EXPECT_GE(net.units()[0].weights_[0], -100.0);
    EXPECT_LE(net.units()[0].weights_[0], 100.0);

    net.addCenter(NGNet::input_array{ { 10.0, 0.0 } });
    // Each width becomes 2.8 times the mean nearest-neighbour distance: two centres 10 apart both
    // have nearest distance 10, giving 28, and the first unit's width is updated as well as the
    // new one's.
    EXPECT_DOUBLE_EQ(net.units()[0].sigma_, 28.0);
    EXPECT_DOUBLE_EQ(net.units()[1].sigma_, 28.0);

    // nearest distances 5, 10 and 5: 2.8 * 20 / 3
    net.addCenter(NGNet::input_array{ { 0.0, 5.0 } });
    for (const NGNet::Unit& unit : net.units()) {
        EXPECT_DOUBLE_EQ(unit.sigma_, 2.8 * 20.0 / 3.0);
    }
    // The third centre is stored as given, while all three widths were recomputed.
    EXPECT_EQ(net.units()[2].center_[1], 5.0);
}

TEST(NGNetTest, CoincidingCentresKeepTheirWidths)
{
    // The mean nearest-neighbour distance is 0: a width of 0 would make 0 / 0 at the centre.
    NGNet net;
    // The width that coinciding centres keep is the one set here, not the default 100.
    net.setInitialSigma(7.0);
    net.addCenter(NGNet::input_array{ { 3.0, 3.0 } });
    net.addCenter(NGNet::input_array{ { 3.0, 3.0 } });
    ASSERT_EQ(net.units().size(), 2u);
    EXPECT_EQ(net.units()[0].sigma_, 7.0);
    EXPECT_EQ(net.units()[1].sigma_, 7.0);

    const NGNet::output_array out = output_of(net, 3.0, 3.0);
    EXPECT_TRUE(std::isfinite(out[0]));
    EXPECT_TRUE(std::isfinite(out[1]));
}

TEST(NGNetTest, OutputIsTheActivationWeightedMeanOfTheWeights)
{
    const NGNet net = read_net(TWO_UNITS);

    // halfway between the centres both units weigh the same
    NGNet::output_array out = output_of(net, 5.0, 0.0);
    // At (5, 0) both distances are 5, so the activations match and each output is the plain mean
    // of the weights: (1 + 3) / 2 and (2 + 4) / 2.
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[1], 3.0);

    // at A: activations 1 and exp(-0.5), so (1 + 3 e) / (1 + e) and (2 + 4 e) / (1 + e)
    out = output_of(net, 0.0, 0.0);
    EXPECT_NEAR(out[0], 1.755081337596291, 1e-12);
    EXPECT_NEAR(out[1], 2.755081337596291, 1e-12);
}

TEST(NGNetTest, OneUnitGivesItsWeightsEverywhere)
{
    // A single unit's share of the total activation is 1, so the distance from its centre does not
    // matter.
    const NGNet net = read_net("1 0 0 -7 9 1 ");
    for (const double x : { 0.0, 3.0, 30.0 }) {
        const NGNet::output_array out = output_of(net, x, 0.0);
        EXPECT_DOUBLE_EQ(out[0], -7.0) << x;
        EXPECT_DOUBLE_EQ(out[1], 9.0) << x;
    }
}

TEST(NGNetTest, InputFarFromEveryCentreGivesTheLimitInsteadOfZeroOverZero)
{
    // With width 1 every activation at 1000 m underflows to 0; the plain mean would be 0 / 0.
    const NGNet one = read_net("1 0 0 -7 9 1 ");
    NGNet::output_array out = output_of(one, 1000.0, 0.0);
    EXPECT_DOUBLE_EQ(out[0], -7.0);
    EXPECT_DOUBLE_EQ(out[1], 9.0);

    // With equal widths the nearest centre dominates far away.
    const NGNet two = read_net("2 0 0 1 2 1 10 0 3 4 1 ");
    // At 2000 the centre B is 1990 away and A is 2000 away, so both activations underflow, yet the
    // output takes B's weights; at -2000 A is nearer.
    out = output_of(two, 2000.0, 0.0);
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    EXPECT_DOUBLE_EQ(out[1], 4.0);
    out = output_of(two, -2000.0, 0.0);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
}

TEST(NGNetTest, NetworkWithoutUnitsOutputsZero)
{
    const NGNet net;
    const NGNet::output_array out = output_of(net, 4.0, -2.0);
    // With no units there is nothing to average, and the outputs are set to zero rather than left
    // as they were.
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
}

TEST(NGNetTest, TrainStepsMoveWeightsByTheNormalisedActivationWithMomentum)
{
    // The numbers checked below follow from a learning rate of 0.1 and a momentum of 0.9.
    NGNet net = read_net(TWO_UNITS);
    const NGNet::input_array mid = { { 5.0, 0.0 } };
    const NGNet::output_array teacher = { { 4.0, 5.0 } };

    // output (2, 3), error (2, 2), each unit's share 0.5: every weight grows by 0.1 * 2 * 0.5
    EXPECT_NEAR(net.train(mid, teacher), 2 * 1.9 * 1.9, 1e-12);
    EXPECT_NEAR(net.units()[0].weights_[0], 1.1, 1e-12);
    EXPECT_NEAR(net.units()[1].weights_[1], 4.1, 1e-12);
    EXPECT_NEAR(net.units()[0].delta_weights_[1], 0.1, 1e-12);

    // error 1.9: change 0.1 * 1.9 * 0.5 + 0.9 * 0.1
    EXPECT_NEAR(net.train(mid, teacher), 2 * 1.715 * 1.715, 1e-12);
    // 1.1 + 0.185 gives 1.285; the outputs become (2.285, 3.285), leaving 1.715 on each.
    EXPECT_NEAR(net.units()[0].weights_[0], 1.285, 1e-12);
    EXPECT_NEAR(net.units()[1].delta_weights_[0], 0.185, 1e-12);

    // centres and widths never change
    EXPECT_EQ(net.units()[1].center_[0], 10.0);
    EXPECT_EQ(net.units()[0].sigma_, 10.0);
}

TEST(NGNetTest, TrainingOnASmallFunctionReducesTheError)
{
    // A home position that moves with the ball: (0.5 x + 10, 0.1 x - 0.3 y).
    auto target = [](const NGNet::input_array& b) {
        return NGNet::output_array{ { 0.5 * b[0] + 10.0, 0.1 * b[0] - 0.3 * b[1] } };
    };

    NGNet::seed(1);
    NGNet net;
    std::vector<NGNet::input_array> inputs;
    // Twenty points, with x in steps of 20 from -40 to 40 and y in steps of 20 from -30 to 30, and
    // each point is also a centre; every nearest-neighbour distance is 20, so every width is 2.8 ×
    // 20 = 56.
    for (double x = -40.0; x <= 40.0; x += 20.0) {
        for (double y = -30.0; y <= 30.0; y += 20.0) {
            inputs.push_back(NGNet::input_array{ { x, y } });
            net.addCenter(inputs.back());
        }
    }

    // Sums the same squared errors that train reports, but over all inputs and without changing
    // any weight.
    auto max_error = [&]() {
        double worst = 0.0;
        for (const NGNet::input_array& in : inputs) {
            NGNet::output_array out;
            net.propagate(in, out);
            const NGNet::output_array t = target(in);
            worst = std::max(worst, std::pow(t[0] - out[0], 2) + std::pow(t[1] - out[1], 2));
        }
        return worst;
    };

    // The epochs of a training run: at most 5000, stopping when the largest error is small.
    const double before = max_error();
    double first_epoch_max = 0.0;
    double last_epoch_max = 0.0;
    for (int epoch = 1; epoch <= 5000; ++epoch) {
        last_epoch_max = 0.0;
        for (const NGNet::input_array& in : inputs) {
            // Each call updates the weights and then reports the error after that update, so the
            // epoch's maximum is taken over a network that changes within the epoch.
            last_epoch_max = std::max(last_epoch_max, net.train(in, target(in)));
        }
        if (epoch == 1) first_epoch_max = last_epoch_max;
        if (last_epoch_max < 0.001) break;
    }

    // Wide units fit a plane slowly: the error falls by far more than a thousandfold, but
    // stays above the convergence threshold.
    EXPECT_GT(before, 100.0);
    EXPECT_LT(last_epoch_max, first_epoch_max / 1000.0);
    EXPECT_LT(max_error(), 0.1);
}

TEST(NGNetTest, PrintWritesOneLineOfCountAndUnitValues)
{
    const NGNet net = read_net(TWO_UNITS);
    std::ostringstream os;
    // Precision 2 prints every value of TWO_UNITS exactly, so the output must match the text that
    // was read, trailing space included.
    os.precision(2);
    net.print(os);
    EXPECT_EQ(os.str(), TWO_UNITS);

    std::ostringstream empty;
    // An empty network prints only its count.
    NGNet().print(empty);
    EXPECT_EQ(empty.str(), "0 ");
}

TEST(NGNetTest, WrittenNetworkReadsBackToTheSameOutputs)
{
    NGNet::seed(3);
    NGNet net;
    net.addCenter(NGNet::input_array{ { -20.0, 5.0 } });
    net.addCenter(NGNet::input_array{ { 15.5, -7.25 } });
    net.addCenter(NGNet::input_array{ { 3.0, 30.0 } });
    for (int i = 0; i < 10; ++i) {
        net.train(NGNet::input_array{ { 1.0 / 3.0, 2.0 } }, NGNet::output_array{ { 10.0, -4.0 } });
    }

    std::stringstream text;
    net.print(text);
    NGNet copy;
    ASSERT_TRUE(copy.read(text));
    ASSERT_EQ(copy.units().size(), 3u);
    // Outputs are compared exactly, so print must write each trained value with enough digits to
    // read back the same double.
    for (const double x : { -30.0, 0.1, 17.0 }) {
        const NGNet::output_array a = output_of(net, x, x / 2.0);
        const NGNet::output_array b = output_of(copy, x, x / 2.0);
        EXPECT_EQ(a[0], b[0]) << x;
        EXPECT_EQ(a[1], b[1]) << x;
    }
    // read units start without changes
    EXPECT_EQ(copy.units()[0].delta_weights_[0], 0.0);
}

TEST(NGNetTest, ReadAppendsToTheUnitsAlreadyThere)
{
    // read does not clear the network, so a second read adds its units after the ones already
    // there.
    NGNet net = read_net("1 0 0 1 1 5 ");
    std::istringstream is("1 9 9 2 2 5 ");
    EXPECT_TRUE(net.read(is));
    ASSERT_EQ(net.units().size(), 2u);
    EXPECT_EQ(net.units()[1].center_[0], 9.0);
}

TEST(NGNetTest, ReadAcceptsAMissingOrNonPositiveCountAsNoUnits)
{
    // An empty stream, a count of 0 or below, and a count that is not a number all leave the
    // network empty and still succeed; values after a negative count are ignored.
    for (const char* text : { "", "0 ", "-3 1 2 3 4 5", "abc" }) {
        NGNet net;
        std::istringstream is(text);
        EXPECT_TRUE(net.read(is)) << '"' << text << '"';
        EXPECT_TRUE(net.units().empty()) << '"' << text << '"';
    }
}

TEST(NGNetTest, ReadRefusesMalformedUnits)
{
    struct Case {
        const char* text;
        std::size_t units_kept;
    };
    // units_kept counts the complete, valid units read before the bad one; read keeps those units
    // and returns false.
    const Case cases[] = {
        { "1 0 0 1 2", 0 },                      // width missing
        { "2 0 0 1 2 10 10 0 3 4", 1 },          // second width missing
        { "3 0 0 1 2 10 10 0 3 4 10", 2 },       // fewer units than counted
        { "1 0 0 x 2 10", 0 },                   // not a number
        { "1 0 0 1 2 0", 0 },                    // width 0: 0 / 0 at the centre
        { "1 0 0 1 2 1e-300", 0 },               // width whose square vanishes
        { "1 0 0 1e999 2 10", 0 },               // out of range
        { "1 0 nan 1 2 10", 0 },                 // not finite
        { "1 inf 0 1 2 10", 0 },                 // not finite
        { "2 0 0 1 2 10 -inf 0 3 4 10", 1 },     // not finite
        { "1 0 0 1 2 1e200", 0 },                // width whose square overflows
    };
    for (const Case& c : cases) {
        NGNet net;
        std::istringstream is(c.text);
        EXPECT_FALSE(net.read(is)) << c.text;
        EXPECT_EQ(net.units().size(), c.units_kept) << c.text;
    }
}

TEST(NGNetTest, PrintUnitsListsEveryUnitWithItsChanges)
{
    NGNet net = read_net("2 0 0 1 2 10 10 0 3 4 10 ");
    // One step at (5, 0) adds 0.1 to each weight, as in the training test above, and each printed
    // weight delta is that change; widths are not trained, so their delta stays 0.
    net.train(NGNet::input_array{ { 5.0, 0.0 } }, NGNet::output_array{ { 4.0, 5.0 } });
    std::ostringstream os;
    net.printUnits(os);
    EXPECT_EQ(os.str(),
              " unit 1 center = (0,0):   sigma = 10 delta = 0"
              "  weights = 1.1 delta = 0.1 2.1 delta = 0.1 \n"
              " unit 2 center = (10,0):   sigma = 10 delta = 0"
              "  weights = 3.1 delta = 0.1 4.1 delta = 0.1 \n");
}

}  // namespace
