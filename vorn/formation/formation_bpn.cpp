/*
 * Implements a formation kind in which side and centre players own a Param holding a role name and
 * a Net that maps a ball position, scaled into the unit square, to a home position on the same
 * scale. Mirror players own no Param: their lookups resolve to the partner's, and their y axis is
 * flipped on the way in and out. Centre players fold a ball with positive y onto the negative half
 * in the same way. train runs the shared epoch helper once per owning player, and reading and
 * writing reuse the shared player-block layout.
 */
#include <vorn/formation/formation_bpn.h>

#include <vorn/formation/internal/player_blocks.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <random>
#include <sstream>

namespace vorn {

const std::string FormationBPN::NAME("BPN");

// These out-of-class definitions give the constexpr members storage for odr-uses before C++17.
constexpr double FormationBPN::Param::PITCH_LENGTH;
constexpr double FormationBPN::Param::PITCH_WIDTH;

namespace {

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    return std::cerr << "formation_bpn:" << line;
}

// Example: 1.3 becomes 1 and -0.2 becomes 0, so ball and teacher positions beyond the pitch map
// onto its edge.
double limited01(const double v)
{
    return std::min(std::max(v, 0.0), 1.0);
}

// The generator of Param::randomize, seeded with the current time when first used.
std::mt19937& param_engine()
{
    // One engine serves all Params and is seeded once; Param::seed reseeds it so that new nets can
    // be reproduced.
    static std::mt19937 s_engine(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return s_engine;
}

// This runs during static initialization; Formation::creators builds its registry on first use, so
// the registry exists by the time this call runs.
const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationBPN::create,
                                                                  FormationBPN::NAME);

}  // namespace

//
// Param
//

void FormationBPN::Param::seed(const std::uint32_t value)
{
    param_engine().seed(value);
}

void FormationBPN::Param::randomize()
{
    std::uniform_real_distribution<double> dist(-0.5, 0.5);
    // Each value the net asks for is drawn uniformly from [-0.5, 0.5).
    M_net.randomize([&dist]() { return dist(param_engine()); });
}

Vector2D FormationBPN::Param::getPosition(const Vector2D& ball, const SideType kind) const
{
    // Example: a centre player with ball y = 20 uses r = -1, so the net sees y = -20 and the
    // answer's y is negated back. Mirrors always use -1, and side players use 1.
    const double r = (kind == SYMMETRY || (kind == CENTER && ball.y > 0.0)) ? -1.0 : 1.0;

    const Net::input_array input = { { limited01(ball.x / PITCH_LENGTH + 0.5),
                                       limited01(ball.y * r / PITCH_WIDTH + 0.5) } };
    Net::output_array output;
    M_net.propagate(input, output);

    // This is the inverse of the input scaling, so an output of 0.5 in both coordinates is the
    // pitch centre; the output is not clamped.
    return Vector2D((output[0] - 0.5) * PITCH_LENGTH, (output[1] - 0.5) * PITCH_WIDTH * r);
}

bool FormationBPN::Param::read(std::istream& is)
{
    if (!readRoleName(is)) {
        err(__LINE__) << " Failed to read role name" << std::endl;
        return false;
    }
    if (!readNet(is)) {
        err(__LINE__) << " Failed to read parameters" << std::endl;
        return false;
    }
    return true;
}

bool FormationBPN::Param::readRoleName(std::istream& is)
{
    return formation::internal::readRoleLine(is, "formation_bpn", M_role_name);
}

bool FormationBPN::Param::readNet(std::istream& is)
{
    std::string line;
    std::istringstream in;
    // The net's parameters must fit on one line; an exhausted stream makes the read fail before
    // the net is asked to parse anything.
    if (std::getline(is, line)) {
        in.str(line);
    }
    if (!is || !M_net.read(in)) {
        err(__LINE__) << " Failed to read position param" << std::endl;
        return false;
    }
    return true;
}

std::ostream& FormationBPN::Param::print(std::ostream& os) const
{
    printRoleName(os);
    return printNet(os);
}

std::ostream& FormationBPN::Param::printRoleName(std::ostream& os) const
{
    return formation::internal::printRoleLine(os, M_role_name);
}

std::ostream& FormationBPN::Param::printNet(std::ostream& os) const
{
    return M_net.print(os);
}

//
// FormationBPN
//

Formation::Ptr FormationBPN::create()
{
    return Formation::Ptr(new FormationBPN());
}

FormationBPN::ConstParamPtr FormationBPN::getParam(const int unum) const
{
    if (!formation::internal::validUnum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ConstParamPtr();
    }
    const int symmetry = M_symmetry_number[unum - 1];
    // Mirror players resolve to their partner's Param, so both share one net and one role name.
    const int owner = (symmetry > 0) ? symmetry : unum;
    const std::map<int, ParamPtr>::const_iterator it = M_param_map.find(owner);
    if (it == M_param_map.end()) {
        err(__LINE__) << " *** ERROR *** Neteter not found! unum = " << unum << std::endl;
        return ConstParamPtr();
    }
    return it->second;
}

