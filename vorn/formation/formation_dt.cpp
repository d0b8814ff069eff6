/*
 * Serves the DelaunayTriangulation formation kind: a player's home position is interpolated inside
 * triangles of sample ball positions, and the vertex ids index M_sample_vector. train rebuilds the
 * triangulation from the sample set and copies only the samples whose ball became a vertex.
 * readConf reads one of two layouts. Version 1 keeps all roles on one line and the samples as
 * plain number lines; version 2 has a roles block and the sample set's own block. After reading,
 * readConf trains and refuses a result with fewer than three vertices. printConf always writes
 * version 2; getPosition, getPositions and interpolate then answer queries from the trained state.
 */
#include <vorn/formation/formation_dt.h>

#include <vorn/formation/internal/text_lines.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/rect_2d.h>
#include <vorn/geom/segment_2d.h>

#include <iostream>
#include <sstream>

namespace vorn {

// Key under which create is registered below; methodName and name return it as well.
const std::string FormationDT::NAME("DelaunayTriangulation");

namespace {

using formation::internal::getNonCommentLine;
using formation::internal::isComment;
using formation::internal::MAX_ROLE_NAME_LENGTH;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Callers pass __LINE__, so every message can be traced to the statement that raised it.
    return std::cerr << "formation_dt:" << line;
}

bool valid_unum(const int unum)
{
    // Role arrays are indexed by unum - 1, so each public accessor checks this range first.
    return 1 <= unum && unum <= 11;
}

// Registering during static initialisation lets the base's creator table build this kind by NAME.
const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationDT::create,
                                                                  FormationDT::NAME);

}  // namespace

FormationDT::FormationDT()
{
    // The version-1 reader is used only when M_version is 1 or less when readConf runs.
    M_version = 2;
    // Each role reads "Dummy" until a read or a setter replaces it.
    for (std::string& name : M_role_name) {
        name = "Dummy";
    }
}

Formation::Ptr FormationDT::create()
{
    return Formation::Ptr(new FormationDT());
}

void FormationDT::createNewRole(const int unum, const std::string& role_name, const SideType type)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    // The name is stored before the kind is checked, so it is kept even for a type that sets no
    // kind.
    M_role_name[unum - 1] = role_name;

    if (type == CENTER) {
        setCenterType(unum);
    } else if (type == SIDE) {
        setSideType(unum);
    } else if (type > 0) {
        err(__LINE__) << " ***ERROR*** Invalid side type " << type << std::endl;
    }
}

void FormationDT::setRoleName(const int unum, const std::string& name)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    M_role_name[unum - 1] = name;
}

std::string FormationDT::getRoleName(const int unum) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return std::string();
    }
    return M_role_name[unum - 1];
}

Vector2D FormationDT::getPosition(const int unum, const Vector2D& focus_point) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return Vector2D::INVALIDATED;
    }
    // A null triangle makes interpolate fall back to the nearest vertex's sample.
    return interpolate(unum, focus_point, M_triangulation.findTriangleContains(focus_point));
}

void FormationDT::getPositions(const Vector2D& focus_point,
                               std::vector<Vector2D>& positions) const
{
    positions.clear();
    // The triangle depends only on the focus point, so one lookup serves all eleven players.
    const DelaunayTriangulation::Triangle* tri = M_triangulation.findTriangleContains(focus_point);
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(interpolate(unum, focus_point, tri));
    }
}

namespace {

// Player unum's position in sample id; null with the error's description when id has no sample
// or the sample holds fewer players.
const Vector2D* sample_position(const std::vector<formation::SampleData>& samples, const int id,
                                const int unum, std::string& error)
{
    // Vertex ids come from the triangulation and are checked against the copies, negative ids
    // included.
    if (id < 0 || static_cast<std::size_t>(id) >= samples.size()) {
        std::ostringstream os;
        os << "sample index " << id << " out of range [0, " << samples.size() << ")";
        error = os.str();
        return nullptr;
    }
    const std::vector<Vector2D>& players = samples[static_cast<std::size_t>(id)].players_;
    // Callers have already checked that unum is at least 1; a sample with fewer players than unum
    // answers nothing.
    if (static_cast<std::size_t>(unum) > players.size()) {
        std::ostringstream os;
        os << "sample " << id << " holds " << players.size() << " players, no player " << unum;
        error = os.str();
        return nullptr;
    }
    // The pointer refers into M_sample_vector and is valid only until train rebuilds it.
    return &players[static_cast<std::size_t>(unum - 1)];
}

}  // namespace

