#ifndef VORN_GEOM_VORONOI_DIAGRAM_H
#define VORN_GEOM_VORONOI_DIAGRAM_H

// Voronoi diagram of generator points as line pieces, taken from the dual of their Delaunay
// triangulation: a segment between the Voronoi vertices of two neighbouring triangles, a ray
// from the Voronoi vertex of a hull triangle. With a bounding rectangle every piece is clipped
// to it and rays become segments.

#include <vorn/geom/delaunay_triangulation.h>
#include <vorn/geom/ray_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/geom/vector_2d.h>

#include <memory>
#include <set>
#include <vector>

namespace vorn {

class Rect2D;

class VoronoiDiagramOriginal {
public:
    using Vector2DCont = std::set<Vector2D, Vector2D::XYCmp>;
    using Segment2DCont = std::vector<Segment2D>;
    using Ray2DCont = std::vector<Ray2D>;

private:
    std::unique_ptr<Rect2D> M_bounding_rect;
    DelaunayTriangulation M_triangulation;

    Vector2DCont M_vertices;
    Segment2DCont M_segments;
    Ray2DCont M_rays;

public:
    /// No rectangle, no points, no results.
    VoronoiDiagramOriginal();

    /// Takes all points as generators, without the duplicate test.
    explicit VoronoiDiagramOriginal(const std::vector<Vector2D>& points);

    /// Drops the rectangle, the points and the results.
    ~VoronoiDiagramOriginal();

    VoronoiDiagramOriginal(const VoronoiDiagramOriginal&) = delete;
    VoronoiDiagramOriginal& operator=(const VoronoiDiagramOriginal&) = delete;

    /// Clips the results of later compute() calls to a copy of rect.
    void setBoundingRect(const Rect2D& rect);

    /// Removes the clipping rectangle.
    void clearBoundingRect();

    /// Adds a generator; dropped silently within squared distance 1e-6 of an earlier one.
    void addPoint(const Vector2D& p);

    /// Empties the end points, segments and rays; the generators stay.
    void clearResults();

    /// Drops the rectangle, the results and the generators.
    void clear();

    /// Appends the diagram's pieces to the results; fewer than 3 generators leave them empty.
    void compute();

    /// The distinct end points of all pieces, ordered by x, then y.
    const Vector2DCont& vertices() const { return M_vertices; }

    /// Same as vertices().
    const Vector2DCont& resultPoints() const { return M_vertices; }

    /// The pieces between two Voronoi vertices (and clipped rays), in the order made.
    const Segment2DCont& segments() const { return M_segments; }

    /// Same as segments().
    const Segment2DCont& resultSegments() const { return M_segments; }

    /// The unbounded pieces, in the order made; none with a bounding rectangle.
    const Ray2DCont& rays() const { return M_rays; }

    /// Same as rays().
    const Ray2DCont& resultRays() const { return M_rays; }

    /// Appends to *result the end points, then points dividing each segment of at least
    /// min_length into at most max_division parts; nothing for a null result.
    void getPointsOnSegments(double min_length,
                             unsigned int max_division,
                             std::vector<Vector2D>* result) const;

private:
    void addSegment(const Segment2D& segment);
    void addRay(const Vector2D& origin, const AngleDeg& dir);
};

}  // namespace vorn

#endif
