/*
 * Computes the "UvA" formation, in which each player's home position is pulled towards the focus
 * point by the parameter set of its role name. readConf reads eleven player lines from the stream
 * and then reads role parameter lines to the end. getPosition looks up a player's parameters
 * through the name stored for that player, so the role names and the keys of the parameter map
 * must agree. getPositions repeats getPosition for players 1 to 11. The create function is
 * registered under NAME with Formation's creator registry when this unit's statics are
 * initialised.
 */
#include <vorn/formation/formation_uva.h>

#include <vorn/formation/internal/text_lines.h>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace vorn {

const std::string FormationUvA::NAME("UvA");

namespace {

using formation::internal::isComment;
using formation::internal::MAX_ROLE_NAME_LENGTH;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    return std::cerr << "formation_uva:" << line;
}

bool valid_unum(const int unum)
{
    return 1 <= unum && unum <= 11;
}

const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationUvA::create,
                                                                  FormationUvA::NAME);

}  // namespace

std::ostream& FormationUvA::RoleParam::print(std::ostream& os) const
{
    // The flag is written as 1 or 0, and readRoles treats any nonzero integer as true, so
    // printConf output reads back unchanged.
    return os << M_attr_x << ' ' << M_attr_y << ' ' << (M_behind_ball ? 1 : 0) << ' '
              << M_min_x << ' ' << M_max_x;
}

FormationUvA::FormationUvA()
    : M_max_y_percentage(0.75)
{
    for (Vector2D& p : M_home_pos) {
        p.assign(0.0, 0.0);
    }
}

Formation::Ptr FormationUvA::create()
{
    return Formation::Ptr(new FormationUvA());
}

void FormationUvA::createDefaultData()
{
    createNewRole(1, "Goalie", CENTER);
    createNewRole(2, "Sweeper", CENTER);
    createNewRole(3, "CenterBack", CENTER);
    createNewRole(4, "SideBack", SIDE);
    // SYMMETRY is never passed to createNewRole, which would refuse it; mirroring is set through
    // setSymmetryType with the mirrored player and the role name.
    setSymmetryType(5, 4, "SideBack");
    createNewRole(6, "DefensiveHalf", CENTER);
    createNewRole(7, "OffensiveHalf", SIDE);
    setSymmetryType(8, 7, "OffensiveHalf");
    createNewRole(9, "SideForward", SIDE);
    setSymmetryType(10, 9, "SideForward");
    createNewRole(11, "CenterForward", CENTER);

    addDefaultSample();
}

void FormationUvA::createNewRole(const int unum, const std::string& role_name,
                                 const SideType type)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    // The name is stored before the type check, so an invalid type still leaves the new name in
    // place.
    setRoleName(unum, role_name);

    if (type == CENTER) {
        setCenterType(unum);
    } else if (type == SIDE) {
        setSideType(unum);
    } else {
        err(__LINE__) << " ***ERROR*** Invalid side type " << std::endl;
    }
}

void FormationUvA::setRoleName(const int unum, const std::string& name)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " ***ERROR*** invalid unum " << unum << std::endl;
        return;
    }
    M_role_names[unum - 1] = name;
}

std::string FormationUvA::getRoleName(const int unum) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " ***ERROR*** Invalid unum" << std::endl;
        return "null";
    }
    return M_role_names[unum - 1];
}

Vector2D FormationUvA::getPosition(const int unum, const Vector2D& focus_point) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " **ERROR*** Invalid player number " << unum << std::endl;
        // This differs from a missing parameter set, which yields the home position; getPositions
        // pushes this invalid vector as it is.
        return Vector2D::INVALIDATED;
    }

    const Vector2D& home = M_home_pos[unum - 1];
    const std::map<std::string, RoleParam>::const_iterator it
        = M_role_params.find(M_role_names[unum - 1]);
    if (it == M_role_params.end()) {
        err(__LINE__) << " **ERROR*** parameters for  " << M_role_names[unum - 1]
                      << " cannot be found!" << std::endl;
        return home;
    }
    const RoleParam& param = it->second;

    // Example: home (30, 0), focus (10, 4), attr 0.5 and 0.25 give x 35 and y 1. With behind_ball
    // set, x is then cut to 10.
    double x = home.x + focus_point.x * param.attrX();
    double y = home.y + focus_point.y * param.attrY();

    if (param.behindBall() && x > focus_point.x) {
        x = focus_point.x;
    }

    // The x bounds apply after the behind-ball cut, so a minX above the ball moves the player
    // ahead of it again. If minX exceeds maxX, the result is maxX.
    x = std::min(std::max(x, param.minX()), param.maxX());

    // The bound is 52.5 times the factor, which gives ±39.375 at the default 0.75.
    const double max_y = 52.5 * M_max_y_percentage;
    y = std::min(std::max(y, -max_y), max_y);

    return Vector2D(x, y);
}

