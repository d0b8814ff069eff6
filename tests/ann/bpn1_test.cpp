/*
 * Tests BPNetwork1, a network of sigmoid units with one hidden layer, learning rate eta and
 * momentum alpha, mostly through its text form. read takes whitespace-separated weights and print
 * writes each weight followed by a space, then a newline. The order is the hidden units first,
 * each as its input weights then its bias, then the output units the same way. Helpers build nets
 * from text, print them, or fill them from a seeded generator, and the tests check the forward
 * pass, a training step worked by hand, convergence, round trips and refused input.
 */
#include <vorn/ann/bpn1.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Net = vorn::BPNetwork1<2, 10, 2>;
using Tiny = vorn::BPNetwork1<1, 1, 1>;

// Builds a net with eta and alpha and reads its weights from text; a failed read fails the test,
// but the net is still returned.
template <typename N>
N read_net(const std::string& text, double eta = 0.3, double alpha = 0.9)
{
    N net(eta, alpha);
    std::istringstream is(text);
    EXPECT_TRUE(net.read(is)) << text;
    return net;
}

template <typename N>
std::string text_of(const N& net)
{
    std::ostringstream os;
    net.print(os);
    return os.str();
}

// The same seed gives the same weights, each drawn from [-0.5, 0.5).
Net random_net(const std::uint32_t seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> dist(-0.5, 0.5);
    auto gen = [&]() { return dist(engine); };
    Net net(0.3, 0.9);
    net.randomize(gen);
    return net;
}

// s(x) = 1 / (1 + e^-x), so s(ln 3) = 1 / (1 + 1/3) = 0.75, and the slope y(1 - y) there is 0.75 x
// 0.25 = 0.1875. Large inputs saturate to exactly 0 and 1.
TEST(SigmoidFuncTest, ValuesInverseAndDerivatives)
{
    const vorn::SigmoidFunc f;
    EXPECT_DOUBLE_EQ(f(0.0), 0.5);
    EXPECT_DOUBLE_EQ(f(std::log(3.0)), 0.75);
    EXPECT_DOUBLE_EQ(f.inverse(0.75), std::log(3.0));
    EXPECT_DOUBLE_EQ(f.diffAtY(0.75), 0.1875);
    EXPECT_DOUBLE_EQ(f.diffAtX(std::log(3.0)), 0.1875);
    EXPECT_EQ(f(-1000.0), 0.0);
    EXPECT_EQ(f(1000.0), 1.0);
}

// With every weight 0, each unit's net input is 0, so each output is s(0) whatever the input.
TEST(BPNetwork1Test, ZeroWeightsOutputOneHalfEverywhere)
{
    const Net net(0.3, 0.9);
    for (const double x : { 0.0, 0.3, 1.0 }) {
        Net::output_array out = { { -1.0, -1.0 } };
        net.propagate(Net::input_array{ { x, 1.0 - x } }, out);
        EXPECT_EQ(out[0], 0.5);
        EXPECT_EQ(out[1], 0.5);
    }
}

TEST(BPNetwork1Test, ForwardPassOfATinyNetwork)
{
    // input weight 1, hidden bias 0, hidden-to-output weight 2, output bias -1
    const Tiny net = read_net<Tiny>("1 0 2 -1");
    Tiny::output_array out;

    net.propagate(Tiny::input_array{ { 0.0 } }, out);  // h = 0.5, y = s(2 * 0.5 - 1)
    EXPECT_DOUBLE_EQ(out[0], 0.5);

    net.propagate(Tiny::input_array{ { std::log(3.0) } }, out);  // h = 0.75, y = s(0.5)
    EXPECT_NEAR(out[0], 0.6224593312018546, 1e-15);
}

TEST(BPNetwork1Test, TrainStepFollowsTheDeltaRule)
{
    Tiny net = read_net<Tiny>("1 0 2 -1");

    // x = 0, t = 1: y = 0.5, output delta 0.5 * 0.25 = 0.125, hidden delta
    // 0.25 * 0.125 * 2 = 0.0625. Changes: weight 2 += 0.3 * 0.125 * 0.5, output bias
    // += 0.3 * 0.125, input weight += 0 (input 0), hidden bias += 0.3 * 0.0625.
    const double error = net.train(Tiny::input_array{ { 0.0 } }, Tiny::output_array{ { 1.0 } });
    // The error is the squared error of the net after the change: hidden s(0.01875) = 0.50469,
    // output s(2.01875 x 0.50469 - 0.9625) = 0.51408, and (1 - 0.51408)^2 = 0.2361.
    EXPECT_NEAR(error, 0.23611758623561913, 1e-14);
    EXPECT_EQ(text_of(net), "1 0.01875 2.01875 -0.9625 \n");

    // the second step adds 0.9 of each change to its own
    const double second = net.train(Tiny::input_array{ { 0.0 } }, Tiny::output_array{ { 1.0 } });
    EXPECT_NEAR(second, 0.2111324696317677, 1e-14);
    std::istringstream weights(text_of(net));
    double w = 0.0, bias_h = 0.0, v = 0.0, bias_o = 0.0;
    weights >> w >> bias_h >> v >> bias_o;
    EXPECT_EQ(w, 1.0);
    EXPECT_NEAR(bias_h, 0.05400160372185829, 1e-14);
    EXPECT_NEAR(v, 2.0540032138996938, 1e-14);
    EXPECT_NEAR(bias_o, -0.8923349532624374, 1e-14);
}

