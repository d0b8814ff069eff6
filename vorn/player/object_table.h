#ifndef VORN_PLAYER_OBJECT_TABLE_H
#define VORN_PLAYER_OBJECT_TABLE_H

#include <vorn/geom/vector_2d.h>
#include <vorn/common/marker_id.h>

#include <map>
#include <vector>

namespace vorn {

class ServerParam;

/// Landmark positions and see-distance tables in the server's pitch frame.
///
/// The landmark map holds the 55 flags and goals keyed by MarkerID; the two distance tables
/// turn a distance as the server prints it back into the interval of true distances behind
/// it: the static table for flags and goals, the movable table for the ball and players.
/// Only the goal-post flags depend on a server parameter (goal_width); rebuild() puts them
/// where the current parameters say. LocalizationDefault calls it itself whenever the goal
/// width of ServerParam::i() differs from the one the table was built with.
class ObjectTable {
public:
    /// Added to a distance before its logarithm is taken.
    static constexpr double SERVER_EPS = 1.0e-10;

    /// One row of a distance table.
    struct DataEntry {
        double M_seen_dist;  //!< the distance as printed in a see message
        double M_average;    //!< midpoint of the true distances printed as M_seen_dist
        double M_error;      //!< half-width of that interval

        /// Builds the row (0, 0, 0).
        DataEntry()
            : M_seen_dist(0.0),
              M_average(0.0),
              M_error(0.0)
        {}

        /// Builds a row that holds only the printed distance.
        explicit DataEntry(const double& seen_dist)
            : M_seen_dist(seen_dist),
              M_average(0.0),
              M_error(0.0)
        {}

        /// Builds the row from all three values.
        DataEntry(const double& seen_dist, const double& average, const double& error)
            : M_seen_dist(seen_dist),
              M_average(average),
              M_error(error)
        {}
    };

    using LandmarkMap = std::map<MarkerID, Vector2D>;

private:
    LandmarkMap M_landmark_map;
    std::vector<DataEntry> M_static_table;
    std::vector<DataEntry> M_movable_table;

    //! the goal half width the goal-post flags were placed with
    double M_goal_half_width;

public:
    /// Builds the landmark map from ServerParam::i() and fills both distance tables.
    ObjectTable();

    /// Builds the landmark map from param and fills both distance tables.
    explicit ObjectTable(const ServerParam& param);

    /// Rebuilds the landmark map from param (the distance tables do not depend on it).
    void rebuild(const ServerParam& param);

    /// Returns the goal half width the goal-post flags were placed with.
    double goalHalfWidth() const { return M_goal_half_width; }

    /// Returns the 55 landmark positions keyed by marker id (no entry for Marker_Unknown).
    const LandmarkMap& landmarkMap() const { return M_landmark_map; }

    /// Returns true and writes the midpoint and half-width of the true distances behind a
    /// printed landmark distance (the next larger key when seen_dist is not a key); a value
    /// above the last key by more than 0.001 writes an error line, returns false and leaves
    /// both outputs unchanged.
    bool getStaticObjInfo(const double& seen_dist, double* average, double* error) const;

    /// The same as getStaticObjInfo() for a printed ball or player distance.
    bool getMovableObjInfo(const double& seen_dist, double* average, double* error) const;

    /// Returns rint(value / step) * step (half to even).
    static double quantize(const double& value, const double& step);

    /// Returns the distance the server prints for a true distance with the logarithmic
    /// quantisation step qstep (0.01 for landmarks, 0.1 for the ball and players).
    static double quantize_dist(const double& dist, const double& qstep);

private:
    /// Recomputes both tables by stepping the true distance through [0, 180) by 0.01,
    /// assuming the 0.1 rounding widens every interval by 0.05 on each side.
    void create(const double& static_qstep, const double& movable_qstep);

    friend class ObjectTableTestPeer;
};

}  // namespace vorn

#endif
