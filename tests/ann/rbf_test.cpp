/*
 * Exercises the radial basis function network, which is sized by its input and output counts. Each
 * unit has a centre, a width and one weight per output, and the output is the unnormalised sum of
 * weights times Gaussian activations. Networks come from the same text form as the normalised
 * network, or from addCenter, which draws random weights and recomputes widths. Vectors of the
 * wrong size are reported on standard error and leave outputs and weights alone. Printing writes
 * exactly as many centre values as the network has inputs, so read and print reproduce the same
 * outputs.
 */
#include <vorn/ann/rbf.h>

#include "support/ends_with.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::RBFNetwork;
using Vec = std::vector<double>;

// Unit A at (0, 0) with weights (1, 2), unit B at (10, 0) with weights (3, 4), both width 10.
const char* const TWO_UNITS = "2 0 0 1 2 10 10 0 3 4 10 ";

// in and out give the network's input and output sizes, which decide how many values read takes
// for each unit.
RBFNetwork read_net(const std::string& text, std::size_t in = 2, std::size_t out = 2)
{
    RBFNetwork net(in, out);
    std::istringstream is(text);
    EXPECT_TRUE(net.read(is)) << text;
    return net;
}

Vec output_of(const RBFNetwork& net, const Vec& input)
{
    Vec out;
    net.propagate(input, out);
    return out;
}

TEST(RBFNetworkTest, UnitIsMadeForTheNetworkSize)
{
    // A new unit is sized by its arguments and zero-filled, with width 100 and no pending changes.
    const RBFNetwork::Unit unit(3, 1);
    EXPECT_EQ(unit.center_, Vec(3, 0.0));
    EXPECT_EQ(unit.weights_, Vec(1, 0.0));
    EXPECT_EQ(unit.delta_weights_, Vec(1, 0.0));
    EXPECT_EQ(unit.sigma_, 100.0);
    EXPECT_EQ(unit.delta_sigma_, 0.0);
}

TEST(RBFNetworkTest, UnitDistanceCountsAsZeroForAPointOfAnotherSize)
{
    RBFNetwork::Unit unit(2, 1);
    unit.center_ = { 1.0, 2.0 };
    unit.sigma_ = 2.0;
    EXPECT_DOUBLE_EQ(unit.dist2(Vec{ 4.0, 6.0 }), 25.0);
    EXPECT_DOUBLE_EQ(unit.dist(Vec{ 4.0, 6.0 }), 5.0);
    EXPECT_DOUBLE_EQ(unit.calc(Vec{ 4.0, 6.0 }), std::exp(-25.0 / 8.0));

    // dist2 of a point whose size differs from the centre's is 0, so calc gives exp(0) = 1 for it.
    EXPECT_EQ(unit.dist2(Vec{ 4.0, 6.0, 8.0 }), 0.0);
    EXPECT_EQ(unit.calc(Vec{ 4.0 }), 1.0);
}

TEST(RBFNetworkTest, OutputIsTheUnnormalisedWeightedSum)
{
    // one unit: w a, falling towards 0 away from the centre
    const RBFNetwork one = read_net("1 0 0 2 -4 10 ");
    // (10, 0) is one width from the centre, so the activation is exp(-100 / 200) = exp(-0.5).
    Vec out = output_of(one, Vec{ 10.0, 0.0 });
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0], 1.2130613194252668, 1e-12);   // 2 exp(-0.5)
    EXPECT_NEAR(out[1], -2.4261226388505337, 1e-12);  // -4 exp(-0.5)
    out = output_of(one, Vec{ 100.0, 0.0 });
    EXPECT_LT(std::abs(out[0]), 1e-20);

    // two units halfway: both activations exp(-0.125)
    const RBFNetwork two = read_net(TWO_UNITS);
    out = output_of(two, Vec{ 5.0, 0.0 });
    // 4 and 6 are the weight sums 1 + 3 and 2 + 4, and each distance of 5 gives exp(-25 / 200).
    EXPECT_NEAR(out[0], 4.0 * std::exp(-0.125), 1e-12);
    EXPECT_NEAR(out[1], 6.0 * std::exp(-0.125), 1e-12);

    // without units every output is 0
    out = output_of(RBFNetwork(2, 3), Vec{ 1.0, 1.0 });
    EXPECT_EQ(out, Vec(3, 0.0));
}

