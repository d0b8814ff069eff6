#ifndef VORN_FORMATION_INTERNAL_PLAYER_BLOCKS_H
#define VORN_FORMATION_INTERNAL_PLAYER_BLOCKS_H

// The eleven "player <unum> <symmetry>" blocks and the "End" line shared by the network
// formation kinds (BPN, NGNet, RBF). Each block's body is the entry's read()/print().

#include <vorn/formation/internal/text_lines.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace vorn {
namespace formation {
namespace internal {

/// Reads the eleven blocks and "End" into symmetry (11 values) and entries. With
/// mirrored_have_blocks false a mirrored player's head has no body and no entry. An entry
/// already present stays. Reports go to std::cerr prefixed with "<unit>:<line>".
template <class Param>
bool readPlayerBlocks(std::istream& is, const char* unit, int* symmetry_number,
                      const bool mirrored_have_blocks,
                      std::map<int, std::shared_ptr<Param>>& entries)
{
    const auto err = [unit](const int line) -> std::ostream& {
        return std::cerr << unit << ':' << line;
    };

    for (int i = 1; i <= 11; ++i) {
        std::string line;
        if (!std::getline(is, line)) {
            err(__LINE__) << " ***ERROR*** Invalid formation format."
                          << " The number of read player is " << i - 1 << std::endl;
            return false;
        }

        int unum = 0;
        int symmetry = 0;
        if (!parsePlayerLine(line, unum, symmetry)) {
            err(__LINE__) << " *** ERROR *** failed to read formation at number " << i << " ["
                          << line << "]" << std::endl;
            return false;
        }

        if (unum != i) {
            err(__LINE__) << " *** ERROR *** failed to read formation "
                          << " Invalid player number.  Expected " << i
                          << "  but read number = " << unum << std::endl;
            return false;
        }

        if (symmetry == unum) {
            err(__LINE__) << " *** ERROR *** failed to read formation."
                          << " Invalid symmetry number. at " << i - 1
                          << " mirroing player itself. unum = " << unum << "  symmetry = " << unum
                          << std::endl;
            return false;
        }
        if (symmetry > 11) {
            err(__LINE__) << " *** ERROR *** failed to read formation."
                          << " Invalid symmetry number. at " << i - 1
                          << "  Symmetry number is out of range. unum = " << unum
                          << "  symmetry = " << symmetry << std::endl;
            return false;
        }
        symmetry_number[unum - 1] = symmetry;

        if (symmetry > 0 && !mirrored_have_blocks) {
            continue;
        }

        const std::shared_ptr<Param> entry = std::make_shared<Param>();
        if (!entry->read(is)) {
            err(__LINE__) << " *** ERROR *** failed to read formation. at number " << unum
                          << " [" << line << "]" << std::endl;
            return false;
        }
        entries.emplace(unum, entry);
    }

    std::string line;
    if (!std::getline(is, line) || line != "End") {
        err(__LINE__) << ": ***ERROR*** Illegal end tag." << std::endl;
        return false;
    }
    return true;
}

/// Writes the eleven blocks and "End"; with mirrored_have_blocks false a mirrored player
/// gets its head only. A player without an entry gets its head and a report.
template <class Param>
std::ostream& printPlayerBlocks(std::ostream& os, const char* unit, const int* symmetry_number,
                                const bool mirrored_have_blocks,
                                const std::map<int, std::shared_ptr<Param>>& entries)
{
    for (int unum = 1; unum <= 11; ++unum) {
        const int symmetry = symmetry_number[unum - 1];
        os << "player " << unum << ' ' << symmetry << '\n';
        if (symmetry > 0 && !mirrored_have_blocks) {
            continue;
        }
        const auto it = entries.find(unum);
        if (it == entries.end()) {
            std::cerr << unit << ':' << __LINE__ << " *** ERROR *** Invalid player Id at number "
                      << unum << ".  No formation param!" << std::endl;
            continue;
        }
        it->second->print(os);
    }
    return os << "End\n";
}

}  // namespace internal
}  // namespace formation
}  // namespace vorn

#endif
