#ifndef VORN_FORMATION_INTERNAL_PLAYER_BLOCKS_H
#define VORN_FORMATION_INTERNAL_PLAYER_BLOCKS_H

// The eleven "player <unum> <symmetry>" blocks and the "End" line shared by the network
// formation kinds (BPN, NGNet, RBF). Each block's body is the entry's read()/print(); the
// pieces of a body and the training loop are shared too.

#include <vorn/formation/internal/text_lines.h>
#include <vorn/formation/sample_data.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace vorn {
namespace formation {
namespace internal {

inline bool validUnum(const int unum)
{
    return 1 <= unum && unum <= 11;
}

/// Reads the line "Role <name>" into name (left as it is on failure). Reports go to
/// std::cerr prefixed with "<unit>:<line>".
inline bool readRoleLine(std::istream& is, const char* unit, std::string& name)
{
    std::string line;
    std::string tag;
    std::istringstream in;
    if (std::getline(is, line)) {
        in.str(line);
        in >> tag;
    }
    if (tag != "Role") {
        std::cerr << unit << ':' << __LINE__ << " Failed to read" << std::endl;
        return false;
    }

    std::string read_name;
    if (!(in >> read_name)) {
        std::cerr << unit << ':' << __LINE__ << " Failed to read role name" << std::endl;
        return false;
    }
    name = read_name;
    return true;
}

/// Writes the line "Role <name>", "Default" standing for an empty name.
inline std::ostream& printRoleLine(std::ostream& os, const std::string& name)
{
    return os << "Role " << (name.empty() ? std::string("Default") : name) << '\n';
}

/// Trains one player's network on the samples for at most 5000 epochs, until the largest
/// error of an epoch is below threshold. train_one(epoch, ball, teacher) trains on one sample
/// (the player's position in it as teacher) and returns its error; a sample without the
/// player is skipped. An error that is not a number ends the training with a report.
template <class TrainOne>
void trainEpochs(const SampleDataSet::DataCont& samples, const int unum, const double threshold,
                 const char* unit, TrainOne train_one)
{
    const int max_epoch = 5000;
    int epoch = 1;
    double max_err = 0.0;
    double ave_err = 0.0;
    while (true) {
        max_err = 0.0;
        ave_err = 0.0;
        double k = 0.0;
        bool finite = true;
        for (const SampleData& data : samples) {
            // Every sample carries eleven players; one without this player teaches nothing.
            if (static_cast<std::size_t>(unum) > data.players_.size()) {
                continue;
            }
            const double e
                = train_one(epoch, data.ball_, data.players_[static_cast<std::size_t>(unum - 1)]);
            finite = finite && std::isfinite(e);
            k += 1.0;
            max_err = std::max(max_err, e);
            ave_err = ((k - 1.0) / k) * ave_err + e / k;
        }

        // An error that is not a number would pass the test below as converged.
        if (!finite) {
            std::cerr << unit << ':' << __LINE__ << " *** ERROR *** training diverged. player "
                      << unum << " epoch " << epoch << std::endl;
            break;
        }
        if (max_err < threshold) {
            std::cerr << "  ----> converged. average err=" << ave_err
                      << "  last max err=" << max_err << std::endl;
            break;
        }
        if (epoch >= max_epoch) {
            std::cerr << "  *** Failed to converge *** " << std::endl;
            ++epoch;
            break;
        }
        ++epoch;
    }
    std::cerr << "  ----> " << epoch << " loop. last average err=" << ave_err
              << "  last max err=" << max_err << std::endl;
}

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
