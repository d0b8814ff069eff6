#ifndef VORN_GEOM_SECTOR_2D_H
#define VORN_GEOM_SECTOR_2D_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/region_2d.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {

/// Ring sector: the part of the ring between two radii on the arc of directions that turns
/// in the positive direction from a left start to a right end.
class Sector2D : public Region2D {
private:
    Vector2D M_center;
    double M_min_radius;
    double M_max_radius;
    AngleDeg M_angle_left_start;
    AngleDeg M_angle_right_end;

public:
    /// A negative inner radius becomes 0 and an outer radius below the inner one is raised to
    /// it, each reported on standard error.
    Sector2D(const Vector2D& center, double min_radius, double max_radius,
             const AngleDeg& start, const AngleDeg& end);

    /// Sets all five values with the constructor's corrections (and messages naming
    /// assign); returns this sector.
    const Sector2D& assign(const Vector2D& center, double min_radius, double max_radius,
                           const AngleDeg& start, const AngleDeg& end);

    /// Returns the centre.
    const Vector2D& center() const { return M_center; }

    /// Returns the inner radius (>= 0).
    const double& radiusMin() const { return M_min_radius; }

    /// Returns the outer radius (>= the inner one).
    const double& radiusMax() const { return M_max_radius; }

    /// Returns the direction where the arc starts.
    const AngleDeg& angleLeftStart() const { return M_angle_left_start; }

    /// Returns the direction where the arc ends.
    const AngleDeg& angleRightEnd() const { return M_angle_right_end; }

    /// Returns the ring area times span/360, span in [0, 360); 0 when start equals end.
    double area() const override;

    /// Returns whether the point lies between the two circles (both included) on the arc
    /// (ends included); the centre itself has direction 0.
    bool contains(const Vector2D& point) const override;
};

}  // namespace vorn

#endif
