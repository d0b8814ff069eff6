/*
 * Reading, writing and constraint checks of the sample set. read clears the set, looks at the
 * first non-comment line, and either parses the version-2 block or rewinds and parses the old
 * one-line-per-sample format; any failure leaves the set empty. The version-2 path reads samples
 * through readSample, numbers them with updateDataIndex, then reads an optional constraint block
 * through addConstraint. Constraints are pairs of pointers into the sample list, so every check
 * walks the list or the constraint vector. Printing writes each constraint as the index_ of its
 * two samples, which is why the indices must be current before output.
 */
#include <vorn/formation/sample_data.h>

#include <vorn/formation/internal/text_lines.h>
#include <vorn/geom/segment_2d.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace vorn {
namespace formation {

namespace {

using internal::getNonCommentLine;
using internal::startsWith;

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Every report from this unit starts with this prefix; the caller appends the message and ends
    // the line.
    return std::cerr << "sample_data:" << line;
}

// Both coordinates go through SampleData::round, so every position read from a file lies on the
// PRECISION grid.
Vector2D rounded(const double x, const double y)
{
    return Vector2D(SampleData::round(x), SampleData::round(y));
}

}  // namespace

double SampleData::round(const double v)
{
    // std::rint rounds in the current rounding mode, which by default is nearest with ties to
    // even; for example 1.237 gives 123.7, then 124, then 1.24.
    return std::rint(v / PRECISION) * PRECISION;
}

const SampleData* SampleDataSet::data(const std::size_t idx) const
{
    // The list has no random access, so the index is checked first and then walked with advance,
    // costing idx steps.
    if (idx >= M_data_cont.size()) {
        return nullptr;
    }
    DataCont::const_iterator it = M_data_cont.begin();
    std::advance(it, idx);
    return &(*it);
}

SampleDataSet::DataCont::iterator SampleDataSet::at(const std::size_t idx)
{
    DataCont::iterator it = M_data_cont.begin();
    // The step count is clamped to the size, so any idx at or past the end yields end(), which
    // insert treats as an append.
    std::advance(it, std::min(idx, M_data_cont.size()));
    return it;
}

void SampleDataSet::updateDataIndex()
{
    // Constraint output writes index_, so this must run after any change of order or count and
    // before printing.
    int index = 0;
    for (SampleData& d : M_data_cont) {
        d.index_ = index++;
    }
}

void SampleDataSet::clear()
{
    // Both containers are cleared together, because a constraint left behind would point at a
    // freed list node.
    M_constraints.clear();
    M_data_cont.clear();
}

bool SampleDataSet::existIntersectedConstraint(const Vector2D& pos) const
{
    for (const Constraint& c : M_constraints) {
        // Each constraint is the segment between its two samples' ball positions; a pos on any of
        // them is refused by the editors.
        if (Segment2D(c.first->ball_, c.second->ball_).onSegmentWeakly(pos)) {
            return true;
        }
    }
    return false;
}

bool SampleDataSet::existIntersectedConstraints() const
{
    for (std::size_t i = 0; i < M_constraints.size(); ++i) {
        const Constraint& a = M_constraints[i];
        const Segment2D sa(a.first->ball_, a.second->ball_);
        for (std::size_t j = i + 1; j < M_constraints.size(); ++j) {
            const Constraint& b = M_constraints[j];
            // Constraints that share a sample meet at that sample's ball, so such pairs are not
            // tested.
            if (a.first == b.first || a.first == b.second || a.second == b.first
                || a.second == b.second) {
                continue;
            }
            // The test is quadratic in the number of constraints, and the first crossing pair ends
            // the search.
            if (sa.existIntersectionExceptEndpoint(Segment2D(b.first->ball_, b.second->ball_))) {
                return true;
            }
        }
    }
    return false;
}

