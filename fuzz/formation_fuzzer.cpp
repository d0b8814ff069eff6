// Formation files through the readers of both kinds the strategy reads, the kind chosen from
// the header as the strategy does, and sample blocks alone; whatever reads is queried and
// written back.

#include "fuzz_support.h"

#include <vorn/formation/formation.h>
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/formation_static.h>
#include <vorn/formation/sample_data.h>

#include <sstream>
#include <vector>

namespace {

void query(const vorn::Formation& formation)
{
    static const vorn::Vector2D BALLS[] = {
        vorn::Vector2D(0.0, 0.0),     vorn::Vector2D(52.5, 34.0), vorn::Vector2D(-52.5, -34.0),
        vorn::Vector2D(-10.0, 20.0),  vorn::Vector2D(1.0e6, -1.0e6),
    };
    std::vector<vorn::Vector2D> positions;
    for (const vorn::Vector2D& ball : BALLS) {
        formation.getPositions(ball, positions);
    }
    for (int unum = 0; unum <= 12; ++unum) {
        formation.getRoleName(unum);
        formation.isSymmetryType(unum);
    }
    std::ostringstream out;
    formation.print(out);
}

void readAndQuery(vorn::Formation& formation, const std::string& text)
{
    std::istringstream in(text);
    if (formation.read(in)) {
        query(formation);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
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
        if (formation && formation->read(in)) {
            query(*formation);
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
