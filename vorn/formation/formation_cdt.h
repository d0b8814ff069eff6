#ifndef VORN_FORMATION_FORMATION_CDT_H
#define VORN_FORMATION_FORMATION_CDT_H

// The formation kind "ConstrainedDelaunayTriangulation": the samples' ball positions are
// triangulated with every constraint of the sample set kept as an edge, and a player's home
// position for a focus point is interpolated from its positions in the three samples at the
// corners of the triangle holding the point, or taken from the nearest sample outside all
// triangles.
//
// The file holds, after the header, the roles block ("Begin Roles", eleven lines
// "unum name symmetry", "End Roles"), the sample block with its constraints, and "End".

#include <vorn/formation/formation.h>
#include <vorn/geom/triangulation.h>

#include <string>
#include <vector>

namespace vorn {

class FormationCDT : public Formation {
public:
    static const std::string NAME;

private:
    std::string M_role_name[11];
    // Copies of the samples in the set's order; element i is point i of the triangulation.
    std::vector<formation::SampleData> M_sample_vector;
    Triangulation M_triangulation;

public:
    /// Version 0, "Dummy" roles, no samples, an empty triangulation.
    FormationCDT();

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    const Triangulation& triangulation() const { return M_triangulation; }

    std::string methodName() const override { return NAME; }

    /// Stores the name; CENTER and SIDE set the kind, SYMMETRY is refused (name kept).
    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    /// Stores the name for unum in 1..11; reports otherwise.
    void setRoleName(const int unum, const std::string& name) override;

    /// The role name; the empty string (with a report) for unum outside 1..11.
    std::string getRoleName(const int unum) const override;

    /// The home position of unum for the focus point; the invalid vector (with a report) for a
    /// bad unum or a formation without samples.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    /// The eleven home positions; the containing triangle is looked up once.
    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Rebuilds the sample copies and the constrained triangulation from the sample set.
    void train() override;

    /// Reads the roles, the sample block and "End" (the end of input is accepted), then trains.
    bool readConf(std::istream& is) override;

    /// The samples are part of the configuration: nothing to read.
    bool readSamples(std::istream&) override { return true; }

    /// Writes the roles, the sample block and "End".
    std::ostream& printConf(std::ostream& os) const override;

    /// The samples are written by printConf.
    std::ostream& printSamples(std::ostream& os) const override { return os; }

private:
    Vector2D interpolate(const int unum, const Vector2D& focus_point,
                         const Triangulation::Triangle* tri) const;

    bool readRoles(std::istream& is);
    bool readVertices(std::istream& is);

    std::ostream& printRoles(std::ostream& os) const;
};

}  // namespace vorn

#endif