TEST(RBFNetworkTest, InputOfTheWrongSizeIsReportedAndChangesNothing)
{
    RBFNetwork net = read_net(TWO_UNITS);
    // The output is pre-filled so the test can see that a refused propagate neither clears nor
    // resizes it.
    Vec out = { 7.0 };
    std::string report;
    {
        const vorn_test::StreamCapture err(std::cerr);
        // The report starts with "rbf:" and names both the given size and the required size.
        net.propagate(Vec{ 1.0, 2.0, 3.0 }, out);
        report = err.text();
    }
    EXPECT_EQ(out, Vec{ 7.0 });
    EXPECT_EQ(report.rfind("rbf:", 0), 0u) << report;
    EXPECT_TRUE(
        vorn_test::endsWith(report, "  illegal input vector size. 3(input) != 2(required)\n"))
        << report;

    std::string train_report;
    {
        const vorn_test::StreamCapture err(std::cerr);
        // A refused train returns 0 and trains nothing, whether the input or the teacher has the
        // wrong size.
        EXPECT_EQ(net.train(Vec{ 1.0 }, Vec{ 0.0, 0.0 }), 0.0);
        EXPECT_EQ(net.train(Vec{ 1.0, 1.0 }, Vec{ 0.0 }), 0.0);
        train_report = err.text();
    }
    EXPECT_NE(train_report.find("  illegal input vector size. 1(input) != 2(required)\n"),
              std::string::npos) << train_report;
    EXPECT_NE(train_report.find("  illegal output vector size. 1"), std::string::npos)
        << train_report;
    // neither call trained
    EXPECT_EQ(net.units()[0].weights_, (Vec{ 1.0, 2.0 }));
    EXPECT_EQ(net.units()[1].delta_weights_, (Vec{ 0.0, 0.0 }));
}

TEST(RBFNetworkTest, TrainStepsMoveWeightsByTheActivationWithMomentum)
{
    RBFNetwork net = read_net(TWO_UNITS);
    const Vec mid = { 5.0, 0.0 };
    const Vec teacher = { 4.0, 5.0 };

    // a = exp(-0.125), output (4a, 6a); each weight changes by 0.1 e a
    EXPECT_NEAR(net.train(mid, teacher), 0.21947123172438324, 1e-12);
    EXPECT_NEAR(net.units()[0].weights_[0], 1.041478447805276, 1e-12);
    EXPECT_NEAR(net.units()[1].delta_weights_[1], -0.02603201855054529, 1e-12);

    // the second change adds half the first (momentum 0.5)
    EXPECT_NEAR(net.train(mid, teacher), 0.12410891635589177, 1e-12);
    EXPECT_NEAR(net.units()[0].weights_[1], 1.9389747049100556, 1e-12);
    EXPECT_NEAR(net.units()[0].delta_weights_[0], 0.055756982181647194, 1e-12);
    // Widths are not trained.
    EXPECT_EQ(net.units()[0].sigma_, 10.0);
}

TEST(RBFNetworkTest, AddCenterCopiesTheCentreAndSetsWidths)
{
    RBFNetwork::seed(5);
    RBFNetwork net(2, 2);
    net.addCenter(Vec{ 0.0, 0.0 });
    ASSERT_EQ(net.units().size(), 1u);
    // A single unit keeps the initial width of 100 and gets one random weight per output, each
    // within ±100.
    EXPECT_EQ(net.units()[0].sigma_, 100.0);
    EXPECT_EQ(net.units()[0].weights_.size(), 2u);
    for (const double w : net.units()[0].weights_) {
        EXPECT_GE(w, -100.0);
        EXPECT_LE(w, 100.0);
    }

    net.addCenter(Vec{ 10.0, 0.0 });
    // As in the normalised network, each width becomes 2.8 times the mean nearest-neighbour
    // distance.
    EXPECT_DOUBLE_EQ(net.units()[0].sigma_, 28.0);
    EXPECT_DOUBLE_EQ(net.units()[1].sigma_, 28.0);

    // a centre of another length is kept as given
    net.addCenter(Vec{ 1.0 });
    EXPECT_EQ(net.units()[2].center_, Vec{ 1.0 });
}