SampleDataSet::ErrorType SampleDataSet::addConstraint(const std::size_t origin_idx,
                                                      const std::size_t terminal_idx)
{
    // Equality is tested first, so the same index twice gives DUPLICATED_INDEX even when it is out
    // of range.
    if (origin_idx == terminal_idx) {
        err(__LINE__) << " addConstraint() duplicated index"
                      << " first=" << origin_idx << " second=" << origin_idx << std::endl;
        return DUPLICATED_INDEX;
    }

    if (origin_idx >= M_data_cont.size() || terminal_idx >= M_data_cont.size()) {
        err(__LINE__) << " addConstraint() range over. data_size=" << M_data_cont.size()
                      << " first=" << origin_idx << " second=" << terminal_idx << std::endl;
        return INVALID_INDEX;
    }

    const SampleData* origin = data(origin_idx);
    const SampleData* terminal = data(terminal_idx);

    // A pair counts as already registered in either direction: (2,5) is refused when (5,2) exists.
    for (const Constraint& c : M_constraints) {
        if ((c.first == origin && c.second == terminal)
            || (c.first == terminal && c.second == origin)) {
            err(__LINE__) << " addConstraint() the constraint is already registered. "
                          << " first=" << origin_idx << " second=" << terminal_idx << std::endl;
            return DUPLICATED_CONSTRAINT;
        }
    }

    const Segment2D segment(origin->ball_, terminal->ball_);
    for (const Constraint& c : M_constraints) {
        if (segment.existIntersectionExceptEndpoint(Segment2D(c.first->ball_, c.second->ball_))) {
            err(__LINE__) << " addConstraint() the input constraint intersects with existing "
                             "constraint. "
                          << " input:" << origin->ball_ << "-" << terminal->ball_
                          << " intersected:" << c.first->ball_ << "-" << c.second->ball_
                          << std::endl;
            return INTERSECTS_CONSTRAINT;
        }
    }

    // Besides crossings, the new segment may not pass over a third sample's ball; its own
    // endpoints are skipped because they lie on it by construction.
    for (const SampleData& d : M_data_cont) {
        if (&d == origin || &d == terminal) {
            continue;
        }
        if (segment.onSegmentWeakly(d.ball_)) {
            err(__LINE__) << " addConstraint() the input constraint intersects with existing "
                             "sample. "
                          << " input:" << origin->ball_ << "-" << terminal->ball_
                          << " intersected:" << d.ball_ << "-" << d.ball_ << std::endl;
            // Passing over a sample answers the same code as crossing a constraint.
            return INTERSECTS_CONSTRAINT;
        }
    }

    // Pointers, not positions, are stored, so a later reordering of the list keeps the constraint
    // on the same samples.
    M_constraints.emplace_back(origin, terminal);
    return NO_ERROR;
}

bool SampleDataSet::read(std::istream& is)
{
    // The set is cleared first, so a failed read leaves nothing from before.
    clear();

    int version = 0;
    int data_size = 0;

    std::string line;
    // Without a "Begin Samples" header, version stays 0 and the old format is used. For example,
    // "Begin Samples 2 3" gives version 2 and data_size 3, so three sample segments are read.
    if (getNonCommentLine(is, line) && startsWith(line, "Begin Samples")) {
        std::istringstream in(line.substr(std::char_traits<char>::length("Begin Samples")));
        if (!(in >> version >> data_size)) {
            err(__LINE__) << " Illegal header [" << line << "]" << std::endl;
            return false;
        }
    }

    bool result = false;
    if (version >= 2) {
        result = readV2(is, data_size);
    } else {
        // After a failed getline (empty or comment-only input) the stream stays failed and is not
        // rewound, so readOld reads nothing and answers true with an empty set. Otherwise the
        // stream goes back to its start, and the first line is read again as data.
        if (!is.fail()) {
            is.seekg(0);
        }
        result = readOld(is);
    }

    if (!result) {
        clear();
    }
    return result;
}

bool SampleDataSet::readV2(std::istream& is, const int data_size)
{
    // A negative size is refused; zero reads no samples and goes straight to the end tag.
    if (data_size < 0) {
        std::cerr << "Formationdata::readV2()"
                  << " illegal data size =" << data_size << std::endl;
        return false;
    }

    for (int i = 0; i < data_size; ++i) {
        if (!readSample(is, i)) {
            return false;
        }
    }

    // Positions are written into index_ before the constraint block, so the set can be printed
    // back with matching constraint numbers.
    updateDataIndex();

    std::string line;
    // The end tag is read with plain getline, so a comment or blank line before it is refused.
    if (!std::getline(is, line) || line != "End Samples") {
        err(__LINE__) << " *** ERROR *** readV2(). No end tag"
                      << " add 'End Samples' at the end of data." << std::endl;
        return false;
    }

    return readConstraints(is);
}