Vector2D FormationDT::interpolate(const int unum, const Vector2D& focus_point,
                                  const DelaunayTriangulation::Triangle* tri) const
{
    std::string error;

    if (!tri) {
        // Null when the triangulation has no vertices, e.g. before train.
        const DelaunayTriangulation::Vertex* v = M_triangulation.findNearestVertex(focus_point);
        if (!v) {
            err(__LINE__) << " *** ERROR *** No vertex!" << std::endl;
            return Vector2D::INVALIDATED;
        }
        const Vector2D* p = sample_position(M_sample_vector, v->id(), unum, error);
        if (!p) {
            err(__LINE__) << " exception caught! " << error << std::endl;
            return Vector2D::INVALIDATED;
        }
        return *p;
    }

    const Vector2D* corner_pos[3];
    for (int i = 0; i < 3; ++i) {
        // A vertex id equals the index of its sample copy, because train copies only the samples
        // whose vertex was accepted.
        corner_pos[i] = sample_position(M_sample_vector, tri->vertex(i)->id(), unum, error);
        if (!corner_pos[i]) {
            err(__LINE__) << " Exception caught!! " << error << std::endl;
            return Vector2D::INVALIDATED;
        }
    }

    // The corners are the vertex positions, which are the samples' ball positions.
    const Vector2D& a = tri->vertex(0)->pos();
    const Vector2D& b = tri->vertex(1)->pos();
    const Vector2D& c = tri->vertex(2)->pos();
    const Vector2D& pa = *corner_pos[0];
    const Vector2D& pb = *corner_pos[1];
    const Vector2D& pc = *corner_pos[2];

    // The focus is projected from corner a onto edge bc. Example: a=(0,0), b=(4,0), c=(0,4) and
    // focus=(1,1); the line meets bc at (2,2).
    const Line2D line(a, focus_point);
    const Vector2D intersection = Segment2D(b, c).intersection(line);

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

    const double dist_b = b.dist(intersection);
    const double dist_c = c.dist(intersection);
    // In the example dist_b = dist_c ≈ 2.83, so p_intersection is midway between pb and pc.
    const Vector2D p_intersection = pb + (pc - pb) * (dist_b / (dist_b + dist_c));

    const double dist_a = a.dist(focus_point);
    const double dist_focus = focus_point.dist(intersection);

    // The factor is 0 at a and 1 on bc; in the example 1.41 / 2.83 = 0.5 puts the result halfway
    // from pa to p_intersection.
    return pa + (p_intersection - pa) * (dist_a / (dist_a + dist_focus));
}

void FormationDT::train()
{
    // Without a sample set, the previous triangulation and copies stay as they were.
    if (!M_samples) {
        return;
    }

    // Starts a new triangulation over a fixed rectangle; the copies are cleared so that ids and
    // indices restart together.
    M_triangulation.init(Rect2D(-60.0, -45.0, 120.0, 90.0));
    M_sample_vector.clear();

    // Counts every sample, refused ones included, so a report names the sample's place in the set.
    std::size_t index = 0;
    for (const formation::SampleData& data : M_samples->dataCont()) {
        // A refused vertex has no id: keeping its sample would shift every later id by one.
        if (M_triangulation.addVertex(data.ball_) < 0) {
            err(__LINE__) << " *** ERROR *** train(). sample " << index << " has the ball position "
                          << data.ball_ << " of an earlier sample. It is left out." << std::endl;
        } else {
            M_sample_vector.push_back(data);
        }
        ++index;
    }

    // Runs once, after every accepted vertex is in.
    M_triangulation.compute();
}

bool FormationDT::readConf(std::istream& is)
{
    // The reader is chosen by M_version as it stands before reading.
    const bool result = (M_version <= 1) ? readV1(is) : readV2(is);

    // Written back in version 2 whatever the version read.
    if (M_version <= 1) {
        // The version is raised even when the read fails.
        M_version = 2;
    }

    if (!result) {
        return false;
    }

    // Training comes before the vertex count check, because only training shows how many ball
    // positions were accepted.
    train();

    // Fewer than three distinct ball positions leave no triangle of samples: every query would
    // answer the invalid vector.
    if (M_triangulation.vertices().size() < 3) {
        err(__LINE__) << " *** ERROR *** readConf(). Needs at least three samples at different"
                      << " ball positions. samples="
                      << (M_samples ? M_samples->dataCont().size() : 0)
                      << " usable=" << M_triangulation.vertices().size() << std::endl;
        return false;
    }

    return true;
}

void FormationDT::setRole(const int unum, const std::string& name, const int symmetry_number)
{
    // A symmetry number of 0 makes a centre player and a negative one a side player; a positive
    // one is passed on to setSymmetryType together with the name.
    if (symmetry_number == 0) {
        createNewRole(unum, name, CENTER);
    } else if (symmetry_number < 0) {
        createNewRole(unum, name, SIDE);
    } else {
        // A refused mirror is reported there; reading goes on.
        setSymmetryType(unum, symmetry_number, name);
    }
}

bool FormationDT::readV1(std::istream& is)
{
    // The roles line comes first, then the sample lines, which readVertices reads up to and
    // including "End".
    if (!readRoles(is) || !readVertices(is)) {
        return false;
    }
    // Reaching the end of input here is only noted and does not fail the read.
    if (is.eof()) {
        std::cerr << "Input stream reaches EOF" << std::endl;
    }
    return true;
}

