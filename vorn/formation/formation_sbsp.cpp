/*
 * Places each player by a hand-set rule. Role holds one player's base position, ball attraction,
 * clamping region and behind-ball flag; Param owns the eleven roles with a set name; FormationSBSP
 * forwards lookups and role edits to Param. Reading runs Param::read, which parses the name line
 * and one line per role, then check, which must pass before createSymmetryParam copies partners
 * into mirrored roles; readConf then tells the base class each player's kind. A player number
 * outside 1..11 makes getRole throw std::out_of_range, which getPosition turns into (0, 0) with a
 * report.
 */
#include <vorn/formation/formation_sbsp.h>

#include <vorn/formation/internal/text_lines.h>
#include <vorn/util/random_engine.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace vorn {

const std::string FormationSBSP::NAME("SBSP");

namespace {

using formation::internal::getNonCommentLine;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Callers append the message and std::endl.
    return std::cerr << "formation_sbsp:" << line;
}

bool valid_unum(const int unum)
{
    return 1 <= unum && unum <= 11;
}

// Registers create under NAME with Formation's creator registry during static initialisation.
const rcss::RegHolder s_auto_reg = Formation::creators().autoReg(&FormationSBSP::create,
                                                                  FormationSBSP::NAME);

}  // namespace

//
// Role
//

FormationSBSP::Role::Role()
    : number_(-1),
      symmetry_(0),
      region_(-52.5, -34.0, 105.0, 68.0),
      behind_ball_(false)
{
    // randomize also resets the region and the flag, so the initialiser values above are
    // overwritten anyway.
    randomize();
}

FormationSBSP::Role::Role(const Vector2D& attract, const Rect2D& region, const bool behind_ball)
    : number_(-1),
      symmetry_(0),
      pos_(0.0, 0.0),
      attract_(attract),
      region_(region),
      behind_ball_(behind_ball)
{
}

void FormationSBSP::Role::randomize()
{
    // Each call to rng draws a fresh value in [-1, 1]; scaling by 52.5 and 34.0 spreads the base
    // over the whole pitch.
    const UniformRNG rng(-1.0, 1.0);
    const double x = rng() * 52.5;
    const double y = rng() * 34.0;
    pos_.assign(x, y);
    // Taking the absolute value keeps the attraction factors in [0, 1], so a random role never
    // moves against the ball.
    const double ax = std::fabs(rng());
    const double ay = std::fabs(rng());
    attract_.assign(ax, ay);
    behind_ball_ = false;
    region_ = Rect2D(-52.5, -34.0, 105.0, 68.0);
}

bool FormationSBSP::Role::read(std::istream& is)
{
    std::string line;
    if (!getNonCommentLine(is, line)) {
        return false;
    }

    std::istringstream in(line);
    int value = 0;
    // A missing number leaves number_ at -1 from construction, which check later rejects.
    if (in >> value) {
        number_ = value;
    }
    if (in >> value) {
        symmetry_ = value;
    }

    // The rest of a mirrored line is ignored, because createSymmetryParam overwrites these fields
    // from the partner after check.
    if (symmetry_ >= 1) {
        // Filled from the partner.
        return true;
    }

    std::string name;
    double x = 0.0, y = 0.0, ax = 0.0, ay = 0.0;
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    bool behind_ball = false;
    // behind_ball is read as 0 or 1, since the stream is not set to boolalpha.
    if (!(in >> name >> x >> y >> ax >> ay >> left >> right >> top >> bottom >> behind_ball)) {
        return false;
    }

    name_ = name;
    pos_.assign(x, y);
    attract_.assign(ax, ay);
    // For example, left -52.5, right 0, top -34 and bottom 34 give a region 52.5 long and 68 wide.
    region_ = Rect2D(left, top, std::fabs(right - left), std::fabs(bottom - top));
    behind_ball_ = behind_ball;
    return true;
}

