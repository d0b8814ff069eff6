#ifndef VORN_GEOM_LINE_2D_H
#define VORN_GEOM_LINE_2D_H

// The infinite line a*x + b*y + c = 0. The coefficients are kept as built, never normalised.

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>

#include <cmath>
#include <limits>

namespace vorn {

class Line2D {
public:
    static constexpr double EPSILON = 1.0e-10;
    static constexpr double ERROR_VALUE = std::numeric_limits<double>::max();

private:
    double M_a;
    double M_b;
    double M_c;

public:
    /// Returns the line a*x + b*y + c = 0 with the given coefficients.
    constexpr Line2D(const double& a, const double& b, const double& c)
        : M_a(a),
          M_b(b),
          M_c(c)
    {
    }

    /// Returns the line through p1 and p2; equal points give a = b = c = 0, a line that meets
    /// nothing.
    Line2D(const Vector2D& p1, const Vector2D& p2)
        : M_a(0.0),
          M_b(0.0),
          M_c(0.0)
    {
        assign(p1, p2);
    }

    /// Returns the line through origin in direction dir.
    Line2D(const Vector2D& origin, const AngleDeg& dir)
        : M_a(0.0),
          M_b(0.0),
          M_c(0.0)
    {
        assign(origin, dir);
    }

    /// Makes this the line through p1 and p2 (all coefficients 0 for equal points); returns it.
    const Line2D& assign(const Vector2D& p1, const Vector2D& p2)
    {
        M_a = -(p2.y - p1.y);
        M_b = p2.x - p1.x;
        M_c = -M_a * p1.x - M_b * p1.y;
        return *this;
    }

    /// Makes this the line through origin in direction dir; returns it.
    const Line2D& assign(const Vector2D& origin, const AngleDeg& dir)
    {
        M_a = -dir.sin();
        M_b = dir.cos();
        M_c = -M_a * origin.x - M_b * origin.y;
        return *this;
    }

    /// Returns the coefficient a.
    const double& a() const { return M_a; }
    /// Returns the coefficient b.
    const double& b() const { return M_b; }
    /// Returns the coefficient c.
    const double& c() const { return M_c; }
    /// Returns the coefficient a.
    const double& getA() const { return M_a; }
    /// Returns the coefficient b.
    const double& getB() const { return M_b; }
    /// Returns the coefficient c.
    const double& getC() const { return M_c; }

    /// Returns the x of the line at y; ERROR_VALUE when |a| < EPSILON (no single answer).
    double getX(const double& y) const
    {
        if (std::fabs(M_a) < EPSILON) {
            return ERROR_VALUE;
        }
        return -(M_b * y + M_c) / M_a;
    }

    /// Returns the y of the line at x; ERROR_VALUE when |b| < EPSILON (no single answer).
    double getY(const double& x) const
    {
        if (std::fabs(M_b) < EPSILON) {
            return ERROR_VALUE;
        }
        return -(M_a * x + M_c) / M_b;
    }

    /// Returns the distance from p to the line; ERROR_VALUE when a = b = 0 (no line at all).
    double dist(const Vector2D& p) const
    {
        const double norm = std::sqrt(M_a * M_a + M_b * M_b);
        if (norm == 0.0) {
            return ERROR_VALUE;
        }
        return std::fabs(M_a * p.x + M_b * p.y + M_c) / norm;
    }

    /// Returns the crossing with other; Vector2D::INVALIDATED for parallel or equal lines.
    Vector2D intersection(const Line2D& other) const { return intersection(*this, other); }

    /// Returns the line through p at right angles to this one.
    Line2D perpendicular(const Vector2D& p) const
    {
        return Line2D(M_b, -M_a, M_a * p.y - M_b * p.x);
    }

    /// Returns the foot of the perpendicular from p; Vector2D::INVALIDATED when a = b = 0.
    Vector2D projection(const Vector2D& p) const { return intersection(*this, perpendicular(p)); }

    /// Returns the crossing of two lines; Vector2D::INVALIDATED when |a1*b2 - b1*a2| < EPSILON
    /// (parallel or equal lines) or the determinant is NaN.
    static Vector2D intersection(const Line2D& line1, const Line2D& line2)
    {
        const double det = line1.M_a * line2.M_b - line1.M_b * line2.M_a;
        if (!(std::fabs(det) >= EPSILON)) {
            return Vector2D::INVALIDATED;
        }
        return Vector2D((line1.M_b * line2.M_c - line2.M_b * line1.M_c) / det,
                        (line2.M_a * line1.M_c - line1.M_a * line2.M_c) / det);
    }

    /// Returns the line of points equidistant from p1 and p2. Equal points (within EPSILON)
    /// write an error line and give the horizontal line through p1.
    static Line2D perpendicular_bisector(const Vector2D& p1, const Vector2D& p2);
};

}  // namespace vorn

#endif