bool FormationDT::readRoles(std::istream& is)
{
    std::string line;
    // Version 1 keeps all eleven roles on this single line, as eleven pairs of name and symmetry
    // number in unum order.
    if (!std::getline(is, line)) {
        err(__LINE__) << " *** ERROR *** readRoles(). Failed getline " << std::endl;
        return false;
    }

    std::istringstream in(line);
    for (int unum = 1; unum <= 11; ++unum) {
        std::string name;
        int symmetry_number = 0;
        // A name longer than MAX_ROLE_NAME_LENGTH fails the whole read; tokens after the eleventh
        // pair are ignored.
        if (!(in >> name >> symmetry_number) || name.size() > MAX_ROLE_NAME_LENGTH) {
            err(__LINE__) << " *** ERROR *** readRoles(). Failed to read player " << unum
                          << std::endl;
            return false;
        }
        setRole(unum, name, symmetry_number);
    }

    return true;
}

bool FormationDT::readVertices(std::istream& is)
{
    // A fresh set replaces any earlier one and is kept even when a later line fails.
    M_samples = std::make_shared<formation::SampleDataSet>();

    std::string line;
    // Each line before "End" is one sample: the ball's x and y, then eleven players' x and y, 24
    // numbers in all; extra tokens are ignored.
    while (std::getline(is, line)) {
        if (line == "End") {
            return true;
        }

        std::istringstream in(line);
        formation::SampleData data;
        double x = 0.0, y = 0.0;
        if (!(in >> x >> y)) {
            err(__LINE__) << " *** ERROR *** Invalid ball data [" << line << "]" << std::endl;
            return false;
        }
        data.ball_.assign(x, y);

        for (int unum = 1; unum <= 11; ++unum) {
            if (!(in >> x >> y)) {
                err(__LINE__) << " *** ERROR *** Illegal player data. unum = " << unum << " ["
                              << line << "]" << std::endl;
                return false;
            }
            data.players_.emplace_back(x, y);
        }

        // A refused sample (too many, too near another, on a constraint) is left out.
        M_samples->addData(*this, data, false);
    }

    // Input that ends before "End" fails the read.
    return false;
}

bool FormationDT::readV2(std::istream& is)
{
    if (!readRolesV2(is) || !readVerticesV2(is)) {
        return false;
    }

    std::string line;
    // End of input in place of "End" is accepted; any other line fails.
    if (getNonCommentLine(is, line) && line != "End") {
        err(__LINE__) << " *** ERROR *** readV2(). No end tag " << std::endl;
        return false;
    }

    if (is.eof()) {
        std::cerr << "Input stream reaches EOF" << std::endl;
    }
    return true;
}

bool FormationDT::readRolesV2(std::istream& is)
{
    std::string line;
    // The roles block must open with "Begin Roles"; comment lines before it are skipped.
    if (!getNonCommentLine(is, line) || line != "Begin Roles") {
        err(__LINE__) << " *** ERROR *** readRolesV2(). Illegal header [" << line << "]"
                      << std::endl;
        return false;
    }

    // Role lines must come in order, so the k-th line must carry unum k; a missing line is
    // reported with empty text.
    for (int num = 1; num <= 11; ++num) {
        const bool got_line = getNonCommentLine(is, line);
        if (!got_line) {
            line.clear();
        }

        std::istringstream in(line);
        int unum = 0;
        std::string name;
        int symmetry_number = 0;
        if (!got_line || !(in >> unum >> name >> symmetry_number) || unum != num
            || name.size() > MAX_ROLE_NAME_LENGTH) {
            err(__LINE__) << " *** ERROR *** readRolesV2(). Illegal role data. num=" << num
                          << " [" << line << "]" << std::endl;
            return false;
        }

        setRole(unum, name, symmetry_number);
    }

    // After the eleventh role, end of input is accepted; otherwise the next line must be "End
    // Roles".
    if (!getNonCommentLine(is, line)) {
        return true;
    }
    if (line == "End Roles") {
        return true;
    }

    err(__LINE__) << " *** ERROR *** readRolesV2(). Failed getline " << std::endl;
    return false;
}

bool FormationDT::readVerticesV2(std::istream& is)
{
    // A fresh set replaces any earlier one; on failure it is dropped, so train does nothing.
    M_samples = std::make_shared<formation::SampleDataSet>();
    if (!M_samples->read(is)) {
        M_samples.reset();
        return false;
    }
    return true;
}

std::ostream& FormationDT::printConf(std::ostream& os) const
{
    // Always version 2; without a sample set, no sample block is written before "End".
    printRolesV2(os);
    if (M_samples) {
        M_samples->print(os);
    }
    return os << "End" << std::endl;
}

std::ostream& FormationDT::printRolesV2(std::ostream& os) const
{
    os << "Begin Roles\n";
    for (int unum = 1; unum <= 11; ++unum) {
        // Each line holds unum, name and symmetry number, in the order readRolesV2 checks them.
        os << unum << ' ' << M_role_name[unum - 1] << ' ' << M_symmetry_number[unum - 1] << '\n';
    }
    return os << "End Roles\n";
}

}  // namespace vorn