std::ostream& FormationSBSP::Role::print(std::ostream& os) const
{
    // Sized to the line, whatever the name's length.
    const char* format = "%2d %2d %16s %6.2f %6.2f %4.2f %4.2f %6.2f %6.2f %6.2f %6.2f %d";
    // The first call only measures the formatted length; a negative result means formatting
    // failed, and then nothing is written.
    const int length = std::snprintf(nullptr, 0, format, number_, symmetry_, name_.c_str(),
                                     pos_.x, pos_.y, attract_.x, attract_.y, region_.left(),
                                     region_.right(), region_.top(), region_.bottom(),
                                     behind_ball_ ? 1 : 0);
    if (length < 0) {
        return os;
    }
    // The extra byte holds the terminator snprintf writes; the resize then drops it, so os
    // receives only the text.
    std::string buf(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&buf[0], buf.size(), format, number_, symmetry_, name_.c_str(), pos_.x, pos_.y,
                  attract_.x, attract_.y, region_.left(), region_.right(), region_.top(),
                  region_.bottom(), behind_ball_ ? 1 : 0);
    buf.resize(static_cast<std::size_t>(length));
    return os << buf;
}

//
// Param
//

FormationSBSP::Param::Param()
    : M_name("Default")
{
}

FormationSBSP::Role& FormationSBSP::Param::getRole(const int unum)
{
    if (!valid_unum(unum)) {
        // The const and non-const overloads share this check so both throw rather than index out
        // of range.
        throw std::out_of_range("FormationSBSP::Param::getRole: invalid unum");
    }
    return M_roles[static_cast<std::size_t>(unum - 1)];
}

const FormationSBSP::Role& FormationSBSP::Param::getRole(const int unum) const
{
    if (!valid_unum(unum)) {
        throw std::out_of_range("FormationSBSP::Param::getRole: invalid unum");
    }
    return M_roles[static_cast<std::size_t>(unum - 1)];
}

Vector2D FormationSBSP::Param::getPosition(const int unum, const Vector2D& ball) const
{
    const Role& role = getRole(unum);

    // For example, base (-10, 5), attraction (0.5, 0.25) and ball (-30, -8) give x = -25 and y =
    // 3.
    double x = role.pos_.x + ball.x * role.attract_.x;
    double y = role.pos_.y + ball.y * role.attract_.y;

    // Clamping runs before the behind-ball step, so that step may still move x below the region's
    // left edge.
    x = std::min(std::max(x, role.region_.left()), role.region_.right());
    y = std::min(std::max(y, role.region_.top()), role.region_.bottom());

    if (role.behind_ball_) {
        // Continuing the example, a behind-ball role gets x = min(-25, -30) = -30, level with the
        // ball.
        x = std::min(x, ball.x);
    }

    return Vector2D(x, y);
}

bool FormationSBSP::Param::read(std::istream& is)
{
    std::string line;
    if (!getNonCommentLine(is, line)) {
        return false;
    }

    // Only the line's first word is taken as the name; anything after it is ignored.
    std::istringstream in(line);
    in >> M_name;

    for (int i = 1; i <= 11; ++i) {
        // Reading stops at the first bad role, and roles read before it keep their new values.
        if (!M_roles[static_cast<std::size_t>(i - 1)].read(is)) {
            err(__LINE__) << " ***ERROR*** Failed to read role of number " << i << std::endl;
            return false;
        }
    }

    // check must run before createSymmetryParam, which indexes roles by symmetry_ and relies on
    // check having limited it to 1..11.
    if (!check()) {
        return false;
    }

    createSymmetryParam();
    return true;
}

bool FormationSBSP::Param::check() const
{
    for (int i = 1; i <= 11; ++i) {
        const Role& role = M_roles[static_cast<std::size_t>(i - 1)];

        if (role.number_ == -1) {
            err(__LINE__) << " ***ERROR*** player number is not read "
                          << " at " << i << std::endl;
            return false;
        }

        // Lines must come in the order 1 to 11, so slot i always holds player i.
        if (role.number_ != i) {
            err(__LINE__) << " ***ERROR*** Invalid player number order " << role.number_
                          << " at " << i << std::endl;
            return false;
        }

        for (int j = i + 1; j <= 11; ++j) {
            if (M_roles[static_cast<std::size_t>(j - 1)].number_ == role.number_) {
                std::cerr << "***ERRORR*** Duplicated player number" << std::endl;
                return false;
            }
        }

        const int n = role.symmetry_;
        // A negative symmetry marks a side role and passes without further tests.
        if (n > 0) {
            if (n > 11) {
                std::cerr << "***ERROR*** symmetry number is over 11."
                          << " symmetry = " << n << std::endl;
                return false;
            }
            if (n == role.number_) {
                std::cerr << "***ERROR*** refered player is same as self number"
                          << " number = " << i << " symmetry = " << n << std::endl;
                return false;
            }
            // For example, role 2 with symmetry 3 requires role 3 to be a side role with a
            // negative symmetry; a mirror of a mirror or of a centre role is rejected.
            if (M_roles[static_cast<std::size_t>(n - 1)].symmetry_ >= 0) {
                std::cerr << "***ERROR*** refered player is not a side type."
                          << " number = " << i << " symmetry = " << n << std::endl;
                return false;
            }
        }
    }

    return true;
}

