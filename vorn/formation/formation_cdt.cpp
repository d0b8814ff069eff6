/*
 * Computes player home positions for the ConstrainedDelaunayTriangulation formation kind by
 * interpolating inside triangles of sample ball positions. train copies the sample set into
 * M_sample_vector and adds each ball position as a point of the triangulation. It then adds as an
 * edge each constraint whose two samples it can find, and computes the triangulation; interpolate
 * relies on point i being element i of M_sample_vector. readConf reads the roles and the sample
 * block, checks the end tag and then trains, so queries depend on a train that has already run.
 * getPosition and getPositions look up the containing triangle and pass it to interpolate; role
 * names sit in an eleven-slot array indexed by unum - 1.
 */
#include <vorn/formation/formation_cdt.h>

#include <vorn/formation/internal/role_block.h>
#include <vorn/formation/internal/text_lines.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/segment_2d.h>

#include <iostream>
#include <map>
#include <sstream>

namespace vorn {

// Key under which create is registered below; methodName and name return it as well.
const std::string FormationCDT::NAME("ConstrainedDelaunayTriangulation");

namespace {

using formation::internal::getNonCommentLine;
using formation::internal::parseRoleLine;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Callers pass __LINE__, so every message can be traced to the statement that raised it.
    return std::cerr << "formation_cdt:" << line;
}

// Role arrays are indexed by unum - 1, so each public accessor checks this range before touching
// them.
bool valid_unum(const int unum)
{
    return 1 <= unum && unum <= 11;
}

// Registering during static initialisation lets the base's creator table build this kind by NAME.
const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationCDT::create,
                                                                  FormationCDT::NAME);

// Player unum's position in sample index; null with the error's description when index has no
// sample or the sample holds fewer players.
const Vector2D* sample_position(const std::vector<formation::SampleData>& samples,
                                const std::size_t index, const int unum, std::string& error)
{
    // Triangle corners and nearest-point results are indices into the copied samples, so they are
    // checked against its size before use.
    if (index >= samples.size()) {
        std::ostringstream os;
        os << "sample index " << index << " out of range [0, " << samples.size() << ")";
        error = os.str();
        return nullptr;
    }
    const std::vector<Vector2D>& players = samples[index].players_;
    // Callers have already checked that unum is at least 1; a sample holding, say, 10 players
    // answers nothing for unum 11, and the error names both counts.
    if (static_cast<std::size_t>(unum) > players.size()) {
        std::ostringstream os;
        os << "sample " << index << " holds " << players.size() << " players, no player "
           << unum;
        error = os.str();
        return nullptr;
    }
    // The pointer refers into M_sample_vector and is valid only until train rebuilds it.
    return &players[static_cast<std::size_t>(unum - 1)];
}

}  // namespace

// Each role reads "Dummy" until createNewRole, setRoleName or a read replaces it.
FormationCDT::FormationCDT()
{
    for (std::string& name : M_role_name) {
        name = "Dummy";
    }
}

Formation::Ptr FormationCDT::create()
{
    return Formation::Ptr(new FormationCDT());
}

void FormationCDT::createNewRole(const int unum, const std::string& role_name,
                                 const SideType type)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    // The name is stored before the kind is checked, so an unknown type still renames the role
    // after its report.
    setRoleName(unum, role_name);

    if (type == CENTER) {
        setCenterType(unum);
    } else if (type == SIDE) {
        setSideType(unum);
    } else {
        err(__LINE__) << " ***ERROR*** Invalid side type " << std::endl;
    }
}

void FormationCDT::setRoleName(const int unum, const std::string& name)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    M_role_name[unum - 1] = name;
}

std::string FormationCDT::getRoleName(const int unum) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return std::string();
    }
    return M_role_name[unum - 1];
}

Vector2D FormationCDT::getPosition(const int unum, const Vector2D& focus_point) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return Vector2D::INVALIDATED;
    }
    // A null triangle, meaning the focus lies outside every triangle, makes interpolate fall back
    // to the nearest sample.
    return interpolate(unum, focus_point, M_triangulation.findTriangleContains(focus_point));
}

void FormationCDT::getPositions(const Vector2D& focus_point,
                                std::vector<Vector2D>& positions) const
{
    positions.clear();
    // The triangle depends only on the focus point, so one lookup serves all eleven players.
    const Triangulation::Triangle* tri = M_triangulation.findTriangleContains(focus_point);
    // positions always ends with eleven entries; a player that cannot be placed gets the invalid
    // vector.
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(interpolate(unum, focus_point, tri));
    }
}

