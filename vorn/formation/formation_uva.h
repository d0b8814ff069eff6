#ifndef VORN_FORMATION_FORMATION_UVA_H
#define VORN_FORMATION_FORMATION_UVA_H

// The formation kind "UvA": each player has a fixed home position and a role name, and each
// role name a parameter set that pulls the player towards the ball: home position plus the
// ball position scaled by the role's attraction, kept behind the ball when the role asks for
// it, bounded in x by the role's limits and in y by a fraction of 52.5 m. Training samples
// play no part in the positions.
//
// The file holds, after the header, eleven player lines "unum role x y" and then, to the end
// of the input, parameter lines "role attr_x attr_y behind_ball min_x max_x".

#include <vorn/formation/formation.h>

#include <map>
#include <string>
#include <vector>

namespace vorn {

class FormationUvA : public Formation {
public:
    static const std::string NAME;

    /// The attraction and bounds of one role name.
    class RoleParam {
    private:
        std::string M_name;
        double M_attr_x;
        double M_attr_y;
        bool M_behind_ball;
        double M_min_x;
        double M_max_x;

    public:
        /// "null", no attraction, not behind the ball, x bounds 0.
        RoleParam()
            : M_name("null"),
              M_attr_x(0.0),
              M_attr_y(0.0),
              M_behind_ball(false),
              M_min_x(0.0),
              M_max_x(0.0)
        {
        }

        RoleParam(const std::string& name, const double attr_x, const double attr_y,
                  const bool behind_ball, const double min_x, const double max_x)
        {
            assign(name, attr_x, attr_y, behind_ball, min_x, max_x);
        }

        RoleParam& assign(const std::string& name, const double attr_x, const double attr_y,
                          const bool behind_ball, const double min_x, const double max_x)
        {
            M_name = name;
            M_attr_x = attr_x;
            M_attr_y = attr_y;
            M_behind_ball = behind_ball;
            M_min_x = min_x;
            M_max_x = max_x;
            return *this;
        }

        const std::string& name() const { return M_name; }
        double attrX() const { return M_attr_x; }
        double attrY() const { return M_attr_y; }
        bool behindBall() const { return M_behind_ball; }
        double minX() const { return M_min_x; }
        double maxX() const { return M_max_x; }

        /// Writes "attr_x attr_y behind min_x max_x" without the name and without a line end.
        std::ostream& print(std::ostream& os) const;
    };

private:
    std::string M_role_names[11];
    Vector2D M_home_pos[11];
    std::map<std::string, RoleParam> M_role_params;
    double M_max_y_percentage;

public:
    /// Empty role names, home positions (0, 0), no parameter sets, y factor 0.75.
    FormationUvA();

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    double maxYPercentage() const { return M_max_y_percentage; }
    void setMaxYPercentage(const double value) { M_max_y_percentage = value; }

    /// The parameter sets by role name.
    const std::map<std::string, RoleParam>& roleParams() const { return M_role_params; }

    /// The default roles (player 2 a centre "Sweeper", player 3 a centre "CenterBack") and
    /// the default sample; neither home positions nor parameter sets.
    void createDefaultData() override;

    std::string methodName() const override { return NAME; }

    /// Stores the name; CENTER and SIDE set the kind, SYMMETRY is refused (name kept).
    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    /// Stores the name for unum in 1..11; reports otherwise.
    void setRoleName(const int unum, const std::string& name) override;

    /// The role name; "null" (with a report) for unum outside 1..11.
    std::string getRoleName(const int unum) const override;

    /// The home position moved by the role's attraction and bounds; the home position alone
    /// (with a report) when the role has no parameter set; the invalid vector (with a report)
    /// for unum outside 1..11.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Nothing to train.
    void train() override {}

    /// Reads the player lines, then the parameter lines to the end of the input.
    bool readConf(std::istream& is) override;

    /// Writes the player lines and the parameter lines.
    std::ostream& printConf(std::ostream& os) const override;

private:
    bool readPlayers(std::istream& is);
    bool readRoles(std::istream& is);
};

}  // namespace vorn

#endif
