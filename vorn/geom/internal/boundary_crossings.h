#ifndef VORN_GEOM_INTERNAL_BOUNDARY_CROSSINGS_H
#define VORN_GEOM_INTERNAL_BOUNDARY_CROSSINGS_H

// Helpers shared by the areas' boundary-crossing queries. Not part of the public interface.

#include <vorn/geom/ray_2d.h>
#include <vorn/geom/segment_2d.h>
#include <vorn/geom/vector_2d.h>

#include <cmath>

namespace vorn {
namespace geom_internal {

/// Collects the crossings of a line with the edges of a polygon, scanned in edge order.
/// A corner is met once per adjacent edge, so a candidate within CORNER_TOLERANCE (both
/// coordinates) of an accepted point is dropped; at most two distinct points are kept.
class EdgeCrossings {
public:
    static constexpr double CORNER_TOLERANCE = 1.0e-5;

private:
    Vector2D M_points[2];
    int M_count = 0;

public:
    /// Returns true once two distinct points are held; an invalid candidate is ignored.
    bool add(const Vector2D& p)
    {
        if (M_count >= 2 || !p.isValid()) {
            return M_count >= 2;
        }
        for (int i = 0; i < M_count; ++i) {
            if (std::fabs(p.x - M_points[i].x) < CORNER_TOLERANCE
                && std::fabs(p.y - M_points[i].y) < CORNER_TOLERANCE) {
                return false;
            }
        }
        M_points[M_count++] = p;
        return M_count >= 2;
    }

    /// Writes the held points (first to sol1, second to sol2; null outputs are skipped) and
    /// returns how many there are.
    int write(Vector2D* sol1, Vector2D* sol2) const
    {
        if (M_count >= 1 && sol1) {
            *sol1 = M_points[0];
        }
        if (M_count >= 2 && sol2) {
            *sol2 = M_points[1];
        }
        return M_count;
    }
};

/// Keeps those of the n (0..2) line crossings t1, t2 that pass keep(point), writes them in
/// order to sol1 and sol2 (null outputs are skipped) and returns how many were kept.
template <typename Keep>
int filter_crossings(int n, Vector2D t1, Vector2D t2, Keep keep, Vector2D* sol1, Vector2D* sol2)
{
    if (n < 1) {
        return 0;
    }
    if (n == 2 && !keep(t2)) {
        n = 1;
    }
    if (!keep(t1)) {
        t1 = t2;
        --n;
    }
    if (n >= 1 && sol1) {
        *sol1 = t1;
    }
    if (n == 2 && sol2) {
        *sol2 = t2;
    }
    return n;
}

/// Returns the number (0..2) of the area's crossings with the segment's line that lie in the
/// segment's bounding box (Segment2D::contains); null outputs are skipped.
template <typename Area>
int segment_crossings(const Area& area, const Segment2D& segment, Vector2D* sol1,
                      Vector2D* sol2)
{
    Vector2D t1, t2;
    const int n = area.intersection(segment.line(), &t1, &t2);
    return filter_crossings(
        n, t1, t2, [&segment](const Vector2D& p) { return segment.contains(p); }, sol1, sol2);
}

/// Returns the number (0..2) of the area's crossings with the ray's line that lie within
/// 1 degree of the ray's direction; null outputs are skipped.
template <typename Area>
int ray_crossings(const Area& area, const Ray2D& ray, Vector2D* sol1, Vector2D* sol2)
{
    Vector2D t1, t2;
    const int n = area.intersection(ray.line(), &t1, &t2);
    return filter_crossings(
        n, t1, t2, [&ray](const Vector2D& p) { return ray.inRightDir(p, 1.0); }, sol1, sol2);
}

}  // namespace geom_internal
}  // namespace vorn

#endif