void FormationUvA::getPositions(const Vector2D& focus_point,
                                std::vector<Vector2D>& positions) const
{
    positions.clear();
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(getPosition(unum, focus_point));
    }
}

bool FormationUvA::readConf(std::istream& is)
{
    // readRoles runs only when all eleven player lines are read, because it checks their role
    // names.
    return readPlayers(is) && readRoles(is);
}

bool FormationUvA::readPlayers(std::istream& is)
{
    int count = 0;

    for (int i = 1; i <= 11; ++i) {
        std::string line;
        // Comment lines and lines that do not parse as "unum name x y" are skipped. The first line
        // that parses must carry unum i, so players must come in order 1 to 11.
        while (std::getline(is, line)) {
            if (isComment(line)) {
                continue;
            }

            std::istringstream in(line);
            int unum = 0;
            std::string name;
            double x = 0.0, y = 0.0;
            if (!(in >> unum >> name >> x >> y)) {
                // Not a player line: skipped.
                continue;
            }

            if (unum != i || name.size() > MAX_ROLE_NAME_LENGTH) {
                err(__LINE__) << " ***ERROR*** Invalid formation formart [" << line << "]"
                              << std::endl;
                return false;
            }

            M_role_names[i - 1] = name;
            M_home_pos[i - 1].assign(x, y);
            ++count;
            // break moves on to the next player. At end of stream the remaining players find no
            // line, and count stays below 11.
            break;
        }
    }

    if (count != 11) {
        err(__LINE__) << " ***ERROR*** Invalid formation format."
                      << " The number of read player is " << count << std::endl;
        return false;
    }

    return true;
}

bool FormationUvA::readRoles(std::istream& is)
{
    std::string line;
    // M_role_params is never cleared, and emplace keeps an existing key. On a repeated readConf, a
    // name keeps its earlier set.
    while (std::getline(is, line)) {
        if (isComment(line)) {
            continue;
        }

        std::istringstream in(line);
        std::string name;
        double attr_x = 0.0, attr_y = 0.0, min_x = 0.0, max_x = 0.0;
        int behind_ball = 0;
        if (!(in >> name >> attr_x >> attr_y >> behind_ball >> min_x >> max_x)
            || name.size() > MAX_ROLE_NAME_LENGTH) {
            // Not a parameter line: skipped.
            continue;
        }

        // The first set of a name counts.
        M_role_params.emplace(name, RoleParam(name, attr_x, attr_y, behind_ball != 0,
                                              min_x, max_x));
    }

    for (int unum = 1; unum <= 11; ++unum) {
        // A failure here leaves the names, positions and parameter sets that were already stored.
        if (M_role_params.find(M_role_names[unum - 1]) == M_role_params.end()) {
            err(__LINE__) << " ***ERROR*** The role " << M_role_names[unum - 1]
                          << " does not exist!" << std::endl;
            return false;
        }
    }

    return true;
}

std::ostream& FormationUvA::printConf(std::ostream& os) const
{
    for (int unum = 1; unum <= 11; ++unum) {
        os << unum << ' ' << M_role_names[unum - 1] << ' ' << M_home_pos[unum - 1].x << ' '
           << M_home_pos[unum - 1].y << '\n';
    }
    // Sets are written in name order. readRoles ignores the trailing "// role param" because
    // extraction stops after max_x.
    for (const auto& entry : M_role_params) {
        os << entry.first << ' ';
        entry.second.print(os) << "    // role param\n";
    }
    return os << std::flush;
}

}  // namespace vorn