TEST(RBFNetworkTest, CoincidingCentresKeepTheirWidths)
{
    RBFNetwork net(2, 1);
    net.setInitialSigma(4.0);
    net.addCenter(Vec{ 1.0, 1.0 });
    net.addCenter(Vec{ 1.0, 1.0 });
    EXPECT_EQ(net.units()[0].sigma_, 4.0);
    EXPECT_EQ(net.units()[1].sigma_, 4.0);
    const Vec out = output_of(net, Vec{ 1.0, 1.0 });
    EXPECT_TRUE(std::isfinite(out[0]));
}

TEST(RBFNetworkTest, SeedingMakesTheInitialWeightsRepeat)
{
    RBFNetwork first(2, 3);
    RBFNetwork second(2, 3);
    // The seed is class-wide, so reseeding replays the same weight draws for the second network.
    RBFNetwork::seed(11);
    first.addCenter(Vec{ 0.0, 0.0 });
    RBFNetwork::seed(11);
    second.addCenter(Vec{ 0.0, 0.0 });
    EXPECT_EQ(first.units()[0].weights_, second.units()[0].weights_);
}

TEST(RBFNetworkTest, TrainingOnASmallFunctionReducesTheError)
{
    auto target = [](const Vec& b) { return Vec{ 0.5 * b[0] + 10.0, 0.1 * b[0] - 0.3 * b[1] }; };

    RBFNetwork::seed(2);
    RBFNetwork net(2, 2);
    std::vector<Vec> inputs;
    for (double x = -40.0; x <= 40.0; x += 20.0) {
        for (double y = -30.0; y <= 30.0; y += 20.0) {
            inputs.push_back(Vec{ x, y });
            net.addCenter(inputs.back());
        }
    }

    double first_epoch_max = 0.0;
    double last_epoch_max = 0.0;
    for (int epoch = 1; epoch <= 5000; ++epoch) {
        last_epoch_max = 0.0;
        for (const Vec& in : inputs) {
            last_epoch_max = std::max(last_epoch_max, net.train(in, target(in)));
        }
        if (epoch == 1) first_epoch_max = last_epoch_max;
        if (last_epoch_max < 0.001) break;
    }

    // train reports the error after its own update, yet the first epoch's maximum is still above
    // 100 for these targets.
    EXPECT_GT(first_epoch_max, 100.0);
    EXPECT_LT(last_epoch_max, first_epoch_max / 1000.0);
}

TEST(RBFNetworkTest, WrittenNetworkReadsBackToTheSameOutputs)
{
    RBFNetwork::seed(3);
    RBFNetwork net(2, 2);
    net.addCenter(Vec{ -20.0, 5.0 });
    net.addCenter(Vec{ 15.5, -7.25 });
    net.addCenter(Vec{ 3.0, 30.0 });
    net.train(Vec{ 1.0 / 3.0, 2.0 }, Vec{ 10.0, -4.0 });

    std::stringstream text;
    net.print(text);
    RBFNetwork copy(2, 2);
    ASSERT_TRUE(copy.read(text));
    ASSERT_EQ(copy.units().size(), 3u);
    for (const double x : { -30.0, 0.1, 17.0 }) {
        // Outputs are compared exactly, so print must keep full precision for trained weights.
        EXPECT_EQ(output_of(net, Vec{ x, x / 2.0 }), output_of(copy, Vec{ x, x / 2.0 })) << x;
    }
}

