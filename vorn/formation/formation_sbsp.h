#ifndef VORN_FORMATION_FORMATION_SBSP_H
#define VORN_FORMATION_FORMATION_SBSP_H

// The formation kind "SBSP": each role has a base position, attraction factors towards the
// ball, a rectangular region and a behind-ball flag. The home position is the base position
// plus the ball position scaled by the attraction, clamped into the region, and then, for a
// behind-ball role, kept at or behind the ball's x. A mirrored role copies its partner's
// values with y mirrored. Roles that no file has given hold random values.
//
// The file holds, after the header, a line whose first word names the parameter set, then one
// line per role: "number symmetry name x y attr_x attr_y left right top bottom behind" (a
// mirrored role needs only number and symmetry); the base's sample block may follow.

#include <vorn/formation/formation.h>
#include <vorn/geom/rect_2d.h>

#include <array>
#include <string>
#include <vector>

namespace vorn {

class FormationSBSP : public Formation {
public:
    static const std::string NAME;

    /// One role's placement values.
    class Role {
    public:
        int number_;          //!< the player number the role was read for; -1 not read
        int symmetry_;        //!< below 0 a side role, 0 a centre role, n the mirror of n
        std::string name_;    //!< role name
        Vector2D pos_;        //!< base position
        Vector2D attract_;    //!< factors applied to the ball's x and y
        Rect2D region_;       //!< the area the position is clamped into
        bool behind_ball_;    //!< the player stays at or behind the ball's x

        /// Number -1, symmetry 0, no name, random values.
        Role();

        /// Number -1, symmetry 0, no name, base (0, 0) and the given values.
        Role(const Vector2D& attract, const Rect2D& region, const bool behind_ball);

        /// Four draws from the process-wide engine: base x and y over the pitch, attraction x
        /// and y in [0, 1]; not behind the ball, the whole pitch as region.
        void randomize();

        /// Reads the next role line; false at the end of input or for an unreadable value.
        bool read(std::istream& is);

        /// Writes the role line without a line end.
        std::ostream& print(std::ostream& os) const;
    };

    /// The named set of the eleven roles.
    class Param {
    private:
        std::string M_name;
        std::array<Role, 11> M_roles;

    public:
        /// "Default" and eleven random roles.
        Param();

        const std::string& name() const { return M_name; }

        /// The role of unum; throws std::out_of_range for unum outside 1..11.
        Role& getRole(const int unum);
        const Role& getRole(const int unum) const;

        /// Base plus ball times attraction, clamped into the region, then behind the ball;
        /// throws std::out_of_range for unum outside 1..11.
        Vector2D getPosition(const int unum, const Vector2D& ball) const;

        /// Reads the name line and the eleven role lines, checks them and fills the mirrors.
        bool read(std::istream& is);

        /// True when every role is read, in order, and every mirror refers to a side role.
        bool check() const;

        /// Fills every mirrored role from its partner, mirrored across the x axis.
        void createSymmetryParam();

        /// Writes the name line and the role lines.
        std::ostream& print(std::ostream& os) const;
    };

private:
    Param M_param;

public:
    FormationSBSP() = default;

    static std::string name() { return NAME; }
    static Formation::Ptr create();

    const Param& param() const { return M_param; }

    std::string methodName() const override { return NAME; }

    /// Stores the name and randomises the role; CENTER and SIDE set the kind, SYMMETRY is
    /// refused (name stored, role randomised).
    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    void setRoleName(const int unum, const std::string& name) override;

    /// The role name; the empty string (with a report) for unum outside 1..11.
    std::string getRoleName(const int unum) const override;

    /// The role's position for the ball; (0, 0) with a report for unum outside 1..11.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Nothing to train.
    void train() override {}

    /// Reads the parameter set and gives each player the role kind its line names.
    bool readConf(std::istream& is) override;

    std::ostream& printConf(std::ostream& os) const override;
};

}  // namespace vorn

#endif
