/*
 * Writes a FormationDT in the older text layout: one line of eleven role-name and symmetry-number
 * pairs, then one line per sample with the rounded ball and player coordinates, and a closing
 * "End".
 */
#include <vorn/formation/formation_dt.h>

#include <ostream>

namespace vorn {

std::ostream& FormationDT::printV1(std::ostream& os) const
{
    for (int unum = 1; unum <= 11; ++unum) {
        os << M_role_name[unum - 1] << ' ' << M_symmetry_number[unum - 1] << ' ';
    }
    os << '\n';

    using formation::SampleData;
    for (const SampleData& d : M_sample_vector) {
        os << SampleData::round(d.ball_.x) << ' ' << SampleData::round(d.ball_.y) << ' ';
        for (const Vector2D& p : d.players_) {
            os << SampleData::round(p.x) << ' ' << SampleData::round(p.y) << ' ';
        }
        os << '\n';
    }

    return os << "End" << std::endl;
}

}  // namespace vorn
