/*
 * Implements the part shared by every formation kind: parsing and writing the header line, running
 * the read and write sequence around the kind's virtual configuration methods, and keeping the
 * per-player symmetry numbers that the kinds consult when they look up roles. Symmetry numbers
 * start as -1 for all players and are changed through setCenterType, setSideType and
 * setSymmetryType, which refuse invalid numbers and chains of mirrors. Creation by type name first
 * asks the process-wide registry and then falls back to a fixed list of kinds.
 */
#include <vorn/formation/formation.h>

#include <vorn/formation/formation_bpn.h>
#include <vorn/formation/formation_cdt.h>
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/formation_knn.h>
#include <vorn/formation/formation_ngnet.h>
#include <vorn/formation/formation_rbf.h>
#include <vorn/formation/formation_sbsp.h>
#include <vorn/formation/formation_static.h>
#include <vorn/formation/formation_uva.h>
#include <vorn/formation/internal/text_lines.h>

#include <iostream>
#include <sstream>

namespace vorn {

namespace {

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Callers append the message and end the line themselves.
    return std::cerr << "formation:" << line;
}

bool valid_unum(const int unum)
{
    // Every array access below uses unum - 1, so this range check keeps the index within 0..10.
    return 1 <= unum && unum <= 11;
}

}  // namespace

Formation::Formation()
    : M_version(0),
      M_samples(std::make_shared<formation::SampleDataSet>())
{
    // -1 marks a side player, so a fresh formation has eleven side roles and no mirrors.
    for (int& n : M_symmetry_number) {
        n = -1;
    }
}

bool Formation::readHeader(std::istream& is)
{
    std::string line;
    if (!formation::internal::getNonCommentLine(is, line)) {
        return false;
    }

    // The header is parsed from this one line, so the type name and version must sit on the same
    // line as the tag; any tokens after the version are ignored.
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag != "Formation") {
        err(__LINE__) << " *** ERROR *** Found invalid tag [" << tag << "]" << std::endl;
        return false;
    }

    std::string name;
    in >> name;
    if (name != methodName()) {
        err(__LINE__) << " *** ERROR *** Unsupported formation type name "
                      << " [" << name << "]."
                      << " The name has to be " << methodName() << std::endl;
        return false;
    }

    int version = 0;
    if (!(in >> version)) {
        M_version = 0;
        return true;
    }

    if (version < 0) {
        err(__LINE__) << " *** ERROR *** Illegas format version " << version << std::endl;
        return false;
    }

    M_version = version;
    return true;
}

bool Formation::readSamples(std::istream& is)
{
    // The old set is replaced even when reading fails; other shared holders of the old set keep it
    // alive.
    M_samples = std::make_shared<formation::SampleDataSet>();
    if (M_samples->read(is)) {
        return true;
    }
    M_samples.reset();
    return false;
}

std::ostream& Formation::printHeader(std::ostream& os) const
{
    return os << "Formation " << methodName() << ' ' << M_version << '\n';
}

std::ostream& Formation::printSamples(std::ostream& os) const
{
    if (M_samples) {
        M_samples->print(os);
    }
    return os;
}

bool Formation::read(std::istream& is)
{
    // These steps short-circuit in order: the configuration is read only after a valid header, and
    // the samples only after the configuration.
    if (!readHeader(is) || !readConf(is) || !readSamples(is)) {
        return false;
    }

    for (int i = 1; i <= 11; ++i) {
        const int m = M_symmetry_number[i - 1];
        // Example: if player 3 mirrors 2 and player 2 mirrors 4, the pass for i = 3 finds m = 2
        // with a positive entry, and the read fails.
        if (m > 0 && M_symmetry_number[m - 1] > 0) {
            err(__LINE__) << " *** ERROR *** failed to read formation."
                          << " Bad symmetrying. player " << i << " mirro = " << m
                          << " is already symmetrying player" << std::endl;
            return false;
        }
    }

    return true;
}

