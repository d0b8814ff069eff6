#ifndef VORN_FORMATION_INTERNAL_NET_FORMATION_H
#define VORN_FORMATION_INTERNAL_NET_FORMATION_H

// The body of the formation kinds in which every player, mirrored players included, has a
// network of its own from the ball position in metres to the player's home position in metres
// (NGNet, RBF). Kind supplies:
//   Net, Input, Output        the network and its input and output types;
//   UNIT, CLASS, TRAIN_HEAD   the report prefix, the class name in reports and the text
//                             before the per-player training report;
//   makeNet()                 a network without units;
//   input(x, y), output(x, y) the network's vectors;
//   missingPosition()         the position of a player without an entry.

#include <vorn/formation/formation.h>
#include <vorn/formation/internal/player_blocks.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {
namespace formation {
namespace internal {

// Report location: the unit's name and the source line.
template <class Kind>
std::ostream& err(const int line)
{
    return std::cerr << Kind::UNIT << ':' << line;
}

// v limited to [-limit, limit]; a value that is not a number counts as 0.
inline double limitedOrZero(const double v, const double limit)
{
    if (std::isnan(v)) {
        return 0.0;
    }
    return std::min(std::max(v, -limit), limit);
}

template <class Kind>
class NetFormation : public Formation {
public:
    using Net = typename Kind::Net;

    /// One player's role name and network.
    class Param {
    public:
        static constexpr double PITCH_LENGTH = 115.0;
        static constexpr double PITCH_WIDTH = 78.0;

    private:
        std::string M_role_name;
        Net M_net;

    public:
        /// No role name; the kind's network without units.
        Param()
            : M_net(Kind::makeNet())
        {
        }

        const std::string& roleName() const { return M_role_name; }
        void setRoleName(const std::string& name) { M_role_name = name; }

        const Net& net() const { return M_net; }
        Net& getNet() { return M_net; }

        /// The network's output for the ball, limited to [-57.5, 57.5] x [-39, 39]; the side
        /// is not used. An output that is not a number counts as 0, as for a network
        /// without units.
        Vector2D getPosition(const Vector2D& ball, const SideType side) const;

        /// Reads the "Role <name>" line and the network line.
        bool read(std::istream& is);

        /// Writes the "Role <name>" line and the network line.
        std::ostream& print(std::ostream& os) const;

    private:
        bool readRoleName(std::istream& is);
        bool readParam(std::istream& is);
        std::ostream& printRoleName(std::ostream& os) const;
        std::ostream& printParam(std::ostream& os) const;
    };

    using ParamPtr = std::shared_ptr<Param>;

private:
    std::map<int, ParamPtr> M_param_map;

    /// The entry of unum; empty (with a report) for unum outside 1..11 or without an entry.
    ParamPtr findParam(const int unum) const;

public:
    /// The entry of unum; empty (with a report) for unum outside 1..11 or without an entry.
    ParamPtr getParam(const int unum);
    std::shared_ptr<const Param> param(const int unum) const;

    /// The default role set, each player with an entry and an empty network (mirrored
    /// players included, so that training reaches all eleven), and the default sample.
    void createDefaultData() override;

    /// Sets the kind (SYMMETRY leaves it) and gives unum a new entry with an empty network.
    void createNewRole(const int unum, const std::string& role_name,
                       const SideType type) override;

    void setRoleName(const int unum, const std::string& name) override;
    std::string getRoleName(const int unum) const override;

    /// The entry's position for the ball; Kind::missingPosition() with a report without an
    /// entry.
    Vector2D getPosition(const int unum, const Vector2D& focus_point) const override;

    void getPositions(const Vector2D& focus_point,
                      std::vector<Vector2D>& positions) const override;

    /// Grows each player's network to one unit per sample and trains it for at most 5000
    /// epochs, until the largest squared error of an epoch is below 0.001.
    void train() override;

    /// Reads the eleven player blocks and "End".
    bool readConf(std::istream& is) override;

