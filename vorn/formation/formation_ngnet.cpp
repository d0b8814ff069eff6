#include <vorn/formation/formation_ngnet.h>

#include <vorn/formation/internal/text_lines.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace vorn {

const std::string FormationNGNet::NAME("NGNet");

constexpr double FormationNGNet::Param::PITCH_LENGTH;
constexpr double FormationNGNet::Param::PITCH_WIDTH;

namespace {

using formation::internal::parsePlayerLine;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    return std::cerr << "formation_ngnet:" << line;
}

bool valid_unum(const int unum)
{
    return 1 <= unum && unum <= 11;
}

// v limited to [-limit, limit]; a value that is not a number counts as 0.
double limited(const double v, const double limit)
{
    if (std::isnan(v)) {
        return 0.0;
    }
    return std::min(std::max(v, -limit), limit);
}

const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationNGNet::create,
                                                                  FormationNGNet::NAME);

}  // namespace

//
// Param
//

Vector2D FormationNGNet::Param::getPosition(const Vector2D& ball, const SideType) const
{
    const NGNet::input_array input = { { ball.x, ball.y } };
    NGNet::output_array output;
    M_net.propagate(input, output);
    return Vector2D(limited(output[0], PITCH_LENGTH * 0.5), limited(output[1], PITCH_WIDTH * 0.5));
}

bool FormationNGNet::Param::read(std::istream& is)
{
    if (!readRoleName(is)) {
        err(__LINE__) << " Failed to read role name" << std::endl;
        return false;
    }
    if (!readParam(is)) {
        err(__LINE__) << " Failed to read parameters" << std::endl;
        return false;
    }
    return true;
}

bool FormationNGNet::Param::readRoleName(std::istream& is)
{
    std::string line;
    std::string tag;
    std::istringstream in;
    if (std::getline(is, line)) {
        in.str(line);
        in >> tag;
    }
    if (tag != "Role") {
        err(__LINE__) << " Failed to read" << std::endl;
        return false;
    }

    std::string name;
    if (!(in >> name)) {
        err(__LINE__) << " Failed to read role name" << std::endl;
        return false;
    }
    M_role_name = name;
    return true;
}

bool FormationNGNet::Param::readParam(std::istream& is)
{
    std::string line;
    if (!std::getline(is, line)) {
        err(__LINE__) << " Failed to read position param" << std::endl;
        return false;
    }
    std::istringstream in(line);
    if (!M_net.read(in)) {
        err(__LINE__) << " Failed to read position param" << std::endl;
        return false;
    }
    return true;
}

std::ostream& FormationNGNet::Param::print(std::ostream& os) const
{
    printRoleName(os);
    return printParam(os);
}

std::ostream& FormationNGNet::Param::printRoleName(std::ostream& os) const
{
    return os << "Role " << (M_role_name.empty() ? std::string("Default") : M_role_name) << '\n';
}

std::ostream& FormationNGNet::Param::printParam(std::ostream& os) const
{
    M_net.print(os);
    return os << '\n';
}

//
// FormationNGNet
//

Formation::Ptr FormationNGNet::create()
{
    return Formation::Ptr(new FormationNGNet());
}

FormationNGNet::ParamPtr FormationNGNet::getParam(const int unum)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }
    const std::map<int, ParamPtr>::iterator it = M_param_map.find(unum);
    if (it == M_param_map.end()) {
        err(__LINE__) << " *** ERROR *** Parameter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }
    return it->second;
}

std::shared_ptr<const FormationNGNet::Param> FormationNGNet::param(const int unum) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }
    const std::map<int, ParamPtr>::const_iterator it = M_param_map.find(unum);
    if (it == M_param_map.end()) {
        err(__LINE__) << " *** ERROR *** Parameter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }
    return it->second;
}

void FormationNGNet::createDefaultData()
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

    if (!M_samples) {
        M_samples = std::make_shared<formation::SampleDataSet>();
    }
    M_samples->addData(*this, defaultSample(), false);
}

void FormationNGNet::createNewRole(const int unum, const std::string& role_name,
                                   const SideType type)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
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

void FormationNGNet::setRoleName(const int unum, const std::string& name)
{
    const ParamPtr entry = getParam(unum);
    if (!entry) {
        err(__LINE__) << " You cannot set the role name of player " << unum << std::endl;
        return;
    }
    entry->setRoleName(name);
}

std::string FormationNGNet::getRoleName(const int unum) const
{
    const std::shared_ptr<const Param> entry = param(unum);
    if (!entry) {
        err(__LINE__) << " You cannot get the role name of player " << unum << std::endl;
        return std::string();
    }
    return entry->roleName();
}

