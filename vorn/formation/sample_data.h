#ifndef VORN_FORMATION_SAMPLE_DATA_H
#define VORN_FORMATION_SAMPLE_DATA_H

// Training samples of a formation: for a ball position, where each of the eleven players should
// stand. The set keeps its samples in order with constraints (pairs of samples whose ball
// positions must stay joined by a triangulation edge), reads and writes them as a text block
// ("Begin Samples 2 <n>" ... "End Samples", optional "Begin Constraints" block) or in the old
// one-line-per-sample format, and edits them under its rules (at most MAX_DATA_SIZE samples,
// ball positions NEAR_DIST_THR apart, nothing crossing a constraint).

#include <vorn/geom/vector_2d.h>

#include <iosfwd>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class Formation;

namespace formation {

/// One training sample: a ball position and the positions of players 1 to 11.
struct SampleData {
    /// Coordinates read and written are rounded to multiples of this (ties to even).
    static constexpr double PRECISION = 0.01;

    int index_;                       ///< position in its set (0-based); -1 when not numbered
    Vector2D ball_;                   ///< ball position
    std::vector<Vector2D> players_;   ///< player unum at element unum-1

    SampleData()
        : index_(-1),
          ball_(0.0, 0.0)
    {
    }

    /// Player unum's position; throws std::out_of_range when the sample holds fewer players.
    const Vector2D& getPosition(const int unum) const
    {
        return players_.at(static_cast<std::size_t>(unum - 1));
    }

    /// v rounded to the nearest multiple of PRECISION, halves to the even multiple.
    static double round(const double v);
};

class SampleDataSet {
public:
    using Ptr = std::shared_ptr<SampleDataSet>;
    using ConstPtr = std::shared_ptr<const SampleDataSet>;
    using DataCont = std::list<SampleData>;
    using Constraint = std::pair<const SampleData*, const SampleData*>;
    using Constraints = std::vector<Constraint>;

    /// The most samples that editing lets into a set.
    static constexpr std::size_t MAX_DATA_SIZE = 128;
    /// The least distance between two samples' ball positions when a sample is added by editing.
    static constexpr double NEAR_DIST_THR = 0.5;

    enum ErrorType {
        NO_FORMATION = 0,
        TOO_MANY_DATA = 1,
        TOO_NEAR_DATA = 2,
        ILLEGAL_SYMMETRY_DATA = 3,
        TOO_NEAR_SYMMETRY_DATA = 4,
        INSERT_RANGE_OVER = 5,
        INVALID_INDEX = 6,
        DUPLICATED_INDEX = 7,
        DUPLICATED_CONSTRAINT = 8,
        INTERSECTS_CONSTRAINT = 9,
        NO_ERROR = 10,
    };

private:
    DataCont M_data_cont;
    // Each pointer points into M_data_cont; list nodes keep their address while in the set.
    Constraints M_constraints;

public:
    SampleDataSet() = default;
    virtual ~SampleDataSet() = default;

    // The constraints point into the own list, so a copy would point into the original.
    SampleDataSet(const SampleDataSet&) = delete;
    SampleDataSet& operator=(const SampleDataSet&) = delete;

    /// The samples in their order.
    const DataCont& dataCont() const { return M_data_cont; }

    /// The constraints in their order.
    const Constraints& constraints() const { return M_constraints; }

    /// The sample at position idx; null when idx is not below the number of samples.
    const SampleData* data(const std::size_t idx) const;

    /// Sets every sample's index_ to its position.
    void updateDataIndex();

    /// Removes all samples and constraints.
    void clear();

    /// True when pos lies on a constraint segment (within Segment2D's weak tolerance).
    bool existIntersectedConstraint(const Vector2D& pos) const;

    /// True when two constraints that share no sample cross each other.
    bool existIntersectedConstraints() const;

    /// Adds the constraint between samples origin_idx and terminal_idx; reports and answers
    /// the refusal code when they are equal, out of range, already joined, or when the segment
    /// crosses a constraint or passes over another sample.
    ErrorType addConstraint(const std::size_t origin_idx, const std::size_t terminal_idx);

    /// Reads a sample block (or old-format lines) after removing everything; on failure the
    /// set is left empty. A stream already at its end gives an empty set and true.
    bool read(std::istream& is);

    /// Writes the version-2 sample block with its constraints, then flushes.
    std::ostream& print(std::ostream& os) const;

    /// Reads a training-data file; false (with a report, set empty) when it cannot be read.
    bool open(const std::string& filepath);

    /// Writes a training-data file; false with a report when it cannot be written.
    bool save(const std::string& filepath) const;

    //
    // editing
    //

    /// Appends data (and with symmetry its mirror image when its ball is off the x axis).
    ErrorType addData(const Formation& formation, const SampleData& data, const bool symmetry);

    /// Inserts data at position idx (idx equal to the size appends), with symmetry its mirror
    /// image right after it.
    ErrorType insertData(const Formation& formation, const std::size_t idx, const SampleData& data,
                         const bool symmetry);

    /// Overwrites sample idx with data; with symmetry also the sample mirroring the old one.
    ErrorType replaceData(const Formation& formation, const std::size_t idx, const SampleData& data,
                          const bool symmetry);

    /// Overwrites the sample nearest to the mirror of original_data's ball (within
    /// NEAR_DIST_THR) with reversed_data, or adds reversed_data when there is none.
    ErrorType replaceSymmetryData(const Formation& formation, const SampleData& original_data,
                                  const SampleData& reversed_data);

    /// Removes sample idx and every constraint that ends at it.
    ErrorType removeData(const std::size_t idx);

    /// Moves sample old_idx to stand before the sample that was at new_idx (the end when new_idx
    /// equals the size).
    ErrorType changeDataIndex(const std::size_t old_idx, const std::size_t new_idx);

    /// Removes constraint idx.
    ErrorType removeConstraint(const std::size_t idx);

    /// Removes the constraint joining samples origin_idx and terminal_idx (either direction).
    ErrorType removeConstraint(const std::size_t origin_idx, const std::size_t terminal_idx);

    /// Replaces constraint idx by the one between origin_idx and terminal_idx, keeping its
    /// position; the old constraint stays when the new one is refused.
    ErrorType replaceConstraint(const std::size_t idx, const std::size_t origin_idx,
                                const std::size_t terminal_idx);

    /// Mirrors a player vector across the x axis in place; mirrored role pairs swap.
    void reverseY(const Formation& formation, std::vector<Vector2D>& positions) const;

    /// True when some sample's ball lies closer than NEAR_DIST_THR to data's ball.
    bool existTooNearData(const SampleData& data) const;

    /// The first sample in list order whose ball lies within thr of pos, with its position;
    /// (-1, null) when there is none.
    std::pair<int, const SampleData*> nearestData(const Vector2D& pos, const double& thr) const;

private:
    bool readV2(std::istream& is, const int data_size);
    bool readSample(std::istream& is, const int index);
    bool readConstraints(std::istream& is);
    bool readOld(std::istream& is);
    /// Writes one line per sample: ball x y, then x y of each player, each value rounded and
    /// followed by a blank; flushes at the end.
    std::ostream& printOld(std::ostream& os) const;

    std::ostream& printV2(std::ostream& os) const;
    std::ostream& printConstraints(std::ostream& os) const;

    DataCont::iterator at(const std::size_t idx);
    SampleData mirrored(const Formation& formation, const SampleData& data) const;

    friend class SampleDataSetTestPeer;
};

}  // namespace formation
}  // namespace vorn

#endif