void FormationSBSP::Param::createSymmetryParam()
{
    for (Role& role : M_roles) {
        const int n = role.symmetry_;
        if (n <= 0 || n > 11) {
            continue;
        }
        const Role& partner = M_roles[static_cast<std::size_t>(n - 1)];
        // The name is copied as well, so a mirrored role always shares its partner's name.
        role.name_ = partner.name_;
        role.pos_.assign(partner.pos_.x, -partner.pos_.y);
        role.attract_ = partner.attract_;
        // The y span is mirrored: a partner region from y = 5 to 25 (top 5, width 20) becomes top
        // -25, spanning -25 to -5.
        role.region_ = Rect2D(partner.region_.left(),
                              -(partner.region_.top() + partner.region_.size().width()),
                              partner.region_.size().length(), partner.region_.size().width());
        role.behind_ball_ = partner.behind_ball_;
    }
}

std::ostream& FormationSBSP::Param::print(std::ostream& os) const
{
    os << M_name << '\n';
    for (const Role& role : M_roles) {
        role.print(os) << '\n';
    }
    // Flushing lets a file written here be read back at once.
    return os << std::flush;
}

//
// FormationSBSP
//

Formation::Ptr FormationSBSP::create()
{
    return Formation::Ptr(new FormationSBSP());
}

void FormationSBSP::createNewRole(const int unum, const std::string& role_name,
                                  const SideType type)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    setRoleName(unum, role_name);

    if (type == CENTER) {
        setCenterType(unum);
    } else if (type == SIDE) {
        setSideType(unum);
    } else {
        err(__LINE__) << " ***ERROR*** Invalid side type " << std::endl;
    }

    // The role is randomised after the name is set; randomize leaves name_ alone, so the name
    // survives.
    M_param.getRole(unum).randomize();
}

void FormationSBSP::setRoleName(const int unum, const std::string& name)
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    // unum is already checked here, so getRole cannot throw.
    M_param.getRole(unum).name_ = name;
}

std::string FormationSBSP::getRoleName(const int unum) const
{
    if (!valid_unum(unum)) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
        return std::string();
    }
    return M_param.getRole(unum).name_;
}

Vector2D FormationSBSP::getPosition(const int unum, const Vector2D& focus_point) const
{
    try {
        // getRole inside Param::getPosition throws for a bad unum; the exception is turned into a
        // report and (0, 0).
        return M_param.getPosition(unum, focus_point);
    } catch (const std::out_of_range&) {
        err(__LINE__) << " *** ERROR *** invalid unum " << unum << std::endl;
    }
    return Vector2D(0.0, 0.0);
}

void FormationSBSP::getPositions(const Vector2D& focus_point,
                                 std::vector<Vector2D>& positions) const
{
    positions.clear();
    for (int unum = 1; unum <= 11; ++unum) {
        positions.push_back(getPosition(unum, focus_point));
    }
}

bool FormationSBSP::readConf(std::istream& is)
{
    if (!M_param.read(is)) {
        return false;
    }

    for (int unum = 1; unum <= 11; ++unum) {
        const Role& role = M_param.getRole(unum);
        // Symmetry maps to the base kinds: 0 is a centre role, a negative value a side role, and n
        // a mirror of player n.
        if (role.symmetry_ == 0) {
            setCenterType(unum);
        } else if (role.symmetry_ < 0) {
            setSideType(unum);
        } else {
            // A refusal is reported there and does not stop the reading.
            setSymmetryType(unum, role.symmetry_, role.name_);
        }
    }
    return true;
}

std::ostream& FormationSBSP::printConf(std::ostream& os) const
{
    // Only the parameter set is written; the roles' kinds follow from their symmetry values when
    // read back.
    return M_param.print(os);
}

}  // namespace vorn