TEST(BPNetwork1Test, RandomizeAndPrintFollowTheWeightOrder)
{
    double next = 0.0;
    auto count = [&next]() { return next += 1.0; };
    Net net(0.3, 0.9);
    net.randomize(count);
    // randomize calls the generator once per weight: 10 x (2 + 1) hidden plus 2 x (10 + 1) output
    // makes 52.
    EXPECT_EQ(next, 52.0);
    EXPECT_EQ(Net::WEIGHT_COUNT, 52u);

    std::string expected;
    for (int i = 1; i <= 52; ++i) {
        expected += std::to_string(i) + ' ';
    }
    expected += '\n';
    EXPECT_EQ(text_of(net), expected);

    // hidden unit 0 holds weights 1, 2 and bias 3; output 0 holds 31..41 (41 the bias)
    const Net read = read_net<Net>(expected);
    EXPECT_EQ(text_of(read), expected);
}

TEST(BPNetwork1Test, TrainingOnASmallFunctionReducesTheError)
{
    // The targets lie in [0.2, 0.8], well inside the sigmoid's range.
    auto target = [](const Net::input_array& x) {
        return Net::output_array{ { 0.2 + 0.6 * x[0] * x[1], 0.8 - 0.5 * x[0] } };
    };
    std::vector<Net::input_array> inputs;
    for (double a = 0.0; a <= 1.0; a += 0.5) {
        for (double b = 0.0; b <= 1.0; b += 0.5) {
            inputs.push_back(Net::input_array{ { a, b } });
        }
    }

    Net net = random_net(9);
    double first_epoch_max = 0.0;
    double last_epoch_max = 0.0;
    int epoch = 1;
    for (; epoch <= 5000; ++epoch) {
        last_epoch_max = 0.0;
        for (const Net::input_array& in : inputs) {
            last_epoch_max = std::max(last_epoch_max, net.train(in, target(in)));
        }
        if (epoch == 1) first_epoch_max = last_epoch_max;
        // An epoch ends training early once the worst error over all nine samples drops below
        // 0.003.
        if (last_epoch_max < 0.003) break;
    }

    // The first epoch has to start above 0.01, so the test shows a real drop in error rather than
    // a lucky start.
    EXPECT_GT(first_epoch_max, 0.01);
    EXPECT_LT(last_epoch_max, 0.003) << "epochs " << epoch;
}

TEST(BPNetwork1Test, WrittenNetworkReadsBackToTheSameOutputs)
{
    Net net = random_net(4);
    for (int i = 0; i < 20; ++i) {
        net.train(Net::input_array{ { 0.1, 0.7 } }, Net::output_array{ { 0.9, 0.2 } });
    }
    const Net copy = read_net<Net>(text_of(net));
    for (const double x : { 0.0, 0.37, 1.0 }) {
        Net::output_array a;
        Net::output_array b;
        net.propagate(Net::input_array{ { x, 1.0 / 3.0 } }, a);
        copy.propagate(Net::input_array{ { x, 1.0 / 3.0 } }, b);
        // Exact equality holds only if print keeps every weight at full precision.
        EXPECT_EQ(a, b) << x;
    }
}

// Each text has the wrong count, a word that is not a number, a value that is not finite or is out
// of range, or a stray character. read must refuse it and leave the random weights as they were.
TEST(BPNetwork1Test, ReadRefusesMalformedTextAndKeepsTheWeights)
{
    std::string fifty_one;
    for (int i = 0; i < 51; ++i) {
        fifty_one += "0.25 ";
    }
    const std::string cases[] = {
        "",
        fifty_one,                   // one weight short
        fifty_one + "x",             // not a number
        fifty_one + "nan",           // not finite
        "inf " + fifty_one,          // not finite
        fifty_one + "1e999",         // out of range
        "0.1 0.2 , " + fifty_one,    // stray character
    };
    for (const std::string& text : cases) {
        Net net = random_net(1);
        const std::string before = text_of(net);
        std::istringstream is(text);
        EXPECT_FALSE(net.read(is)) << text;
        EXPECT_EQ(text_of(net), before) << text;
    }
}

TEST(BPNetwork1Test, InitClearsWeightsAndChanges)
{
    Net net = random_net(2);
    net.train(Net::input_array{ { 0.5, 0.5 } }, Net::output_array{ { 1.0, 0.0 } });
    net.init();
    EXPECT_EQ(text_of(net), text_of(Net(0.3, 0.9)));

    // without changes left over, a step from zero weights moves only the output side:
    // every hidden delta is 0 because the output weights are 0
    net.train(Net::input_array{ { 0.5, 0.5 } }, Net::output_array{ { 1.0, 0.0 } });
    std::istringstream weights(text_of(net));
    std::vector<double> w(52);
    for (double& v : w) weights >> v;
    // The first 30 values are the hidden units' weights and biases, which stay 0.
    EXPECT_TRUE(std::all_of(w.begin(), w.begin() + 30, [](double v) { return v == 0.0; }));
    EXPECT_DOUBLE_EQ(w[51], -0.3 * 0.125);  // output 1 bias: 0.3 * (0 - 0.5) * 0.25 * 1
}

}  // namespace