bool SampleDataSet::readSample(std::istream& is, const int index)
{
    std::string line;

    {
        // Only the segment head skips comment lines; the ball and player lines must follow it
        // directly.
        bool ok = getNonCommentLine(is, line);
        if (ok) {
            std::istringstream in(line);
            std::string open_tag, close_tag;
            int number = -1;
            // The head must be "----- n -----" with n equal to the expected position, so segments
            // cannot be skipped or reordered.
            ok = (in >> open_tag >> number >> close_tag) && open_tag == "-----"
                 && close_tag == "-----" && number == index;
        }
        if (!ok) {
            std::cerr << " *** ERROR *** Illegal data segment. "
                      << " data=" << index << "[" << line << "]" << std::endl;
            return false;
        }
    }

    SampleData data;

    if (!std::getline(is, line)) {
        std::cerr << " *** ERROR *** failed to read ball data."
                  << " data=" << index << std::endl;
        return false;
    }
    {
        std::istringstream in(line);
        std::string tag;
        double x = 0.0, y = 0.0;
        if (!(in >> tag >> x >> y) || tag != "Ball") {
            std::cerr << " *** ERROR *** Illegal ball data."
                      << " data=" << index << " [" << line << "]" << std::endl;
            return false;
        }
        data.ball_ = rounded(x, y);
    }

    // Exactly eleven player lines are read, numbered 1 to 11 in order; each one goes to
    // players_[unum-1].
    for (int unum = 1; unum <= 11; ++unum) {
        if (!std::getline(is, line)) {
            std::cerr << " *** ERROR *** failed to read player data."
                      << " data=" << index << " unum=" << unum << std::endl;
            return false;
        }
        std::istringstream in(line);
        int n = 0;
        double x = 0.0, y = 0.0;
        if (!(in >> n >> x >> y) || n != unum) {
            err(__LINE__) << " *** ERROR *** Illegal player data."
                          << " data=" << index << " unum=" << unum << " [" << line << "]"
                          << std::endl;
            return false;
        }
        data.players_.push_back(rounded(x, y));
    }

    // The sample is stored only when all twelve lines parsed, so a failure adds nothing from this
    // segment.
    M_data_cont.push_back(data);
    return true;
}

bool SampleDataSet::readConstraints(std::istream& is)
{
    // The position is saved so that a line which is not a constraint header can be given back.
    const std::istream::pos_type start = is.tellg();

    std::string line;
    // End of input right after "End Samples" means there are no constraints, which is accepted.
    if (!std::getline(is, line)) {
        return true;
    }

    if (!startsWith(line, "Begin Constraints")) {
        // Seeking back returns that line to the stream for whoever reads next.
        is.seekg(start);
        return true;
    }

    int size = 0;
    {
        std::istringstream in(line.substr(std::char_traits<char>::length("Begin Constraints")));
        if (!(in >> size)) {
            err(__LINE__) << " *** ERROR *** readConstraints(). Could not parse the size of "
                             "constraints."
                          << " [" << line << "]" << std::endl;
            return false;
        }
    }

    for (int i = 0; i < size; ++i) {
        if (!std::getline(is, line)) {
            err(__LINE__) << " readConstraints()"
                          << " Could not read a new line" << std::endl;
            return false;
        }
        std::istringstream in(line);
        long origin = 0, terminal = 0;
        if (!(in >> origin >> terminal)) {
            err(__LINE__) << " readConstraints()"
                          << " Illegal format. [" << line << "]" << std::endl;
            return false;
        }
        // A negative number can name no sample: it goes in as an index beyond the end.
        const std::size_t none = M_data_cont.size();
        // The code from addConstraint is not checked, so a refused pair is skipped with its report
        // and reading goes on.
        addConstraint(origin < 0 ? none : static_cast<std::size_t>(origin),
                      terminal < 0 ? none : static_cast<std::size_t>(terminal));
    }

    if (!std::getline(is, line) || line != "End Constraints") {
        err(__LINE__) << " readConstraints(). No end tag"
                      << " add 'End Constraints' at the end of constraints." << std::endl;
        return false;
    }

    return true;
}