std::ostream& Formation::print(std::ostream& os) const
{
    // Each part is written only while the stream is still good, so a failed write skips the
    // remaining parts.
    if (os) {
        printHeader(os);
    }
    if (os) {
        printConf(os);
    }
    if (os) {
        printSamples(os);
    }
    return os;
}

bool Formation::isSideType(const int unum) const
{
    return valid_unum(unum) && M_symmetry_number[unum - 1] < 0;
}

bool Formation::isCenterType(const int unum) const
{
    return valid_unum(unum) && M_symmetry_number[unum - 1] == 0;
}

bool Formation::isSymmetryType(const int unum) const
{
    return valid_unum(unum) && M_symmetry_number[unum - 1] > 0;
}

int Formation::getSymmetryNumber(const int unum) const
{
    return valid_unum(unum) ? M_symmetry_number[unum - 1] : 0;
}

void Formation::setCenterType(const int unum)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    M_symmetry_number[unum - 1] = 0;
}

void Formation::setSideType(const int unum)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    M_symmetry_number[unum - 1] = -1;
}

bool Formation::setSymmetryType(const int unum, const int symmetry_unum,
                                const std::string& role_name)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** Invalid unum " << unum << std::endl;
        return false;
    }

    if (!valid_unum(symmetry_unum)) {
        err(__LINE__) << " *** ERROR *** Invalid symmetry unum " << symmetry_unum << std::endl;
        return false;
    }

    if (unum == symmetry_unum) {
        err(__LINE__) << " *** ERROR *** Never symmetry itself. unum=" << unum
                      << "  symmetry=" << symmetry_unum << std::endl;
        return false;
    }

    // The partner must be a side player: these two tests refuse a partner that mirrors someone or
    // is a centre player, so no chain of mirrors can form.
    if (M_symmetry_number[symmetry_unum - 1] > 0) {
        err(__LINE__) << " *** ERROR *** " << symmetry_unum
                      << " is already a symmetrical player. " << std::endl;
        return false;
    }

    if (M_symmetry_number[symmetry_unum - 1] == 0) {
        err(__LINE__) << " *** ERROR *** " << symmetry_unum << " is a center type player. "
                      << std::endl;
        return false;
    }

    // The loop skips unum itself, so repeating an existing pairing passes. Example: with 3
    // mirroring 2, setSymmetryType(3, 2, ...) succeeds again, while setSymmetryType(4, 2, ...) is
    // refused.
    for (int j = 1; j <= 11; ++j) {
        if (j != unum && M_symmetry_number[j - 1] == symmetry_unum) {
            err(__LINE__) << " *** ERROR *** player " << symmetry_unum
                          << " has already refered by player " << j << std::endl;
            return false;
        }
    }

    M_symmetry_number[unum - 1] = symmetry_unum;
    // The symmetry number is set before the name, so the kind's setRoleName already sees unum as a
    // mirror.
    setRoleName(unum, role_name.empty() ? getRoleName(symmetry_unum) : role_name);
    return true;
}

bool Formation::updateRole(const int unum, const int symmetry_unum, const std::string& role_name)
{
    const int current = getSymmetryNumber(unum);

    // When the kind is unchanged, only a new and different name counts as a change; false means
    // nothing changed.
    if (symmetry_unum == current) {
        if (role_name.empty() || role_name == getRoleName(unum)) {
            return false;
        }
        setRoleName(unum, role_name);
        return true;
    }

    if (symmetry_unum == 0) {
        createNewRole(unum, role_name, CENTER);
        return true;
    }

    // Any negative number requests a side role, not only -1.
    if (symmetry_unum < 0) {
        createNewRole(unum, role_name, SIDE);
        return true;
    }

    // isSideType also refuses numbers outside 1..11, centre players and mirrors.
    if (!isSideType(symmetry_unum)) {
        err(__LINE__) << " You cannot use the player number " << symmetry_unum
                      << " as a symmetry number." << std::endl;
        return false;
    }

    for (int i = 1; i <= 11; ++i) {
        if (i == symmetry_unum || i == unum) {
            continue;
        }
        if (M_symmetry_number[i - 1] == symmetry_unum) {
            err(__LINE__) << " player number " << symmetry_unum << " has already refered by player "
                          << i << std::endl;
            return false;
        }
    }

    setSymmetryType(unum, symmetry_unum, role_name);
    return true;
}