Vector2D FormationCDT::interpolate(const int unum, const Vector2D& focus_point,
                                   const Triangulation::Triangle* tri) const
{
    std::string error;

    // Outside the triangulation, the nearest point's sample is copied unchanged; a negative index
    // means there are no points, e.g. before train or with an empty sample set.
    if (!tri) {
        const int index = M_triangulation.findNearestPoint(focus_point);
        if (index < 0) {
            err(__LINE__) << " *** ERROR *** No vertex!" << std::endl;
            return Vector2D::INVALIDATED;
        }
        const Vector2D* p = sample_position(M_sample_vector, static_cast<std::size_t>(index),
                                            unum, error);
        if (!p) {
            err(__LINE__) << " exception caught! " << error << std::endl;
            return Vector2D::INVALIDATED;
        }
        return *p;
    }

    // The triangle's corners are point indices, which train made equal to positions in
    // M_sample_vector.
    const std::size_t corners[3] = { tri->v0_, tri->v1_, tri->v2_ };
    const Vector2D* corner_pos[3];
    for (int i = 0; i < 3; ++i) {
        corner_pos[i] = sample_position(M_sample_vector, corners[i], unum, error);
        if (!corner_pos[i]) {
            err(__LINE__) << " Exception caught!! " << error << std::endl;
            return Vector2D::INVALIDATED;
        }
    }

    const Vector2D& a = M_sample_vector[corners[0]].ball_;
    const Vector2D& b = M_sample_vector[corners[1]].ball_;
    const Vector2D& c = M_sample_vector[corners[2]].ball_;
    const Vector2D& pa = *corner_pos[0];
    const Vector2D& pb = *corner_pos[1];
    const Vector2D& pc = *corner_pos[2];

    // The focus is projected from corner a onto edge bc. Example: a=(0,0), b=(10,0), c=(0,10) and
    // focus=(2,2); the line through a and the focus meets bc at (5,5).
    const Vector2D intersection = Segment2D(b, c).intersection(Line2D(a, focus_point));

    // When the line misses segment bc, a focus within a squared distance of 1e-5 of a returns a's
    // position; otherwise the three corner positions are averaged after a report.
    if (!intersection.isValid()) {
        if (focus_point.dist2(a) < 1.0e-5) {
            return pa;
        }
        err(__LINE__) << "***ERROR*** No intersection!\n"
                      << " focus=" << focus_point << " line_intersection=" << intersection
                      << "\n v0=" << a << " v1=" << b << " v2=" << c << std::endl;
        return (pa + pb + pc) / 3.0;
    }

    // A blend over a length of 0 (a corner repeated) takes the first end instead of 0 / 0.
    const double dist_b = b.dist(intersection);
    const double dist_c = c.dist(intersection);
    // Blends pb toward pc by the intersection's share of the way from b; in the example dist_b =
    // dist_c ≈ 7.07, which gives the midpoint of pb and pc.
    const Vector2D p_intersection = (dist_b + dist_c > 0.0)
                                        ? pb + (pc - pb) * (dist_b / (dist_b + dist_c))
                                        : pb;

    const double dist_a = a.dist(focus_point);
    const double dist_focus = focus_point.dist(intersection);
    // Also catches a NaN sum, which fails the comparison just as zero does.
    if (!(dist_a + dist_focus > 0.0)) {
        return pa;
    }
    // In the example dist_a ≈ 2.83 and dist_focus ≈ 4.24, so the result lies 0.4 of the way from
    // pa to p_intersection; at a it is pa, on bc it is p_intersection.
    return pa + (p_intersection - pa) * (dist_a / (dist_a + dist_focus));
}

void FormationCDT::train()
{
    // Without a sample set, the previous triangulation and copies stay as they were.
    if (!M_samples) {
        return;
    }

    // Both are cleared together so that point indices and sample positions rebuild in step.
    M_triangulation.clear();
    M_sample_vector.clear();

    // A constraint names its samples by address; their positions in the set are the point
    // indices.
    std::map<const formation::SampleData*, std::size_t> index_of;
    for (const formation::SampleData& data : M_samples->dataCont()) {
        index_of[&data] = M_sample_vector.size();
        // Each sample's point is added in the same step as its copy, so the i-th point matches the
        // i-th copy.
        M_triangulation.addPoint(data.ball_);
        M_sample_vector.push_back(data);
    }

    // A constraint is added only when the addresses of both its samples are found among the copied
    // set.
    for (const formation::SampleDataSet::Constraint& c : M_samples->constraints()) {
        const auto first = index_of.find(c.first);
        const auto second = index_of.find(c.second);
        if (first != index_of.end() && second != index_of.end()) {
            // A pair the triangulation refuses is left out.
            M_triangulation.addConstraint(first->second, second->second);
        }
    }

    // Runs once, after all points and constraints are in.
    M_triangulation.compute();
}

bool FormationCDT::readConf(std::istream& is)
{
    // Either failure returns before train, so the triangulation from any earlier train stays.
    if (!readRoles(is) || !readVertices(is)) {
        return false;
    }

    std::string line;
    // End of input in place of "End" is accepted with a note; any other line fails the read.
    if (getNonCommentLine(is, line)) {
        if (line != "End") {
            err(__LINE__) << ": *** ERROR *** readRolesV2(). Failed getline " << std::endl;
            return false;
        }
    } else {
        std::cerr << "Input stream reaches EOF" << std::endl;
    }

    // Training here readies the formation for queries right after a successful read.
    train();
    return true;
}

bool FormationCDT::readRoles(std::istream& is)
{
    // The shared role-block reader reports through err, labelled with the given name.
    return formation::internal::readRoleBlock(is, *this, "readRolesV2", err);
}

bool FormationCDT::readVertices(std::istream& is)
{
    // A fresh set replaces any earlier one; on failure it is dropped, so a later train does
    // nothing.
    M_samples = std::make_shared<formation::SampleDataSet>();
    if (!M_samples->read(is)) {
        M_samples.reset();
        return false;
    }
    return true;
}

std::ostream& FormationCDT::printConf(std::ostream& os) const
{
    // Writes in the order that readConf reads: roles, sample block, "End".
    printRoles(os);
    if (M_samples) {
        M_samples->print(os);
    } else {
        // An empty block, so that the text still reads back.
        formation::SampleDataSet().print(os);
    }
    std::cerr << "FormationCDT::printConstraints()" << std::endl;
    return os << "End" << std::endl;
}

std::ostream& FormationCDT::printRoles(std::ostream& os) const
{
    os << "Begin Roles\n";
    for (int unum = 1; unum <= 11; ++unum) {
        // Each line holds unum, role name and the base's symmetry number for that player.
        os << unum << ' ' << M_role_name[unum - 1] << ' ' << M_symmetry_number[unum - 1] << '\n';
    }
    return os << "End Roles\n";
}

}  // namespace vorn
