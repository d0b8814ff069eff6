/*
 * Computes home positions by a nearest-neighbour lookup over the sample set. selectNearest keeps
 * the k samples whose ball lies closest to the focus point and weights each by the inverse of its
 * squared distance; weightedMean then blends one player's positions with those weights.
 * getPosition and getPositions each make one selection per call, and a sample lying on the focus
 * point is used directly. readConf must read the role block before the sample block, and printConf
 * writes them in that same order, so its output reads back.
 */
#include <vorn/formation/formation_knn.h>

#include <vorn/formation/internal/role_block.h>
#include <vorn/formation/internal/text_lines.h>

#include <cmath>
#include <iostream>

namespace vorn {

const std::string FormationKNN::NAME("k-NN");

namespace {

using formation::internal::getNonCommentLine;
using formation::internal::parseRoleLine;

// The number of nearest samples; the selection buffers are sized by it.
constexpr std::size_t K = 3;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Callers append the message and std::endl, which also flushes the report.
    return std::cerr << "formation_knn:" << line;
}

bool valid_unum(const int unum)
{
    return 1 <= unum && unum <= 11;
}

bool has_player(const formation::SampleData& data, const int unum)
{
    // Samples may hold fewer than eleven players; every caller passes unum of at least 1, so the
    // cast never wraps.
    return static_cast<std::size_t>(unum) <= data.players_.size();
}

// Registers create under NAME with Formation's creator registry during static initialisation, so
// this kind can be made from its name.
const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationKNN::create,
                                                                  FormationKNN::NAME);

}  // namespace

FormationKNN::FormationKNN()
    : M_k(K)
{
    M_version = 2;
    // Roles keep these placeholder names until a file or setRoleName replaces them.
    for (std::string& name : M_role_name) {
        name = "Dummy";
    }
}

Formation::Ptr FormationKNN::create()
{
    return Formation::Ptr(new FormationKNN());
}

void FormationKNN::createNewRole(const int unum, const std::string& role_name,
                                 const SideType type)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    // The name is stored before the kind is checked, so an unsupported kind still leaves the new
    // name in place.
    setRoleName(unum, role_name);

    if (type == CENTER) {
        setCenterType(unum);
    } else if (type == SIDE) {
        setSideType(unum);
    } else {
        err(__LINE__) << " ***ERROR*** Unsupported side type " << std::endl;
    }
}

void FormationKNN::setRoleName(const int unum, const std::string& name)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    M_role_name[unum - 1] = name;
}

std::string FormationKNN::getRoleName(const int unum) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return std::string();
    }
    return M_role_name[unum - 1];
}

const formation::SampleData* FormationKNN::selectNearest(const Vector2D& focus_point,
                                                         const formation::SampleData** nearest,
                                                         double* weights,
                                                         std::size_t* count) const
{
    double dist2[K];
    std::size_t n = 0;

    // Without a sample set n stays 0, so the callers' weighted mean comes out as (0, 0).
    if (M_samples) {
        // Keeps the K nearest in ascending order of squared distance.
        for (const formation::SampleData& data : M_samples->dataCont()) {
            const double d2 = data.ball_.dist2(focus_point);
            // While fewer than k samples are held, any sample enters; after that, only one closer
            // than the current farthest enters, pushing that one out. The n < M_k test comes
            // first, so dist2[n - 1] is never read when n is 0.
            if (!(n < M_k || d2 < dist2[n - 1])) {
                continue;
            }
            // This is one insertion-sort step. Holding 1, 4, 9, a new 0.25 starts at slot 2,
            // shifts 4 and then 1 one slot down, and lands in slot 0, giving 0.25, 1, 4.
            std::size_t i = (n < M_k) ? n++ : n - 1;
            while (i > 0 && d2 < dist2[i - 1]) {
                dist2[i] = dist2[i - 1];
                nearest[i] = nearest[i - 1];
                --i;
            }
            dist2[i] = d2;
            nearest[i] = &data;
        }
    }

    *count = n;
    for (std::size_t i = 0; i < n; ++i) {
        // The list is sorted, so only slot 0 can pass this test first. The early return leaves
        // weights unfilled, and callers drop them whenever a sample is returned.
        if (dist2[i] < 1.0e-10) {
            return nearest[i];
        }
        // For example, squared distances 1 and 4 give weights 1 and 0.25, so the nearer sample
        // counts four times as much.
        weights[i] = 1.0 / dist2[i];
    }
    return nullptr;
}

