/*
 * Writes each stored sample as one text line: the rounded ball x and y, then every player's
 * rounded x and y, all separated by spaces.
 */
#include <vorn/formation/sample_data.h>

#include <ostream>

namespace vorn {
namespace formation {

std::ostream& SampleDataSet::printOld(std::ostream& os) const
{
    for (const SampleData& d : M_data_cont) {
        // Each value is followed by a space, so every line ends with a space before its newline.
        os << SampleData::round(d.ball_.x) << ' ' << SampleData::round(d.ball_.y) << ' ';
        for (const Vector2D& p : d.players_) {
            os << SampleData::round(p.x) << ' ' << SampleData::round(p.y) << ' ';
        }
        os << '\n';
    }
    return os << std::flush;
}

}  // namespace formation
}  // namespace vorn