TEST(RBFNetworkTest, PrintWritesCentreWeightsAndWidthOfEveryUnit)
{
    std::ostringstream os;
    read_net(TWO_UNITS).print(os);
    EXPECT_EQ(os.str(), TWO_UNITS);

    std::ostringstream wide;
    // With three inputs the first three numbers form the centre, the next two are the weights and
    // the last is the width.
    read_net("1 1 2 3 4 5 6 ", 3, 2).print(wide);
    EXPECT_EQ(wide.str(), "1 1 2 3 4 5 6 ");
}

TEST(RBFNetworkTest, PrintGivesEveryUnitAsManyCentreValuesAsInputs)
{
    // A centre added with the wrong length would otherwise shift every later value.
    RBFNetwork::seed(4);
    RBFNetwork net(2, 1);
    // addCenter stores these lengths as given; print pads a short centre with 0 and cuts a long
    // one to the input count, so the copy reads well-formed units and later values stay in place.
    net.addCenter(Vec{ 5.0 });
    net.addCenter(Vec{ 1.0, 2.0, 3.0 });
    net.addCenter(Vec{ 7.0, 8.0 });

    std::stringstream text;
    net.print(text);
    RBFNetwork copy(2, 1);
    ASSERT_TRUE(copy.read(text)) << text.str();
    ASSERT_EQ(copy.units().size(), 3u);
    EXPECT_EQ(copy.units()[0].center_, (Vec{ 5.0, 0.0 }));
    EXPECT_EQ(copy.units()[1].center_, (Vec{ 1.0, 2.0 }));
    EXPECT_EQ(copy.units()[2].center_, (Vec{ 7.0, 8.0 }));
    // The weights of the last unit still match, which shows that no value after the mis-sized
    // centres was shifted.
    EXPECT_EQ(copy.units()[2].weights_, net.units()[2].weights_);
}

TEST(RBFNetworkTest, ReadAcceptsAMissingOrNonPositiveCountAsNoUnits)
{
    // Text after a count of 0 is ignored.
    for (const char* text : { "", "0 1 2", "-1", "x" }) {
        RBFNetwork net(2, 2);
        std::istringstream is(text);
        EXPECT_TRUE(net.read(is)) << '"' << text << '"';
        EXPECT_TRUE(net.units().empty()) << '"' << text << '"';
    }
}

TEST(RBFNetworkTest, ReadRefusesMalformedUnits)
{
    struct Case {
        const char* text;
        std::size_t units_kept;
    };
    // -0 counts as a width of 0 as well; units_kept is the number of complete, valid units read
    // before the bad one.
    const Case cases[] = {
        { "1 0 0 1 2", 0 },                   // width missing
        { "2 0 0 1 2 10 10 0 3", 1 },         // second unit cut short
        { "1 0 0 1 two 10", 0 },              // not a number
        { "1 0 0 1 2 0", 0 },                 // width 0
        { "1 0 0 1 2 -0", 0 },                // width 0
        { "1 1e400 0 1 2 10", 0 },            // out of range
        { "1 0 0 nan 2 10", 0 },              // not finite
        { "2 0 0 1 2 10 0 0 1 2 inf", 1 },    // not finite
    };
    for (const Case& c : cases) {
        RBFNetwork net(2, 2);
        std::istringstream is(c.text);
        EXPECT_FALSE(net.read(is)) << c.text;
        EXPECT_EQ(net.units().size(), c.units_kept) << c.text;
    }
}

TEST(RBFNetworkTest, PrintUnitsListsEveryUnitWithBracketedWeights)
{
    std::ostringstream os;
    read_net(TWO_UNITS).printUnits(os);
    // Each weight is printed with its pending change in brackets, and every change is 0 for a
    // network that was just read.
    EXPECT_EQ(os.str(),
              "unit 1: center = (0 0 ) sigma = 10 delta = 0  weights(delta) :  (1 0) (2 0))\n"
              "unit 2: center = (10 0 ) sigma = 10 delta = 0  weights(delta) :  (3 0) (4 0))\n");
}

}  // namespace