Vector2D FormationNGNet::getPosition(const int unum, const Vector2D& focus_point) const
{
    const std::shared_ptr<const Param> entry = param(unum);
    if (!entry) {
        err(__LINE__) << " *** ERROR *** FormationNGNet::Param not found. unum = " << unum
                      << std::endl;
        return Vector2D(0.0, 0.0);
    }
    const int symmetry = M_symmetry_number[unum - 1];
    const SideType side = (symmetry > 0) ? SYMMETRY : (symmetry == 0) ? CENTER : SIDE;
    return entry->getPosition(focus_point, side);
}

void FormationNGNet::getPositions(const Vector2D& focus_point,
                                  std::vector<Vector2D>& positions) const
{
    positions.clear();
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(getPosition(unum, focus_point));
    }
}

void FormationNGNet::train()
{
    if (!M_samples || M_samples->dataCont().empty()) {
        return;
    }

    const formation::SampleDataSet::DataCont& samples = M_samples->dataCont();

    std::cerr << "FormationNGNet::train. Started!!" << std::endl;

    for (int unum = 1; unum <= 11; ++unum) {
        const ParamPtr entry = getParam(unum);
        if (!entry) {
            err(__LINE__) << " *** ERROR ***  No formation parameter for player " << unum
                          << std::endl;
            break;
        }
        NGNet& net = entry->getNet();

        std::cerr << "---------- FormationNGNet::train. " << unum
                  << " current unit size = " << net.units().size() << std::endl;

        const std::size_t known = net.units().size();
        if (known < samples.size()) {
            std::cerr << "FormationNGNet::train. need to add new center "
                      << samples.size() - known << std::endl;
            std::size_t count = 0;
            for (const formation::SampleData& data : samples) {
                if (count++ < known) {
                    std::cerr << "FormationNGNet::train. skip known data...." << std::endl;
                    continue;
                }
                std::cerr << "FormationNGNet::train. added new center " << data.ball_
                          << std::endl;
                net.addCenter(NGNet::input_array{ { data.ball_.x, data.ball_.y } });
            }
        }

        net.printUnits(std::cerr);

        const int max_epoch = 5000;
        int epoch = 1;
        double max_err = 0.0;
        double ave_err = 0.0;
        while (true) {
            max_err = 0.0;
            ave_err = 0.0;
            double k = 0.0;
            bool finite = true;
            for (const formation::SampleData& data : samples) {
                // Every sample carries eleven players; one without this player teaches nothing.
                if (static_cast<std::size_t>(unum) > data.players_.size()) {
                    continue;
                }
                const Vector2D& teacher = data.players_[static_cast<std::size_t>(unum - 1)];
                if (epoch == 2) {
                    std::cerr << "  ----> " << unum << "  ball = " << data.ball_.x << ", "
                              << data.ball_.y << "  teacher = " << teacher.x << ", "
                              << teacher.y << std::endl;
                }
                const double e = net.train(NGNet::input_array{ { data.ball_.x, data.ball_.y } },
                                           NGNet::output_array{ { teacher.x, teacher.y } });
                finite = finite && std::isfinite(e);
                k += 1.0;
                max_err = std::max(max_err, e);
                ave_err = ((k - 1.0) / k) * ave_err + e / k;
            }

            // An error that is not a number would pass the test below as converged.
            if (!finite) {
                err(__LINE__) << " *** ERROR *** training diverged. player " << unum
                              << " epoch " << epoch << std::endl;
                break;
            }
            if (max_err < 0.001) {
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
        net.printUnits(std::cerr);
    }

    std::cerr << "FormationNGNet::train. Ended!!" << std::endl;
}

bool FormationNGNet::readConf(std::istream& is)
{
    return readPlayers(is);
}

bool FormationNGNet::readPlayers(std::istream& is)
{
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
        M_symmetry_number[unum - 1] = symmetry;

        const ParamPtr entry = std::make_shared<Param>();
        if (!entry->read(is)) {
            err(__LINE__) << " *** ERROR *** failed to read formation. at number " << unum
                          << " [" << line << "]" << std::endl;
            return false;
        }
        // An entry already present stays.
        M_param_map.emplace(unum, entry);
    }

    std::string line;
    if (!std::getline(is, line) || line != "End") {
        err(__LINE__) << ": ***ERROR*** Illegal end tag." << std::endl;
        return false;
    }
    return true;
}

std::ostream& FormationNGNet::printConf(std::ostream& os) const
{
    for (int unum = 1; unum <= 11; ++unum) {
        os << "player " << unum << ' ' << M_symmetry_number[unum - 1] << '\n';
        const std::map<int, ParamPtr>::const_iterator it = M_param_map.find(unum);
        if (it == M_param_map.end()) {
            err(__LINE__) << " *** ERROR *** Invalid player Id at number " << unum
                          << ".  No formation param!" << std::endl;
            continue;
        }
        it->second->print(os);
    }
    return os << "End\n";
}

}  // namespace vorn
