#ifndef VORN_GEOM_TRIANGULATION_H
#define VORN_GEOM_TRIANGULATION_H

// Constrained Delaunay triangulation of a point set: points, constraint segments given as
// pairs of point indices, and the result as index triples (triangles) and pairs (edges).
// The work is done by CGAL inside triangulation.cpp; nothing of CGAL shows here.

#include <vorn/geom/vector_2d.h>

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace vorn {

class Triangulation {
public:
    /// One result triangle as three point indices.
    struct Triangle {
        std::size_t v0_;
        std::size_t v1_;
        std::size_t v2_;

        /// The triangle of the point indices v0, v1, v2.
        Triangle(const std::size_t v0, const std::size_t v1, const std::size_t v2)
            : v0_(v0), v1_(v1), v2_(v2)
        {
        }
    };

    using PointCont = std::vector<Vector2D>;
    using IndexPair = std::pair<std::size_t, std::size_t>;
    using SegmentSet = std::set<IndexPair>;
    using TriangleCont = std::vector<Triangle>;
    using EdgeCont = std::vector<IndexPair>;

private:
    bool M_use_triangles;
    bool M_use_edges;

    PointCont M_points;
    SegmentSet M_constraints;

    TriangleCont M_triangles;
    EdgeCont M_edges;

public:
    /// An empty triangulation that reads back triangles and edges.
    Triangulation();

    /// Frees the points, constraints and results.
    ~Triangulation();

    /// Empties the points, the constraints and the results.
    void clear();

    /// Empties the triangles and edges; points and constraints stay.
    void clearResults();

    /// The input points, refused ones included; a point's index is its position here.
    const PointCont& points() const { return M_points; }

    /// The constraint segments as (smaller index, larger index).
    const SegmentSet& constraints() const { return M_constraints; }

    /// The result triangles; their order carries no meaning.
    const TriangleCont& triangles() const { return M_triangles; }

    /// The result edges as (smaller index, larger index); their order carries no meaning.
    const EdgeCont& edges() const { return M_edges; }

    /// Sets whether compute() reads the triangles back.
    void setUseTriangles(const bool on) { M_use_triangles = on; }

    /// Sets whether compute() reads the edges back.
    void setUseEdges(const bool on) { M_use_edges = on; }

    /// Appends p; true, or false with one error line when a coordinate is not finite. A
    /// refused point keeps its index, so later points keep the indices the caller counts,
    /// but it takes no part in the triangulation and in the searches.
    bool addPoint(const Vector2D& p);

    /// Adds every point of v in order as addPoint does; returns the number of points in v.
    std::size_t addPoints(const std::vector<Vector2D>& v);

    /// Enters the segment between two points as (smaller, larger); false for equal indices,
    /// an index out of range or of a refused point, a repeat, or a segment that crosses an
    /// earlier constraint (reported on standard error).
    bool addConstraint(const std::size_t& origin_index, const std::size_t& terminal_index);

    /// Triangulates the points honouring the constraints; fewer than 3 usable points leave no
    /// results.
    void compute();

    /// The first result triangle that holds point (edges within 1e-9 count), or null.
    const Triangle* findTriangleContains(const Vector2D& point) const;

    /// The index of the usable point nearest to point, the lowest on ties; -1 when there is
    /// none.
    int findNearestPoint(const Vector2D& point) const;
};

}  // namespace vorn

#endif