Vector2D FormationKNN::weightedMean(const int unum, const formation::SampleData* const* nearest,
                                    const double* weights, const std::size_t count)
{
    Vector2D sum(0.0, 0.0);
    double total_weight = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!has_player(*nearest[i], unum)) {
            continue;
        }
        // With weights 1 and 0.25 and positions (10, 0) and (0, 0), the sum is (10, 0) and the
        // total 1.25, giving (8, 0).
        sum += nearest[i]->players_[static_cast<std::size_t>(unum - 1)] * weights[i];
        total_weight += weights[i];
    }
    // When no selected sample holds the player, the total is 0 and the undivided sum (0, 0) is
    // returned.
    if (std::fabs(total_weight) > 1.0e-6) {
        sum /= total_weight;
    }
    return sum;
}

Vector2D FormationKNN::getPosition(const int unum, const Vector2D& focus_point) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** Illegal unum " << unum << std::endl;
        return Vector2D::INVALIDATED;
    }

    const formation::SampleData* nearest[K];
    double weights[K];
    std::size_t count = 0;
    const formation::SampleData* exact = selectNearest(focus_point, nearest, weights, &count);
    // A sample whose ball lies on the focus point gives the player's stored position exactly.
    if (exact && has_player(*exact, unum)) {
        return exact->players_[static_cast<std::size_t>(unum - 1)];
    }
    if (exact) {
        // An exact sample without this player leaves no valid weights, so count is cleared and the
        // mean over nothing yields (0, 0).
        count = 0;
    }
    return weightedMean(unum, nearest, weights, count);
}

void FormationKNN::getPositions(const Vector2D& focus_point,
                                std::vector<Vector2D>& positions) const
{
    positions.clear();

    const formation::SampleData* nearest[K];
    double weights[K];
    std::size_t count = 0;
    // One selection serves all eleven players, so their positions come from the same neighbours.
    const formation::SampleData* exact = selectNearest(focus_point, nearest, weights, &count);
    for (int unum = 1; unum <= 11; ++unum) {
        if (exact) {
            // Here the exact sample is used as it is, and players it lacks are placed at (0, 0).
            positions.push_back(has_player(*exact, unum)
                                    ? exact->players_[static_cast<std::size_t>(unum - 1)]
                                    : Vector2D(0.0, 0.0));
        } else {
            positions.push_back(weightedMean(unum, nearest, weights, count));
        }
    }
}

bool FormationKNN::readConf(std::istream& is)
{
    // The sample block is read only when the roles are read; if the roles fail, the previous
    // sample set stays.
    return readRoles(is) && readKernelPoints(is);
}

bool FormationKNN::readRoles(std::istream& is)
{
    return formation::internal::readRoleBlock(is, *this, "readRoles", err);
}

bool FormationKNN::readKernelPoints(std::istream& is)
{
    // A fresh set replaces the old one before reading. On failure it is dropped, leaving no
    // samples rather than a partial set.
    M_samples = std::make_shared<formation::SampleDataSet>();
    if (!M_samples->read(is)) {
        M_samples.reset();
        return false;
    }
    return true;
}

std::ostream& FormationKNN::printConf(std::ostream& os) const
{
    // Roles come first because readConf reads them first.
    printRoles(os);
    if (M_samples) {
        M_samples->print(os);
    } else {
        // An empty block, so that the text still reads back.
        formation::SampleDataSet().print(os);
    }
    return os << "End" << std::endl;
}

std::ostream& FormationKNN::printRoles(std::ostream& os) const
{
    // The block layout is the one readRoles reads back: one "unum name symmetry" line per player.
    os << "Begin Roles\n";
    for (int unum = 1; unum <= 11; ++unum) {
        os << unum << ' ' << M_role_name[unum - 1] << ' ' << M_symmetry_number[unum - 1] << '\n';
    }
    return os << "End Roles\n";
}

}  // namespace vorn
