// Formation files through the reader of every formation kind, the kind chosen from the header
// as the strategy does, and sample blocks alone; whatever reads is queried and written back.
// Networks are trained only on tiny sample sets, so that one input stays fast.

#include "fuzz_support.h"

#include <vorn/formation/formation.h>
#include <vorn/formation/formation_bpn.h>
#include <vorn/formation/formation_cdt.h>
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/formation_knn.h>
#include <vorn/formation/formation_ngnet.h>
#include <vorn/formation/formation_rbf.h>
#include <vorn/formation/formation_sbsp.h>
#include <vorn/formation/formation_static.h>
#include <vorn/formation/formation_uva.h>
#include <vorn/formation/sample_data.h>
#include <vorn/util/random_engine.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

void check(const bool ok)
{
    if (!ok) std::abort();
}

void query(const vorn::Formation& formation)
{
    static const vorn::Vector2D BALLS[] = {
        vorn::Vector2D(0.0, 0.0),     vorn::Vector2D(52.5, 34.0), vorn::Vector2D(-52.5, -34.0),
        vorn::Vector2D(-10.0, 20.0),  vorn::Vector2D(1.0e6, -1.0e6),
    };
    std::vector<vorn::Vector2D> positions;
    for (const vorn::Vector2D& ball : BALLS) {
        formation.getPositions(ball, positions);
        check(positions.size() == 11);
    }
    for (int unum = 0; unum <= 12; ++unum) {
        formation.getPosition(unum, BALLS[3]);
        formation.getRoleName(unum);
        formation.isSymmetryType(unum);
    }
    std::ostringstream out;
    formation.print(out);
}

// The networks train for up to 5000 epochs per player: only on one or two samples.
bool cheap_to_train(const vorn::Formation& formation, const std::size_t size)
{
    const std::string name = formation.methodName();
    const bool network = name == vorn::FormationNGNet::NAME || name == vorn::FormationRBF::NAME
                         || name == vorn::FormationBPN::NAME;
    return !network
           || (size < 2048 && formation.samples() && formation.samples()->dataCont().size() <= 2);
}

void readAndQuery(vorn::Formation& formation, const std::string& text)
{
    std::istringstream in(text);
    if (formation.read(in)) {
        query(formation);
        if (cheap_to_train(formation, text.size())) {
            formation.train();
            query(formation);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    vorn::NGNet::seed(1);
    vorn::RBFNetwork::seed(1);
    vorn::FormationBPN::Param::seed(1);
    vorn::RandomEngine::seed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    {
        vorn::FormationDT dt;
        readAndQuery(dt, text);
    }
    {
        vorn::FormationStatic fixed;
        readAndQuery(fixed, text);
    }
    {
        std::istringstream in(text);
        const vorn::Formation::Ptr formation = vorn::Formation::create(in);
        if (formation) {
            readAndQuery(*formation, text);
        }
    }
    {
        std::istringstream in(text);
        vorn::formation::SampleDataSet samples;
        if (samples.read(in)) {
            std::ostringstream out;
            samples.print(out);
        }
    }
    return 0;
}
