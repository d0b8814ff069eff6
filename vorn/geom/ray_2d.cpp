#include <vorn/geom/ray_2d.h>

namespace vorn {

namespace {

// Crossings of the carrying line lie either ahead of the origin or behind it; a wide
// threshold separates the two and absorbs rounding.
constexpr double CROSSING_DIR_THR = 10.0;

// A crossing on the ray: ahead of the origin, or the origin itself (whose direction
// from the origin is undefined).
bool lies_on(const Ray2D& ray, const Vector2D& p)
{
    return p.equalsWeakly(ray.origin()) || ray.inRightDir(p, CROSSING_DIR_THR);
}

}  // namespace

Vector2D Ray2D::intersection(const Line2D& line) const
{
    const Vector2D p = Line2D::intersection(this->line(), line);
    if (!p.isValid() || !lies_on(*this, p)) {
        return Vector2D::INVALIDATED;
    }
    return p;
}

Vector2D Ray2D::intersection(const Ray2D& other) const
{
    const Vector2D p = Line2D::intersection(this->line(), other.line());
    if (!p.isValid() || !lies_on(*this, p) || !lies_on(other, p)) {
        return Vector2D::INVALIDATED;
    }
    return p;
}

}  // namespace vorn
