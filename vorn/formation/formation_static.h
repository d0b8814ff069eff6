#ifndef VORN_FORMATION_FORMATION_STATIC_H
#define VORN_FORMATION_FORMATION_STATIC_H

// The formation kind "Static": eleven fixed home positions that do not depend on the focus
// point. The file holds eleven lines "unum role x y" after the header and may end there or
// carry a sample block, which is read into the sample set but plays no part in the positions.

#include <vorn/formation/formation.h>

#include <string>
#include <vector>

namespace vorn {

class FormationStatic : public Formation {
public:
    static const std::string NAME;

private:
    std::string M_role_names[11];
    Vector2D M_pos[11];

public:
    /// Empty role names, every position (0, 0).
    FormationStatic();

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    std::string methodName() const override { return NAME; }

    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    /// Stores the name for unum in 1..11; reports otherwise.
    void setRoleName(const int unum, const std::string& name) override;

    /// The role name; "null" (with a report) for unum outside 1..11.
    std::string getRoleName(const int unum) const override;

    /// The fixed position of unum whatever the focus point; (0, 0) with a report for unum
    /// outside 1..11.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    /// The eleven fixed positions.
    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Nothing to train.
    void train() override {}

    /// Reads the eleven player lines; a role name longer than 127 characters fails the read.
    bool readConf(std::istream& is) override;

    /// Writes the eleven player lines.
    std::ostream& printConf(std::ostream& os) const override;

private:
    bool readPlayers(std::istream& is);
};

}  // namespace vorn

#endif
