// The editing operations of the sample set: each one keeps the set's rules and answers with an
// ErrorType code.

#include <vorn/formation/sample_data.h>

#include <vorn/formation/formation.h>

#include <cmath>
#include <iostream>

namespace vorn {
namespace formation {

namespace {

// Report location: the unit's name and the source line.
std::ostream& err(const int line)
{
    // Every report from this unit starts with this prefix; the caller appends the message.
    return std::cerr << "sample_data_edit:" << line;
}

// The squared threshold, 0.5 * 0.5 = 0.25, lets nearness be tested with dist2 and no square root.
constexpr double NEAR_DIST2_THR = SampleDataSet::NEAR_DIST_THR * SampleDataSet::NEAR_DIST_THR;

// Overwrites the sample's value, keeping its node (constraints point at it).
void overwrite(SampleData& target, const SampleData& value)
{
    // Fields are copied onto the existing node, because replacing the node would leave constraint
    // pointers at freed memory.
    target.index_ = value.index_;
    target.ball_ = value.ball_;
    target.players_ = value.players_;
}

}  // namespace

SampleData SampleDataSet::mirrored(const Formation& formation, const SampleData& data) const
{
    // The result is a copy of data with the ball's y negated and the players mirrored; index_ is
    // carried over unchanged.
    SampleData result = data;
    result.ball_.y = -result.ball_.y;
    reverseY(formation, result.players_);
    return result;
}

void SampleDataSet::reverseY(const Formation& formation, std::vector<Vector2D>& positions) const
{
    // The copy holds the positions before any change, so a pair swap reads each partner's old
    // position even after the other one was written.
    const std::vector<Vector2D> kept = positions;
    // At most 11 players are handled; positions beyond the 11th keep their values.
    const int size = static_cast<int>(std::min<std::size_t>(kept.size(), 11));

    // True when player n's kept position is in the vector; p becomes its mirror image.
    const auto take_reflected = [&kept](const int n, Vector2D& p) {
        if (n < 1 || n > static_cast<int>(kept.size())) {
            return false;
        }
        p.assign(kept[n - 1].x, -kept[n - 1].y);
        return true;
    };

    // Example, with 2 a side role and 3 mirroring it, 2 at (-10, 5) and 3 at (-10, -4): player 2
    // becomes (-10, 4) and player 3 becomes (-10, -5). A player of none of the three types keeps
    // its position.
    for (int unum = 1; unum <= size; ++unum) {
        Vector2D& p = positions[unum - 1];
        if (formation.isCenterType(unum)) {
            p.y = -p.y;
        } else if (formation.isSideType(unum)) {
            p.y = -p.y;
            int mirror = 0;
            // The partner is the player whose symmetry number is unum. With several, the last one
            // found is used; with none, the own position stays reflected.
            for (int j = 1; j <= 11; ++j) {
                if (formation.getSymmetryNumber(j) == unum) {
                    mirror = j;
                }
            }
            if (mirror != 0) {
                take_reflected(mirror, p);
            }
        } else if (formation.isSymmetryType(unum)) {
            // A partner beyond the vector leaves the own position, reflected.
            if (!take_reflected(formation.getSymmetryNumber(unum), p)) {
                p.y = -p.y;
            }
        }
    }
}

bool SampleDataSet::existTooNearData(const SampleData& data) const
{
    for (const SampleData& d : M_data_cont) {
        // The comparison is strict, so a ball exactly NEAR_DIST_THR away is not too near.
        if (d.ball_.dist2(data.ball_) < NEAR_DIST2_THR) {
            return true;
        }
    }
    return false;
}

std::pair<int, const SampleData*> SampleDataSet::nearestData(const Vector2D& pos,
                                                             const double& thr) const
{
    const double thr2 = thr * thr;
    int index = 0;
    for (const SampleData& d : M_data_cont) {
        // The first match in list order is returned, not the closest one; index counts list
        // positions from 0.
        if (d.ball_.dist2(pos) < thr2) {
            return std::make_pair(index, &d);
        }
        ++index;
    }
    return std::make_pair(-1, static_cast<const SampleData*>(nullptr));
}

SampleDataSet::ErrorType SampleDataSet::addData(const Formation& formation, const SampleData& data,
                                                const bool symmetry)
{
    if (M_data_cont.size() >= MAX_DATA_SIZE) {
        return TOO_MANY_DATA;
    }
    if (existTooNearData(data)) {
        return TOO_NEAR_DATA;
    }
    if (existIntersectedConstraint(data.ball_)) {
        return INTERSECTS_CONSTRAINT;
    }

    M_data_cont.push_back(data);
    std::cerr << "Added data. current data size = " << M_data_cont.size() << std::endl;

    if (!symmetry) {
        updateDataIndex();
        return NO_ERROR;
    }

    // A ball within NEAR_DIST_THR of the x axis gets no mirror: for ball (10, 0.3) only the sample
    // itself is added.
    if (data.ball_.absY() < NEAR_DIST_THR) {
        return NO_ERROR;
    }

    // The mirror goes through the same checks with symmetry off, so it is refused when the set is
    // full, when it is too near another ball or when it lies on a constraint. In that case the
    // first sample stays added and the mirror's code is answered.
    return addData(formation, mirrored(formation, data), false);
}

SampleDataSet::ErrorType SampleDataSet::insertData(const Formation& formation,
                                                   const std::size_t idx, const SampleData& data,
                                                   const bool symmetry)
{
    if (M_data_cont.size() >= MAX_DATA_SIZE) {
        return TOO_MANY_DATA;
    }
    if (idx > M_data_cont.size()) {
        return INSERT_RANGE_OVER;
    }
    if (existTooNearData(data)) {
        return TOO_NEAR_DATA;
    }
    if (existIntersectedConstraint(data.ball_)) {
        return INTERSECTS_CONSTRAINT;
    }

    // at(idx) with idx equal to the size is end(), so the sample is appended; the report counts
    // idx from 1.
    M_data_cont.insert(at(idx), data);
    std::cerr << "Inserted data at index=" << idx + 1
              << ". current data size = " << M_data_cont.size() << std::endl;

    if (!symmetry) {
        updateDataIndex();
        return NO_ERROR;
    }

    if (data.ball_.absY() < NEAR_DIST_THR) {
        return NO_ERROR;
    }

    // The mirror goes to idx+1, right after the new sample, under the same checks as any
    // insertion.
    return insertData(formation, idx + 1, mirrored(formation, data), false);
}

SampleDataSet::ErrorType SampleDataSet::replaceData(const Formation& formation,
                                                    const std::size_t idx, const SampleData& data,
                                                    const bool symmetry)
{
    if (idx >= M_data_cont.size()) {
        return INVALID_INDEX;
    }

    const DataCont::iterator target = at(idx);
    // The sample being replaced is left out of the test, so data may stay close to its own old
    // ball position.
    for (DataCont::const_iterator it = M_data_cont.begin(); it != M_data_cont.end(); ++it) {
        if (it != DataCont::const_iterator(target) && it->ball_.dist2(data.ball_) < NEAR_DIST2_THR) {
            return TOO_NEAR_DATA;
        }
    }

    const SampleData original = *target;
    // The sample is overwritten in place and then tested, since constraint segments follow their
    // samples' balls and moving a ball can make two constraints cross.
    overwrite(*target, data);

    if (existIntersectedConstraints()) {
        // On a crossing the old value goes back, so a refused replace leaves the set as it was.
        overwrite(*target, original);
        return INTERSECTS_CONSTRAINT;
    }

    std::cerr << "Replaced data at index=" << idx << std::endl;

    if (!symmetry) {
        updateDataIndex();
        return NO_ERROR;
    }

    if (data.ball_.absY() < NEAR_DIST_THR) {
        return NO_ERROR;
    }

    // The partner is searched near the mirror of the old ball, not the new one, since that is
    // where the old sample's partner stands.
    return replaceSymmetryData(formation, original, mirrored(formation, data));
}

SampleDataSet::ErrorType SampleDataSet::replaceSymmetryData(const Formation& formation,
                                                            const SampleData& original_data,
                                                            const SampleData& reversed_data)
{
    if (reversed_data.ball_.absY() < NEAR_DIST_THR) {
        return ILLEGAL_SYMMETRY_DATA;
    }

    const Vector2D reversed_pos(original_data.ball_.x, -original_data.ball_.y);

    DataCont::iterator nearest = M_data_cont.end();
    // Starting at the squared threshold means only samples strictly within NEAR_DIST_THR count;
    // among them the closest wins, and the earlier one on ties.
    double min_dist2 = NEAR_DIST2_THR;
    std::size_t nearest_index = 0;
    std::size_t index = 0;
    for (DataCont::iterator it = M_data_cont.begin(); it != M_data_cont.end(); ++it, ++index) {
        const double d2 = it->ball_.dist2(reversed_pos);
        if (d2 < min_dist2) {
            min_dist2 = d2;
            nearest = it;
            nearest_index = index;
        }
    }

    if (nearest == M_data_cont.end()) {
        // When no partner is found, the mirror is appended as a new sample through addData's
        // checks.
        return addData(formation, reversed_data, false);
    }

    const SampleData kept = *nearest;
    overwrite(*nearest, reversed_data);

    if (existIntersectedConstraints()) {
        // The partner's old value is restored on a crossing, though the first replacement done by
        // replaceData stays.
        overwrite(*nearest, kept);
        return INTERSECTS_CONSTRAINT;
    }

    // The report counts the index from 1.
    std::cerr << "Replaced symmetry data at index=" << nearest_index + 1 << std::endl;
    return NO_ERROR;
}

SampleDataSet::ErrorType SampleDataSet::removeData(const std::size_t idx)
{
    if (idx >= M_data_cont.size()) {
        return INVALID_INDEX;
    }

    const DataCont::iterator target = at(idx);
    const SampleData* p = &(*target);

    // Constraints ending at the sample are removed before its node is freed, since they hold its
    // address.
    for (Constraints::iterator it = M_constraints.begin(); it != M_constraints.end();) {
        if (it->first == p || it->second == p) {
            it = M_constraints.erase(it);
        } else {
            ++it;
        }
    }

    M_data_cont.erase(target);
    updateDataIndex();
    return NO_ERROR;
}

SampleDataSet::ErrorType SampleDataSet::changeDataIndex(const std::size_t old_idx,
                                                        const std::size_t new_idx)
{
    // Equal indices count as invalid; new_idx may equal the size to move the sample to the end.
    if (old_idx == new_idx || old_idx >= M_data_cont.size() || new_idx > M_data_cont.size()) {
        return INVALID_INDEX;
    }

    // splice keeps the node, so the constraints keep pointing at the same sample.
    M_data_cont.splice(at(new_idx), M_data_cont, at(old_idx));
    // Example: with samples a b c d, old_idx 0 and new_idx 3, a goes before d, giving b c a d, so
    // a ends at position 2. A new_idx of old_idx+1 leaves the order unchanged.
    updateDataIndex();
    return NO_ERROR;
}

SampleDataSet::ErrorType SampleDataSet::removeConstraint(const std::size_t idx)
{
    if (idx >= M_constraints.size()) {
        err(__LINE__) << " removeConstraint() range over. size=" << M_constraints.size()
                      << " index=" << idx << std::endl;
        return INVALID_INDEX;
    }

    // idx counts constraints in their vector order, not samples.
    M_constraints.erase(M_constraints.begin() + static_cast<std::ptrdiff_t>(idx));
    return NO_ERROR;
}

SampleDataSet::ErrorType SampleDataSet::removeConstraint(const std::size_t origin_idx,
                                                         const std::size_t terminal_idx)
{
    if (origin_idx >= M_data_cont.size() || terminal_idx >= M_data_cont.size()) {
        err(__LINE__) << " removeConstraint() range over. data_size=" << M_data_cont.size()
                      << " first=" << origin_idx << " second=" << terminal_idx << std::endl;
        return INVALID_INDEX;
    }

    const SampleData* origin = data(origin_idx);
    const SampleData* terminal = data(terminal_idx);

    Constraints::iterator found = M_constraints.end();
    for (Constraints::iterator it = M_constraints.begin(); it != M_constraints.end(); ++it) {
        // The stored direction is searched first, then the reversed one, so (o,t) removes a (t,o)
        // constraint only when no (o,t) exists.
        if (it->first == origin && it->second == terminal) {
            found = it;
            break;
        }
    }
    if (found == M_constraints.end()) {
        for (Constraints::iterator it = M_constraints.begin(); it != M_constraints.end(); ++it) {
            if (it->first == terminal && it->second == origin) {
                found = it;
                break;
            }
        }
    }

    if (found == M_constraints.end()) {
        err(__LINE__) << " removeConstraint() no constraint (" << origin_idx << ","
                      << terminal_idx << ")" << std::endl;
        return INVALID_INDEX;
    }

    M_constraints.erase(found);
    return NO_ERROR;
}

SampleDataSet::ErrorType SampleDataSet::replaceConstraint(const std::size_t idx,
                                                          const std::size_t origin_idx,
                                                          const std::size_t terminal_idx)
{
    if (idx >= M_constraints.size()) {
        err(__LINE__) << " replaceConstraint() range over. size=" << M_constraints.size()
                      << " index=" << idx << std::endl;
        return INVALID_INDEX;
    }

    const std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(idx);
    const Constraint old = M_constraints[idx];
    // The old constraint is taken out first, so addConstraint neither refuses the new one as its
    // duplicate nor finds it crossing the old one.
    M_constraints.erase(M_constraints.begin() + pos);

    const ErrorType result = addConstraint(origin_idx, terminal_idx);
    if (result == NO_ERROR) {
        const Constraint added = M_constraints.back();
        M_constraints.pop_back();
        // addConstraint appends, so the new constraint is moved from the back to pos: replacing 1
        // in [A, B, C] by D gives [A, C, D], then [A, D, C].
        M_constraints.insert(M_constraints.begin() + pos, added);
    } else {
        err(__LINE__) << " replaceConstraint() could not replace the constraint."
                      << " index=" << idx << std::endl;
        // On refusal the saved old constraint goes back at pos, leaving the vector as it was.
        M_constraints.insert(M_constraints.begin() + pos, old);
    }

    return result;
}

}  // namespace formation
}  // namespace vorn
