#ifndef VORN_FORMATION_INTERNAL_ROLE_BLOCK_H
#define VORN_FORMATION_INTERNAL_ROLE_BLOCK_H

// The "Begin Roles" ... "End Roles" block shared by the kinds that keep their samples as a
// sample set: one "unum name symmetry" line per player.

#include <vorn/formation/formation.h>
#include <vorn/formation/internal/text_lines.h>

#include <istream>
#include <ostream>
#include <string>

namespace vorn {
namespace formation {
namespace internal {

/// Reads the role block into f. err(line) starts a report line of the kind's file; op names
/// the kind's reader in the reports. False (one report) on a bad header, role line or end.
template <typename Err>
bool readRoleBlock(std::istream& is, Formation& f, const char* op, Err err)
{
    std::string line;
    if (getNonCommentLine(is, line) && line != "Begin Roles") {
        err(__LINE__) << ": *** ERROR *** " << op << "(). Illegal header [" << line << "]"
                      << std::endl;
        return false;
    }

    for (int num = 1; num <= 11; ++num) {
        if (!getNonCommentLine(is, line)) {
            line.clear();
        }

        int unum = 0;
        std::string name;
        int symmetry = 0;
        if (!parseRoleLine(line, unum, name, symmetry) || unum != num) {
            err(__LINE__) << ": *** ERROR *** " << op << "(). Illegal role data. num=" << num
                          << " [" << line << "]" << std::endl;
            return false;
        }

        if (symmetry == 0) {
            f.createNewRole(num, name, Formation::CENTER);
        } else if (symmetry < 0) {
            f.createNewRole(num, name, Formation::SIDE);
        } else {
            // A refused mirror is reported there; reading goes on.
            f.setSymmetryType(unum, symmetry, name);
        }
    }

    if (!getNonCommentLine(is, line) || line == "End Roles") {
        return true;
    }

    err(__LINE__) << ": *** ERROR *** " << op << "(). Failed getline " << std::endl;
    return false;
}

}  // namespace internal
}  // namespace formation
}  // namespace vorn

#endif
