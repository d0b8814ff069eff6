/*
 * Builds ring sectors, correcting bad radii on construction and assignment, and answers their area
 * and point membership.
 */
#include <vorn/geom/sector_2d.h>

#include <iostream>

namespace vorn {

Sector2D::Sector2D(const Vector2D& center, const double min_radius, const double max_radius,
                   const AngleDeg& start, const AngleDeg& end)
    : M_center(center),
      M_min_radius(min_radius),
      M_max_radius(max_radius),
      M_angle_left_start(start),
      M_angle_right_end(end)
{
    // The inner radius is clamped first, so the outer check compares against the corrected value:
    // min -1 and max -2 give min 0, then max 0.
    if (M_min_radius < 0.0) {
        std::cerr << "Sector2D::Sector2D() radius must be positive value." << std::endl;
        M_min_radius = 0.0;
    }
    if (M_min_radius > M_max_radius) {
        std::cerr << "Sector2D::Sector2D(): max radius must be bigger than min radius."
                  << std::endl;
        M_max_radius = M_min_radius;
    }
}

const Sector2D& Sector2D::assign(const Vector2D& center, const double min_radius,
                                 const double max_radius, const AngleDeg& start,
                                 const AngleDeg& end)
{
    M_center = center;
    M_min_radius = min_radius;
    M_max_radius = max_radius;
    M_angle_left_start = start;
    M_angle_right_end = end;

    if (M_min_radius < 0.0) {
        std::cerr << "Sector2D::assign() radius must be positive value." << std::endl;
        M_min_radius = 0.0;
    }
    if (M_min_radius > M_max_radius) {
        std::cerr << "Sector2D::assign() max radius must be bigger than min radius."
                  << std::endl;
        M_max_radius = M_min_radius;
    }
    return *this;
}

double Sector2D::area() const
{
    double span = AngleDeg::normalize_angle(M_angle_right_end.degree()
                                            - M_angle_left_start.degree());
    // A negative normalized difference is shifted by a full turn so the span is measured from
    // start to end in the positive direction; -90 becomes 270.
    if (span < 0.0) {
        span += 360.0;
    }
    // The ring area is scaled by the span's share of a full turn: radii 1 and 2 over 90 degrees
    // give 3*PI/4.
    return (AngleDeg::PI * M_max_radius * M_max_radius
            - AngleDeg::PI * M_min_radius * M_min_radius)
           * span / 360.0;
}

bool Sector2D::contains(const Vector2D& point) const
{
    const Vector2D d = point - M_center;
    const double r2 = d.x * d.x + d.y * d.y;
    // Squared distances avoid a square root, and the direction is checked only for points inside
    // the ring.
    if (r2 < M_min_radius * M_min_radius || r2 > M_max_radius * M_max_radius) {
        return false;
    }
    return d.th().isWithin(M_angle_left_start, M_angle_right_end);
}

}  // namespace vorn
