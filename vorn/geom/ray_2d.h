#ifndef VORN_GEOM_RAY_2D_H
#define VORN_GEOM_RAY_2D_H

// The half-line from an origin in a direction.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {

class Ray2D {
private:
    Vector2D M_origin;
    AngleDeg M_direction;

public:
    /// Returns the ray from origin in direction dir.
    Ray2D(const Vector2D& origin, const AngleDeg& dir)
        : M_origin(origin),
          M_direction(dir)
    {
    }

    /// Returns the starting point.
    const Vector2D& origin() const { return M_origin; }

    /// Returns the direction.
    const AngleDeg& dir() const { return M_direction; }

    /// Returns the line that carries the ray.
    Line2D line() const { return Line2D(M_origin, M_direction); }

    /// Returns true when the direction from the origin to point differs from the ray's by less
    /// than thr degrees; the origin itself has direction 0.
    bool inRightDir(const Vector2D& point, const double& thr) const
    {
        return ((point - M_origin).th() - M_direction).abs() < thr;
    }

    /// Returns the crossing with line when it lies on the ray (within 10 degrees of its
    /// direction, or at its origin); otherwise Vector2D::INVALIDATED, also for a parallel line.
    Vector2D intersection(const Line2D& line) const;

    /// Returns the crossing with another ray when it lies on both (as for a line);
    /// otherwise Vector2D::INVALIDATED, also for parallel rays.
    Vector2D intersection(const Ray2D& other) const;
};

}  // namespace vorn

#endif
