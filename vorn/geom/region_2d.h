#ifndef VORN_GEOM_REGION_2D_H
#define VORN_GEOM_REGION_2D_H

namespace vorn {

class Vector2D;

/// Abstract base of the closed areas (rectangle, circle, sector, triangle).
class Region2D {
public:
    /// An area with no data of its own.
    Region2D() = default;
    Region2D(const Region2D&) = default;
    Region2D& operator=(const Region2D&) = default;

    virtual ~Region2D() = default;

    /// Returns the area in square metres; 0 for a degenerate figure.
    virtual double area() const = 0;

    /// Returns whether the point lies in the area; each kind says whether its border counts.
    virtual bool contains(const Vector2D& point) const = 0;
};

}  // namespace vorn

#endif
