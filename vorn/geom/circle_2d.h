#ifndef VORN_GEOM_CIRCLE_2D_H
#define VORN_GEOM_CIRCLE_2D_H

#include <vorn/geom/region_2d.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {

class Line2D;
class Ray2D;
class Segment2D;

/// Circle given by its centre and a radius that is never negative.
class Circle2D : public Region2D {
public:
    /// Axis tolerance of the line crossing: |a| or |b| below it counts as 0.
    static constexpr double EPSILON = 1.0e-6;

private:
    Vector2D M_center;
    double M_radius;

public:
    /// Centre (0, 0), radius 0.
    Circle2D()
        : M_center(0.0, 0.0),
          M_radius(0.0)
    {
    }

    /// A negative radius is reported on standard error and replaced by 0.
    Circle2D(const Vector2D& center, double radius);

    /// Returns the centre.
    const Vector2D& center() const { return M_center; }

    /// Returns the radius (>= 0).
    const double& radius() const { return M_radius; }

    /// Returns PI * radius^2; 0 for the zero radius.
    double area() const override;

    /// Returns whether the point lies strictly inside; the circle line itself is outside, so a
    /// zero radius contains nothing.
    bool contains(const Vector2D& point) const override
    {
        return M_center.dist2(point) < M_radius * M_radius;
    }

    /// Returns the number (0..2) of crossings with the line (the "+" root first); a tangent
    /// gives 1; a line with a = b = 0 is reported on standard error and gives 0.
    int intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the number (0..2) of crossings with another circle; nested, separate and
    /// concentric circles give 0 (equal concentric ones also report the illegal line).
    int intersection(const Circle2D& circle, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the number (0..2) of line crossings that lie in the segment's bounding box
    /// (tolerance 1e-9); null outputs are skipped.
    int intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the number (0..2) of line crossings that lie within 1 degree of the ray's
    /// direction; null outputs are skipped.
    int intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the circle through the three points; collinear or equal points are reported on
    /// standard error and give centre (0, 0), radius 0.
    static Circle2D circumcircle(const Vector2D& p0, const Vector2D& p1, const Vector2D& p2);

    /// Returns whether the point lies strictly inside (by 1e-12 in squared distance) the circle
    /// through p0, p1, p2; false for every point when they are collinear.
    static bool contains(const Vector2D& point, const Vector2D& p0, const Vector2D& p1,
                         const Vector2D& p2);
};

}  // namespace vorn

#endif