Formation::Creators& Formation::creators()
{
    // The registry is constructed on first use, so registrations made by other units' static
    // initializers find it whatever the initialization order.
    static Creators s_creators;
    return s_creators;
}

Formation::Ptr Formation::create(const std::string& name)
{
    Creator creator;
    if (creators().getCreator(creator, name)) {
        return creator();
    }

    // Kinds reached without registration (a unit whose static registration the linker left
    // out).
    if (name == FormationBPN::NAME) {
        return FormationBPN::create();
    }
    if (name == FormationCDT::NAME) {
        return FormationCDT::create();
    }
    if (name == FormationDT::NAME) {
        return FormationDT::create();
    }
    if (name == FormationKNN::NAME) {
        return FormationKNN::create();
    }
    if (name == FormationNGNet::NAME) {
        return FormationNGNet::create();
    }
    if (name == FormationRBF::NAME) {
        return FormationRBF::create();
    }
    if (name == FormationSBSP::NAME) {
        return FormationSBSP::create();
    }
    if (name == FormationStatic::NAME) {
        return FormationStatic::create();
    }
    if (name == FormationUvA::NAME) {
        return FormationUvA::create();
    }

    return Ptr();
}

Formation::Ptr Formation::create(std::istream& is)
{
    // Only two tokens are read, and seekg(0) returns to the start of the stream, not to where it
    // stood before this call. After a failed read the stream is not rewound and the name may be
    // empty.
    std::string tag, name;
    is >> tag >> name;
    if (!is.fail()) {
        is.seekg(0);
    }
    return create(name);
}

void Formation::createDefaultData()
{
    // Roles come first, so the formation handed to addData already has its players' roles.
    createDefaultRoles();
    addDefaultSample();
}

void Formation::addDefaultSample()
{
    if (!M_samples) {
        M_samples = std::make_shared<formation::SampleDataSet>();
    }
    M_samples->addData(*this, defaultSample(), false);
}

void Formation::createDefaultRoles()
{
    // Each partner is created as a side role before its mirror, because setSymmetryType refuses a
    // partner that is not a side player. The result is centres 1, 6 and 11; side roles 2, 4, 7 and
    // 9; and mirrors 3, 5, 8 and 10.
    createNewRole(1, "Goalie", CENTER);
    createNewRole(2, "CenterBack", SIDE);
    setSymmetryType(3, 2, "CenterBack");
    createNewRole(4, "SideBack", SIDE);
    setSymmetryType(5, 4, "SideBack");
    createNewRole(6, "DefensiveHalf", CENTER);
    createNewRole(7, "OffensiveHalf", SIDE);
    setSymmetryType(8, 7, "OffensiveHalf");
    createNewRole(9, "SideForward", SIDE);
    setSymmetryType(10, 9, "SideForward");
    createNewRole(11, "CenterForward", CENTER);
}

formation::SampleData Formation::defaultSample()
{
    formation::SampleData data;
    data.index_ = -1;
    data.ball_.assign(0.0, 0.0);
    // Positions are listed in unum order, and each mirror's y is the negation of its partner's,
    // for example 2 at (-20, -8) and 3 at (-20, 8).
    data.players_ = {
        Vector2D(-50.0, 0.0),   Vector2D(-20.0, -8.0), Vector2D(-20.0, 8.0), Vector2D(-18.0, -18.0),
        Vector2D(-18.0, 18.0),  Vector2D(-15.0, 0.0),  Vector2D(0.0, -12.0), Vector2D(0.0, 12.0),
        Vector2D(10.0, -22.0),  Vector2D(10.0, 22.0),  Vector2D(10.0, 0.0),
    };
    return data;
}

}  // namespace vorn
