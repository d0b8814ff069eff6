#ifndef VORN_FORMATION_FORMATION_DT_H
#define VORN_FORMATION_FORMATION_DT_H

// The formation kind "DelaunayTriangulation": the samples' ball positions are triangulated,
// and a player's home position for a focus point is interpolated from its positions in the
// three samples at the corners of the triangle holding the point, or taken from the nearest
// sample outside all triangles. Exact at every sample, continuous inside the triangulation.
//
// Unlike a literal reading of the file format, training leaves out (with a report) a sample
// whose ball position coincides with an earlier one, so vertex ids always index the right
// samples, and reading fails (with a report) when fewer than three distinct ball positions
// remain, instead of answering the invalid vector for every player during play.

#include <vorn/formation/formation.h>
#include <vorn/geom/delaunay_triangulation.h>

#include <string>
#include <vector>

namespace vorn {

class FormationDT : public Formation {
public:
    static const std::string NAME;

private:
    std::string M_role_name[11];
    // Copies of the samples whose ball positions became vertices; vertex id = index here.
    std::vector<formation::SampleData> M_sample_vector;
    DelaunayTriangulation M_triangulation;

public:
    /// Version 2, "Dummy" roles, no samples, an empty triangulation.
    FormationDT();

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    const DelaunayTriangulation& triangulation() const { return M_triangulation; }

    std::string methodName() const override { return NAME; }

    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    /// Stores the name for unum in 1..11; reports otherwise.
    void setRoleName(const int unum, const std::string& name) override;

    /// The role name; the empty string (with a report) for unum outside 1..11.
    std::string getRoleName(const int unum) const override;

    /// The home position of unum for the focus point; the invalid vector (with a report) for a
    /// bad unum or an untrained formation.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    /// The eleven home positions; the containing triangle is looked up once.
    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Rebuilds the triangulation from the sample set.
    void train() override;

    /// Reads the roles and samples (version 1 for a header version up to 1, else version 2)
    /// and trains; afterwards the version is 2.
    bool readConf(std::istream& is) override;

    /// The samples are part of the configuration: nothing to read.
    bool readSamples(std::istream&) override { return true; }

    /// Writes version 2: the roles, the sample block and "End".
    std::ostream& printConf(std::ostream& os) const override;

    /// The samples are written by printConf.
    std::ostream& printSamples(std::ostream& os) const override { return os; }

private:
    Vector2D interpolate(const int unum, const Vector2D& focus_point,
                         const DelaunayTriangulation::Triangle* tri) const;

    bool readV1(std::istream& is);
    bool readRoles(std::istream& is);
    bool readVertices(std::istream& is);
    /// Writes version 1: the role/symmetry line, one line per trained sample (values rounded,
    /// each followed by a blank) and "End".
    std::ostream& printV1(std::ostream& os) const;

    bool readV2(std::istream& is);
    bool readRolesV2(std::istream& is);
    bool readVerticesV2(std::istream& is);

    void setRole(const int unum, const std::string& name, const int symmetry_number);

    std::ostream& printRolesV2(std::ostream& os) const;

    friend class FormationDTTestPeer;
};

}  // namespace vorn

#endif
