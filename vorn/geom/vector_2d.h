#ifndef VORN_GEOM_VECTOR_2D_H
#define VORN_GEOM_VECTOR_2D_H

// A point or vector on the pitch, in metres (x right, y down). Failed geometric queries
// return Vector2D::INVALIDATED, tested with isValid().

#include <vorn/geom/angle_deg.h>

#include <cmath>
#include <iosfwd>
#include <limits>

namespace vorn {

class Vector2D {
public:
    static constexpr double EPSILON = 1.0e-6;
    static constexpr double ERROR_VALUE = std::numeric_limits<double>::max();
    // Defined constexpr below the class, so it is constant-initialised.
    static const Vector2D INVALIDATED;

    double x;
    double y;

    /// Returns the zero vector (0, 0).
    constexpr Vector2D()
        : x(0.0),
          y(0.0)
    {
    }

    /// Returns the vector (xx, yy).
    constexpr Vector2D(const double& xx, const double& yy)
        : x(xx),
          y(yy)
    {
    }

    /// Sets both coordinates; returns this vector.
    Vector2D& assign(const double& xx, const double& yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    /// Sets the vector from length r and direction dir; returns this vector.
    Vector2D& setPolar(const double& r, const AngleDeg& dir)
    {
        x = r * dir.cos();
        y = r * dir.sin();
        return *this;
    }

    /// Sets both coordinates to ERROR_VALUE; returns this vector.
    const Vector2D& invalidate()
    {
        x = ERROR_VALUE;
        y = ERROR_VALUE;
        return *this;
    }

    /// Returns false when x or y equals ERROR_VALUE exactly; a NaN coordinate counts as valid.
    bool isValid() const { return x != ERROR_VALUE && y != ERROR_VALUE; }

    /// Returns the squared length x*x + y*y.
    double r2() const { return x * x + y * y; }

    /// Returns the length.
    double r() const { return std::sqrt(r2()); }

    /// Returns the direction atan2(y, x) as an angle; the zero vector gives 0.
    AngleDeg th() const { return AngleDeg(AngleDeg::atan2_deg(y, x)); }

    /// Returns |x|.
    double absX() const { return std::fabs(x); }

    /// Returns |y|.
    double absY() const { return std::fabs(y); }

    /// Adds (dx, dy); returns this vector.
    Vector2D& add(const double& dx, const double& dy)
    {
        x += dx;
        y += dy;
        return *this;
    }

    /// Multiplies both coordinates by f; returns this vector.
    Vector2D& scale(const double& f)
    {
        x *= f;
        y *= f;
        return *this;
    }

    /// Returns (-x, -y).
    Vector2D operator-() const { return Vector2D(-x, -y); }

    /// Adds v component-wise; returns this vector.
    const Vector2D& operator+=(const Vector2D& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }

    /// Subtracts v component-wise; returns this vector.
    const Vector2D& operator-=(const Vector2D& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    /// Multiplies both coordinates by f; returns this vector.
    const Vector2D& operator*=(const double& f) { return scale(f); }

    /// Divides both coordinates by d when |d| > EPSILON; otherwise leaves the vector unchanged.
    const Vector2D& operator/=(const double& d)
    {
        if (std::fabs(d) > EPSILON) {
            x /= d;
            y /= d;
        }
        return *this;
    }

    /// Returns the squared distance to p.
    double dist2(const Vector2D& p) const
    {
        const double dx = x - p.x;
        const double dy = y - p.y;
        return dx * dx + dy * dy;
    }

    /// Returns the distance to p.
    double dist(const Vector2D& p) const { return std::sqrt(dist2(p)); }

    /// Scales the vector to length len; a vector shorter than EPSILON is left unchanged.
    Vector2D& setLength(const double& len)
    {
        const double mag = r();
        if (mag >= EPSILON) {
            scale(len / mag);
        }
        return *this;
    }

    /// Returns a copy scaled to length len; a vector shorter than EPSILON is copied unchanged.
    Vector2D setLengthVector(const double& len) const { return Vector2D(*this).setLength(len); }

    /// Rotates by deg degrees about the origin; returns this vector.
    Vector2D& rotate(const double& deg)
    {
        const double c = std::cos(deg * AngleDeg::DEG2RAD);
        const double s = std::sin(deg * AngleDeg::DEG2RAD);
        return assign(c * x - s * y, s * x + c * y);
    }

    /// Rotates by angle about the origin; returns this vector.
    Vector2D& rotate(const AngleDeg& angle) { return rotate(angle.degree()); }

    /// Returns a copy rotated by deg degrees.
    Vector2D rotatedVector(const double& deg) const { return Vector2D(*this).rotate(deg); }

    /// Returns a copy rotated by angle.
    Vector2D rotatedVector(const AngleDeg& angle) const
    {
        return Vector2D(*this).rotate(angle.degree());
    }

    /// Returns the inner product x*v.x + y*v.y.
    double innerProduct(const Vector2D& v) const { return x * v.x + y * v.y; }

    /// Returns x*v.y - y*v.x: positive when v lies less than a half turn in the positive
    /// direction from this vector.
    double outerProduct(const Vector2D& v) const { return x * v.y - y * v.x; }

    /// Returns true when both coordinates are exactly equal.
    bool equals(const Vector2D& v) const { return x == v.x && y == v.y; }

    /// Returns true when both coordinates differ by less than EPSILON.
    bool equalsWeakly(const Vector2D& v) const
    {
        return std::fabs(x - v.x) < EPSILON && std::fabs(y - v.y) < EPSILON;
    }

    /// Writes "(x, y)" in the stream's current number format; returns the stream.
    std::ostream& print(std::ostream& os) const;

    /// Returns the vector of length r in direction dir.
    static Vector2D polar2vector(const double& r, const AngleDeg& dir)
    {
        return Vector2D(r * dir.cos(), r * dir.sin());
    }

    /// Returns the vector of length r in direction dir (same as polar2vector).
    static Vector2D from_polar(const double& r, const AngleDeg& dir)
    {
        return polar2vector(r, dir);
    }

    /// Strict weak ordering by x, then by y, with exact comparisons.
    struct XYCmp {
        /// Returns true when a comes before b: a.x < b.x, or equal x and a.y < b.y.
        bool operator()(const Vector2D& a, const Vector2D& b) const
        {
            return a.x < b.x || (!(b.x < a.x) && a.y < b.y);
        }
    };

    /// Predicate that holds its own copy of a region and accepts the vectors it contains.
    template <typename REGION>
    class IsWithin {
    private:
        REGION M_region;

    public:
        /// Returns a predicate over a copy of region.
        explicit IsWithin(const REGION& region)
            : M_region(region)
        {
        }

        /// Returns the region's contains(p).
        bool operator()(const Vector2D& p) const { return M_region.contains(p); }
    };
};

inline constexpr Vector2D Vector2D::INVALIDATED(Vector2D::ERROR_VALUE, Vector2D::ERROR_VALUE);

/// Returns a + b.
inline Vector2D operator+(const Vector2D& a, const Vector2D& b)
{
    return Vector2D(a.x + b.x, a.y + b.y);
}

/// Returns a - b.
inline Vector2D operator-(const Vector2D& a, const Vector2D& b)
{
    return Vector2D(a.x - b.x, a.y - b.y);
}

/// Returns v scaled by f.
inline Vector2D operator*(const Vector2D& v, const double& f)
{
    return Vector2D(v.x * f, v.y * f);
}

/// Returns v divided by d; |d| <= Vector2D::EPSILON returns v unchanged.
inline Vector2D operator/(const Vector2D& v, const double& d)
{
    Vector2D result(v);
    result /= d;
    return result;
}

/// Returns true when both coordinates are exactly equal.
inline bool operator==(const Vector2D& a, const Vector2D& b)
{
    return a.equals(b);
}

/// Returns true when a coordinate differs.
inline bool operator!=(const Vector2D& a, const Vector2D& b)
{
    return !a.equals(b);
}

/// Writes v as "(x, y)"; returns the stream.
std::ostream& operator<<(std::ostream& os, const Vector2D& v);

}  // namespace vorn

#endif