bool SampleDataSet::readOld(std::istream& is)
{
    std::string line;
    int k = 1;
    // Each line is one sample of 24 numbers: ball x y, then x y for players 1 to 11. Text after
    // them is ignored, while a blank line or one with fewer numbers fails the whole read.
    while (std::getline(is, line)) {
        std::istringstream in(line);
        SampleData data;
        double x = 0.0, y = 0.0;
        if (!(in >> x >> y)) {
            err(__LINE__) << " *** ERROR *** Illegal player data."
                          << " data=" << k << " unum=" << 1 << std::endl;
            return false;
        }
        data.ball_ = rounded(x, y);
        for (int unum = 1; unum <= 11; ++unum) {
            if (!(in >> x >> y)) {
                err(__LINE__) << " *** ERROR *** Illegal player data."
                              << " data=" << k << " unum=" << unum << std::endl;
                return false;
            }
            data.players_.push_back(rounded(x, y));
        }
        M_data_cont.push_back(data);
        // k counts samples from 1 for the reports.
        ++k;
    }
    return true;
}

std::ostream& SampleDataSet::print(std::ostream& os) const
{
    // The set is always written in version 2.
    printV2(os);
    return os << std::flush;
}

std::ostream& SampleDataSet::printV2(std::ostream& os) const
{
    os << "Begin Samples 2 " << M_data_cont.size() << '\n';

    int i = 0;
    for (const SampleData& d : M_data_cont) {
        os << "----- " << i << " -----\n";
        // Values are rounded again on output, so a sample given finer coordinates by editing is
        // written on the PRECISION grid.
        os << "Ball " << SampleData::round(d.ball_.x) << ' ' << SampleData::round(d.ball_.y)
           << '\n';
        int unum = 1;
        for (const Vector2D& p : d.players_) {
            // Players are numbered by their place in players_, starting at 1.
            os << unum << ' ' << SampleData::round(p.x) << ' ' << SampleData::round(p.y) << '\n';
            ++unum;
        }
        ++i;
    }

    os << "End Samples\n";

    return printConstraints(os);
}

std::ostream& SampleDataSet::printConstraints(std::ostream& os) const
{
    // With no constraints no block is written, which readConstraints accepts on reading.
    if (M_constraints.empty()) {
        return os;
    }

    os << "Begin Constraints " << M_constraints.size() << '\n';
    for (const Constraint& c : M_constraints) {
        // Each constraint is written as its samples' index_ values, which match their positions
        // only if updateDataIndex has run since the last reordering.
        os << c.first->index_ << ' ' << c.second->index_ << '\n';
    }
    os << "End Constraints\n";
    return os;
}

bool SampleDataSet::open(const std::string& filepath)
{
    std::ifstream fin(filepath);
    if (!fin.is_open()) {
        std::cerr << "Failed to open the training data file [" << filepath << "]" << std::endl;
        return false;
    }

    // read clears the set on failure, so a failed open also leaves the set empty.
    if (!read(fin)) {
        std::cerr << "Failed to read the training data file [" << filepath << "]" << std::endl;
        return false;
    }

    return true;
}

bool SampleDataSet::save(const std::string& filepath) const
{
    std::ofstream fout(filepath);
    if (!fout.is_open()) {
        std::cerr << " *** ERROR *** failed to open the data file"
                  << " [" << filepath << "]" << std::endl;
        return false;
    }

    print(fout);
    // print flushes, so a failed write shows in the stream state here rather than only at close.
    if (!fout) {
        std::cerr << " *** ERROR *** failed to save the data file"
                  << " [" << filepath << "]" << std::endl;
        return false;
    }

    fout.close();
    return true;
}

}  // namespace formation
}  // namespace vorn
