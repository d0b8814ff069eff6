/*
 * Holds one fixed home position and one role name per player, so every lookup returns the same
 * point whatever the focus point. readConf takes eleven player lines "unum name x y" in order,
 * skipping comments and unreadable lines, and printConf writes the same four fields back. Role
 * kinds are set only through createNewRole.
 */
#include <vorn/formation/formation_static.h>

#include <vorn/formation/internal/text_lines.h>

#include <iostream>
#include <sstream>

namespace vorn {

const std::string FormationStatic::NAME("Static");

namespace {

using formation::internal::isComment;
using formation::internal::MAX_ROLE_NAME_LENGTH;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Callers append the message and std::endl.
    return std::cerr << "formation_static:" << line;
}

bool valid_unum(const int unum)
{
    return 1 <= unum && unum <= 11;
}

// Registers create under NAME with Formation's creator registry during static initialisation.
const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationStatic::create,
                                                                  FormationStatic::NAME);

}  // namespace

FormationStatic::FormationStatic()
{
    // Every player starts at (0, 0) until readConf supplies positions.
    for (Vector2D& p : M_pos) {
        p.assign(0.0, 0.0);
    }
}

Formation::Ptr FormationStatic::create()
{
    return Formation::Ptr(new FormationStatic());
}

void FormationStatic::createNewRole(const int unum, const std::string& role_name,
                                    const SideType type)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    // The name is stored before the kind is looked at, so it stays even when the kind is reported.
    M_role_names[unum - 1] = role_name;

    if (type == CENTER) {
        setCenterType(unum);
    } else if (type == SIDE) {
        setSideType(unum);
    } else if (type > 0) {
        err(__LINE__) << " ***ERROR*** Invalid side type " << type << std::endl;
    }
}

void FormationStatic::setRoleName(const int unum, const std::string& name)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " ***ERROR*** invalid unum " << unum << std::endl;
        return;
    }
    M_role_names[unum - 1] = name;
}

std::string FormationStatic::getRoleName(const int unum) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " ***ERROR*** Invalid unum" << std::endl;
        // A bad unum yields the literal text "null" rather than an empty string.
        return "null";
    }
    return M_role_names[unum - 1];
}

Vector2D FormationStatic::getPosition(const int unum, const Vector2D&) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " **ERROR*** Invalid player number " << unum << std::endl;
        return Vector2D(0.0, 0.0);
    }
    // The focus point is ignored, so a player always gets the same stored position.
    return M_pos[unum - 1];
}

void FormationStatic::getPositions(const Vector2D& focus_point,
                                   std::vector<Vector2D>& positions) const
{
    positions.clear();
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(getPosition(unum, focus_point));
    }
}

bool FormationStatic::readConf(std::istream& is)
{
    return readPlayers(is);
}

bool FormationStatic::readPlayers(std::istream& is)
{
    int count = 0;

    for (int i = 1; i <= 11; ++i) {
        std::string line;
        // Lines are consumed until one parses as player i; when the input ends first, this player
        // is left unread and the count check below fails.
        while (std::getline(is, line)) {
            if (isComment(line)) {
                continue;
            }

            std::istringstream in(line);
            int unum = 0;
            std::string name;
            double x = 0.0, y = 0.0;
            // Lines whose first four fields do not parse are skipped without a report; extra words
            // after y are ignored.
            if (!(in >> unum >> name >> x >> y)) {
                // Not a player line: skipped.
                continue;
            }

            // A parsed line must name exactly player i; for example, a line for player 3 met while
            // player 2 is expected ends the read with false.
            if (unum != i || name.size() > MAX_ROLE_NAME_LENGTH) {
                err(__LINE__) << " ***ERROR*** Invalid formation formart [" << line << "]"
                              << std::endl;
                return false;
            }

            // Players read before a failure keep their new positions and names.
            M_pos[i - 1].assign(x, y);
            M_role_names[i - 1] = name;
            ++count;
            break;
        }
    }

    // For example, input that ends after player 9 gives a count of 9, which is reported here.
    if (count != 11) {
        err(__LINE__) << " ***ERROR*** Invalid formation format."
                      << " The number of read player is " << count << std::endl;
        return false;
    }

    return true;
}

std::ostream& FormationStatic::printConf(std::ostream& os) const
{
    for (int unum = 1; unum <= 11; ++unum) {
        // This writes the same four fields readPlayers expects, in the same order, so the output
        // reads back.
        os << unum << ' ' << M_role_names[unum - 1] << ' ' << M_pos[unum - 1].x << ' '
           << M_pos[unum - 1].y << '\n';
    }
    return os << std::flush;
}

}  // namespace vorn