    std::ostream& printConf(std::ostream& os) const override;

protected:
    bool readPlayers(std::istream& is);
};

//
// Param
//

template <class Kind>
Vector2D NetFormation<Kind>::Param::getPosition(const Vector2D& ball, const SideType) const
{
    const typename Kind::Input input = Kind::input(ball.x, ball.y);
    typename Kind::Output output = Kind::output(0.0, 0.0);
    M_net.propagate(input, output);
    return Vector2D(limitedOrZero(output[0], PITCH_LENGTH * 0.5),
                    limitedOrZero(output[1], PITCH_WIDTH * 0.5));
}

template <class Kind>
bool NetFormation<Kind>::Param::read(std::istream& is)
{
    if (!readRoleName(is)) {
        err<Kind>(__LINE__) << " Failed to read role name" << std::endl;
        return false;
    }
    if (!readParam(is)) {
        err<Kind>(__LINE__) << " Failed to read parameters" << std::endl;
        return false;
    }
    return true;
}

template <class Kind>
bool NetFormation<Kind>::Param::readRoleName(std::istream& is)
{
    return readRoleLine(is, Kind::UNIT, M_role_name);
}

template <class Kind>
bool NetFormation<Kind>::Param::readParam(std::istream& is)
{
    std::string line;
    if (!std::getline(is, line)) {
        err<Kind>(__LINE__) << " Failed to read position param" << std::endl;
        return false;
    }
    std::istringstream in(line);
    if (!M_net.read(in)) {
        err<Kind>(__LINE__) << " Failed to read position param" << std::endl;
        return false;
    }
    return true;
}

template <class Kind>
std::ostream& NetFormation<Kind>::Param::print(std::ostream& os) const
{
    printRoleName(os);
    return printParam(os);
}

template <class Kind>
std::ostream& NetFormation<Kind>::Param::printRoleName(std::ostream& os) const
{
    return printRoleLine(os, M_role_name);
}

template <class Kind>
std::ostream& NetFormation<Kind>::Param::printParam(std::ostream& os) const
{
    M_net.print(os);
    return os << '\n';
}

//
// NetFormation
//

template <class Kind>
typename NetFormation<Kind>::ParamPtr NetFormation<Kind>::findParam(const int unum) const
{
    if (!validUnum(unum)) {
        err<Kind>(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }
    const typename std::map<int, ParamPtr>::const_iterator it = M_param_map.find(unum);
    if (it == M_param_map.end()) {
        err<Kind>(__LINE__) << " *** ERROR *** Parameter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }
    return it->second;
}

template <class Kind>
typename NetFormation<Kind>::ParamPtr NetFormation<Kind>::getParam(const int unum)
{
    return findParam(unum);
}

template <class Kind>
std::shared_ptr<const typename NetFormation<Kind>::Param>
NetFormation<Kind>::param(const int unum) const
{
    return findParam(unum);
}

template <class Kind>
void NetFormation<Kind>::createDefaultData()
{
    createNewRole(1, "Goalie", CENTER);
    createNewRole(2, "CenterBack", SIDE);
    createNewRole(3, "CenterBack", SYMMETRY);
    setSymmetryType(3, 2, "CenterBack");
    createNewRole(4, "SideBack", SIDE);
    createNewRole(5, "SideBack", SYMMETRY);
    setSymmetryType(5, 4, "SideBack");
    createNewRole(6, "DefensiveHalf", CENTER);
    createNewRole(7, "OffensiveHalf", SIDE);
    createNewRole(8, "OffensiveHalf", SYMMETRY);
    setSymmetryType(8, 7, "OffensiveHalf");
    createNewRole(9, "SideForward", SIDE);
    createNewRole(10, "SideForward", SYMMETRY);
    setSymmetryType(10, 9, "SideForward");
    createNewRole(11, "CenterForward", CENTER);

    addDefaultSample();
}

template <class Kind>
void NetFormation<Kind>::createNewRole(const int unum, const std::string& role_name,
                                   const SideType type)
{
    if (!validUnum(unum)) {
        err<Kind>(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    if (type == CENTER) {
        setCenterType(unum);
    } else if (type == SIDE) {
        setSideType(unum);
    }

    ParamPtr entry = std::make_shared<Param>();
    entry->setRoleName(role_name);
    M_param_map[unum] = entry;
}

template <class Kind>
void NetFormation<Kind>::setRoleName(const int unum, const std::string& name)
{
    const ParamPtr entry = getParam(unum);
    if (!entry) {
        err<Kind>(__LINE__) << " You cannot set the role name of player " << unum << std::endl;
        return;
    }
    entry->setRoleName(name);
}

template <class Kind>
std::string NetFormation<Kind>::getRoleName(const int unum) const
{
    const std::shared_ptr<const Param> entry = param(unum);
    if (!entry) {
        err<Kind>(__LINE__) << " You cannot get the role name of player " << unum << std::endl;
        return std::string();
    }
    return entry->roleName();
}

template <class Kind>
Vector2D NetFormation<Kind>::getPosition(const int unum, const Vector2D& focus_point) const
{
    const std::shared_ptr<const Param> entry = param(unum);
    if (!entry) {
        err<Kind>(__LINE__) << " *** ERROR *** " << Kind::CLASS
                            << "::Param not found. unum = " << unum << std::endl;
        return Kind::missingPosition();
    }
    const int symmetry = M_symmetry_number[unum - 1];
    const SideType side = (symmetry > 0) ? SYMMETRY : (symmetry == 0) ? CENTER : SIDE;
    return entry->getPosition(focus_point, side);
}

template <class Kind>
void NetFormation<Kind>::getPositions(const Vector2D& focus_point,
                                  std::vector<Vector2D>& positions) const
{
    positions.clear();
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(getPosition(unum, focus_point));
    }
}

template <class Kind>
void NetFormation<Kind>::train()
{
    if (!M_samples || M_samples->dataCont().empty()) {
        return;
    }

    const formation::SampleDataSet::DataCont& samples = M_samples->dataCont();

    std::cerr << Kind::CLASS << "::train. Started!!" << std::endl;

    for (int unum = 1; unum <= 11; ++unum) {
        const ParamPtr entry = getParam(unum);
        if (!entry) {
            err<Kind>(__LINE__) << " *** ERROR ***  No formation parameter for player " << unum
                          << std::endl;
            break;
        }
        Net& net = entry->getNet();

        std::cerr << Kind::TRAIN_HEAD << Kind::CLASS << "::train. " << unum
                  << " current unit size = " << net.units().size() << std::endl;

        const std::size_t known = net.units().size();
        if (known < samples.size()) {
            std::cerr << Kind::CLASS << "::train. need to add new center "
                      << samples.size() - known << std::endl;
            std::size_t count = 0;
            for (const formation::SampleData& data : samples) {
                if (count++ < known) {
                    std::cerr << Kind::CLASS << "::train. skip known data...." << std::endl;
                    continue;
                }
                std::cerr << Kind::CLASS << "::train. added new center " << data.ball_
                          << std::endl;
                net.addCenter(Kind::input(data.ball_.x, data.ball_.y));
            }
        }

        net.printUnits(std::cerr);

        trainEpochs(samples, unum, 0.001, Kind::UNIT,
                    [&net, unum](const int epoch, const Vector2D& ball, const Vector2D& teacher) {
                        if (epoch == 2) {
                            std::cerr << "  ----> " << unum << "  ball = " << ball.x << ", "
                                      << ball.y << "  teacher = " << teacher.x << ", "
                                      << teacher.y << std::endl;
                        }
                        return net.train(Kind::input(ball.x, ball.y),
                                         Kind::output(teacher.x, teacher.y));
                    });
        net.printUnits(std::cerr);
    }

    std::cerr << Kind::CLASS << "::train. Ended!!" << std::endl;
}

template <class Kind>
bool NetFormation<Kind>::readConf(std::istream& is)
{
    return readPlayers(is);
}

template <class Kind>
bool NetFormation<Kind>::readPlayers(std::istream& is)
{
    return readPlayerBlocks(is, Kind::UNIT, M_symmetry_number, true, M_param_map);
}

template <class Kind>
std::ostream& NetFormation<Kind>::printConf(std::ostream& os) const
{
    return printPlayerBlocks(os, Kind::UNIT, M_symmetry_number, true, M_param_map);
}

}  // namespace internal
}  // namespace formation
}  // namespace vorn

#endif
