// Network text lines through the readers of the three formation networks. Whatever reads
// successfully is evaluated, listed, written and read back, and must give the same outputs.

#include "fuzz_support.h"

#include <vorn/ann/bpn1.h>
#include <vorn/ann/ngnet.h>
#include <vorn/ann/rbf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Equal as numbers, or both NaN.
bool same(const double a, const double b)
{
    // Plain == fails for NaN, so NaN outputs on both sides count as equal.
    return a == b || (std::isnan(a) && std::isnan(b));
}

void check(const bool ok)
{
    // Aborting makes the fuzzer record the input as a crash.
    if (!ok) std::abort();
}

// Each network and its copy are compared on these five inputs, one of them a million units out.
const double POINTS[][2] = {
    { 0.0, 0.0 }, { 0.5, 0.25 }, { 1.0, 1.0 }, { -52.5, 34.0 }, { 1.0e6, -1.0e6 },
};

void fuzz_ngnet(const std::string& text)
{
    vorn::NGNet net;
    std::istringstream is(text);
    net.read(is);  // a failed read keeps the complete units, which must work too

    std::ostringstream listing;
    net.printUnits(listing);
    std::stringstream written;
    net.print(written);
    vorn::NGNet copy;
    // Whatever print writes must read back without failure and with as many units.
    check(copy.read(written));
    check(copy.units().size() == net.units().size());

    for (const auto& p : POINTS) {
        const vorn::NGNet::input_array in = { { p[0], p[1] } };
        vorn::NGNet::output_array a;
        vorn::NGNet::output_array b;
        net.propagate(in, a);
        copy.propagate(in, b);
        // Original and copy must agree on both outputs at every point.
        check(same(a[0], b[0]) && same(a[1], b[1]));
    }
    // Training and adding a centre run after the checks, on the net as read, with no check of
    // their own.
    net.train(vorn::NGNet::input_array{ { 1.0, 2.0 } }, vorn::NGNet::output_array{ { 3.0, 4.0 } });
    net.addCenter(vorn::NGNet::input_array{ { 1.0, 2.0 } });
}

void fuzz_rbf(const std::string& text, const std::size_t in_dim, const std::size_t out_dim)
{
    vorn::RBFNetwork net(in_dim, out_dim);
    std::istringstream is(text);
    net.read(is);

    std::ostringstream listing;
    net.printUnits(listing);
    std::stringstream written;
    net.print(written);
    vorn::RBFNetwork copy(in_dim, out_dim);
    check(copy.read(written));
    check(copy.units().size() == net.units().size());

    for (const auto& p : POINTS) {
        // Every input dimension takes the point's x value, so the 3-input net sees (x, x, x).
        const std::vector<double> in(in_dim, p[0]);
        std::vector<double> a;
        std::vector<double> b;
        net.propagate(in, a);
        copy.propagate(in, b);
        // Both output vectors must come out at out_dim entries before they are compared.
        check(a.size() == out_dim && b.size() == out_dim);
        for (std::size_t k = 0; k < out_dim; ++k) {
            check(same(a[k], b[k]));
        }
    }
    net.train(std::vector<double>(in_dim, 0.5), std::vector<double>(out_dim, 0.5));
    net.addCenter(std::vector<double>(in_dim, 0.5));
}

void fuzz_bpn(const std::string& text)
{
    typedef vorn::BPNetwork1<2, 10, 2> Net;
    Net net(0.3, 0.9);
    std::istringstream is(text);
    // Unlike the other two readers, a failed read ends this check early.
    if (!net.read(is)) {
        return;
    }

    std::stringstream written;
    net.print(written);
    Net copy(0.3, 0.9);
    check(copy.read(written));
    for (const auto& p : POINTS) {
        const Net::input_array in = { { p[0], p[1] } };
        Net::output_array a;
        Net::output_array b;
        net.propagate(in, a);
        copy.propagate(in, b);
        check(same(a[0], b[0]) && same(a[1], b[1]));
    }
    net.train(Net::input_array{ { 0.5, 0.5 } }, Net::output_array{ { 0.2, 0.8 } });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Silenced once, before the first input.
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input goes through all four readers in turn.
    const std::string text = vorn::fuzz::asText(data, size);
    fuzz_ngnet(text);
    // The RBF reader runs twice on the same text, with 2 inputs and 2 outputs and with 3 inputs
    // and 1 output.
    fuzz_rbf(text, 2, 2);
    fuzz_rbf(text, 3, 1);
    fuzz_bpn(text);
    return 0;
}