FormationBPN::ParamPtr FormationBPN::getParam(const int unum)
{
    if (!formation::internal::validUnum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }
    // The writable lookup refuses mirrors, so setRoleName and train cannot alter a partner's Param
    // through its mirror.
    if (M_symmetry_number[unum - 1] > 0) {
        return ParamPtr();
    }
    const std::map<int, ParamPtr>::iterator it = M_param_map.find(unum);
    if (it == M_param_map.end()) {
        err(__LINE__) << " *** ERROR *** Neteter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }
    return it->second;
}

void FormationBPN::createNewRole(const int unum, const std::string& role_name,
                                 const SideType type)
{
    if (!formation::internal::validUnum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    if (type == SIDE) {
        setSideType(unum);
    } else if (type == CENTER) {
        setCenterType(unum);
    } else {
        err(__LINE__) << " *** ERROR *** You cannot create a new parameter for symmetry type."
                      << std::endl;
        return;
    }

    // A new Param with fresh random weights replaces any earlier one for this unum, discarding its
    // training.
    ParamPtr entry = std::make_shared<Param>();
    entry->setRoleName(role_name);
    entry->randomize();
    M_param_map[unum] = entry;
}

void FormationBPN::setRoleName(const int unum, const std::string& name)
{
    const ParamPtr entry = getParam(unum);
    if (!entry) {
        err(__LINE__) << " You cannot set the role name of player " << unum << std::endl;
        return;
    }
    entry->setRoleName(name);
}

std::string FormationBPN::getRoleName(const int unum) const
{
    const ConstParamPtr entry = getParam(unum);
    if (!entry) {
        err(__LINE__) << " You cannot get the role name of player " << unum << std::endl;
        return std::string();
    }
    return entry->roleName();
}

Vector2D FormationBPN::getPosition(const int unum, const Vector2D& focus_point) const
{
    const ConstParamPtr entry = getParam(unum);
    if (!entry) {
        err(__LINE__) << " *** ERROR *** FormationBPN::Param not found. unum = " << unum
                      << std::endl;
        return Vector2D::INVALIDATED;
    }
    const int symmetry = M_symmetry_number[unum - 1];
    // The symmetry number maps to a kind: positive means mirror, 0 means centre and negative means
    // side.
    const SideType kind = (symmetry > 0) ? SYMMETRY : (symmetry == 0) ? CENTER : SIDE;
    return entry->getPosition(focus_point, kind);
}

void FormationBPN::getPositions(const Vector2D& focus_point,
                                std::vector<Vector2D>& positions) const
{
    positions.clear();
    // Players without a Param get Vector2D::INVALIDATED in their slot, so the vector holds eleven
    // entries.
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(getPosition(unum, focus_point));
    }
}

void FormationBPN::train()
{
    if (!M_samples || M_samples->dataCont().empty()) {
        return;
    }

    const formation::SampleDataSet::DataCont& samples = M_samples->dataCont();

    std::cerr << "FormationBPN::train. Started!!" << std::endl;

    for (int unum = 1; unum <= 11; ++unum) {
        const int symmetry = M_symmetry_number[unum - 1];
        // Mirrors are skipped because their partner's net serves both of them.
        if (symmetry > 0) {
            std::cerr << "  Training. player " << unum << " >>> symmetry type " << std::endl;
            continue;
        }
        std::cerr << "  Training. player " << unum
                  << (symmetry == 0 ? " >>> center type " : " >>> side type ") << std::endl;

        const ParamPtr entry = getParam(unum);
        if (!entry) {
            err(__LINE__) << " *** ERROR ***  No formation parameter for player " << unum
                          << std::endl;
            // This is break, not continue: a missing Param stops training for this player and for
            // all later ones.
            break;
        }
        Net& net = entry->net();

        formation::internal::trainEpochs(
            samples, unum, 0.003, "formation_bpn",
            [&net, unum, symmetry](const int epoch, Vector2D ball, Vector2D pos) {
                // This is the same fold that Param::getPosition uses for centre players, so
                // training and lookup agree; the note is printed only when the epoch argument is
                // 2.
                if (symmetry == 0 && ball.y > 0.0) {
                    if (epoch == 2) {
                        std::cerr << "      unum " << unum << "  training data Y is reversed"
                                  << std::endl;
                    }
                    ball.y = -ball.y;
                    pos.y = -pos.y;
                }

                // The fold above has already been applied, so no r factor is needed here; input
                // and teacher use the same scaling as Param::getPosition.
                const Net::input_array input
                    = { { limited01(ball.x / Param::PITCH_LENGTH + 0.5),
                          limited01(ball.y / Param::PITCH_WIDTH + 0.5) } };
                const Net::output_array teacher
                    = { { limited01(pos.x / Param::PITCH_LENGTH + 0.5),
                          limited01(pos.y / Param::PITCH_WIDTH + 0.5) } };
                // The helper receives whatever net.train returns for each sample.
                return net.train(input, teacher);
            });
    }

    std::cerr << "FormationBPN::train. Ended!!" << std::endl;
}

bool FormationBPN::readConf(std::istream& is)
{
    return readPlayers(is);
}

bool FormationBPN::readPlayers(std::istream& is)
{
    // Fills the symmetry numbers and the Param map from the player blocks; printConf writes the
    // same layout.
    return formation::internal::readPlayerBlocks(is, "formation_bpn", M_symmetry_number, false,
                                                 M_param_map);
}

std::ostream& FormationBPN::printConf(std::ostream& os) const
{
    return formation::internal::printPlayerBlocks(os, "formation_bpn", M_symmetry_number,
                                                  false, M_param_map);
}

}  // namespace vorn
