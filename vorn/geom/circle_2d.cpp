/*
 * Circle geometry: a circle whose radius is never negative, its area, its crossing points with a
 * line, another circle, a segment or a ray, and the circle through three points. Crossings with a
 * line solve the quadratic you get by putting the line into the circle equation. The circle case
 * reduces to the line case through the radical line of the two circles. The segment and ray cases
 * hand the work to shared boundary-crossing helpers. Each intersection writes up to two points to
 * the outputs that are not null and returns how many it found.
 */
#include <vorn/geom/circle_2d.h>

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/internal/boundary_crossings.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/triangle_2d.h>

#include <cmath>
#include <iostream>

namespace vorn {

namespace {

// |D| below this makes the line a tangent.
constexpr double TANGENT_EPSILON = 1.0e-5;

}  // namespace

Circle2D::Circle2D(const Vector2D& center, const double radius)
    : M_center(center),
      M_radius(radius)
{
    if (radius < 0.0) {
        std::cerr << "Circle2D::Circle2D(). radius must be positive value." << std::endl;
        M_radius = 0.0;
    }
}

double Circle2D::area() const
{
    return AngleDeg::PI * M_radius * M_radius;
}

int Circle2D::intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const
{
    // The line is a*x + b*y + c = 0, which is why y0 = -c/b below and getX solves for x.
    const double a = line.a();
    const double b = line.b();
    const double c = line.c();
    const double cx = M_center.x;
    const double cy = M_center.y;
    const double r = M_radius;

    int n = 0;
    Vector2D p1, p2;

    // An |a| near zero means a horizontal line; if b is also near zero, the coefficients describe
    // no line at all.
    if (std::fabs(a) < EPSILON) {
        if (std::fabs(b) < EPSILON) {
            std::cerr << "Circle2D::intersection() illegal line." << std::endl;
            return 0;
        }

        // Horizontal line y = y0: solve x^2 + q x + (cx^2 + m^2 - r^2) = 0.
        const double y0 = -c / b;
        // m = cy - y0, so m^2 is the squared vertical gap from the centre. Example: centre (0,0),
        // r = 1, line y = 0 (a = 0, b = 1, c = 0) gives m = 0, q = 0, d = 4, so p1 = (1, 0) and p2
        // = (-1, 0).
        const double m = cy + c / b;
        const double q = -2.0 * cx;
        const double d = q * q - 4.0 * (cx * cx + m * m - r * r);

        // The tangent test comes before d < 0, so a discriminant just below zero still gives one
        // point. The tolerance is absolute and does not scale with the radius.
        if (std::fabs(d) < TANGENT_EPSILON) {
            p1.assign(-q * 0.5, y0);
            n = 1;
        } else if (d < 0.0) {
            return 0;
        } else {
            const double sqrt_d = std::sqrt(d);
            p1.assign((-q + sqrt_d) * 0.5, y0);
            p2.assign((-q - sqrt_d) * 0.5, y0);
            n = 2;
        }
    } else {
        // x = -k y - c/a: solve s y^2 + q y + (u^2 + cy^2 - r^2) = 0.
        const double k = b / a;
        // Putting x = -k*y - c/a into the circle gives (k*y + u)^2 + (y - cy)^2 = r^2; s, q and
        // the constant term come from expanding that.
        const double s = k * k + 1.0;
        const double u = c / a + cx;
        const double q = 2.0 * (k * u - cy);
        const double d = q * q - 4.0 * s * (u * u + cy * cy - r * r);

        if (std::fabs(d) < TANGENT_EPSILON) {
            const double y1 = -q / (2.0 * s);
            p1.assign(line.getX(y1), y1);
            n = 1;
        } else if (d < 0.0) {
            return 0;
        } else {
            const double sqrt_d = std::sqrt(d);
            const double y1 = (-q + sqrt_d) / (2.0 * s);
            const double y2 = (-q - sqrt_d) / (2.0 * s);
            p1.assign(line.getX(y1), y1);
            p2.assign(line.getX(y2), y2);
            n = 2;
        }
    }

    // Only outputs that exist and have a point are written; the others keep their old values.
    if (n >= 1 && sol1) {
        *sol1 = p1;
    }
    if (n == 2 && sol2) {
        *sol2 = p2;
    }
    return n;
}

int Circle2D::intersection(const Circle2D& circle, Vector2D* sol1, Vector2D* sol2) const
{
    const double d = M_center.dist(circle.M_center);
    const double rt = M_radius;
    const double ro = circle.M_radius;

    // Rejects one circle lying inside the other and circles lying apart. Touching circles pass
    // here and reach the tangent case of the line crossing.
    if (std::fabs(rt - ro) > d || d > rt + ro) {
        return 0;
    }

    // The radical line: the difference of the two circle equations.
    const double cxt = M_center.x;
    const double cyt = M_center.y;
    const double cxo = circle.M_center.x;
    const double cyo = circle.M_center.y;
    // Points on both circles satisfy both circle equations, so they also satisfy their difference,
    // which is this line; crossing it with this circle gives the shared points. Example: centres
    // (0,0) and (1,0), both radius 1, give -2x + 1 = 0, so x = 0.5, and the crossings are (0.5,
    // +-0.866).
    const Line2D radical(-2.0 * (cxo - cxt),
                         -2.0 * (cyo - cyt),
                         cxo * cxo + cyo * cyo - ro * ro - (cxt * cxt + cyt * cyt) + rt * rt);
    return intersection(radical, sol1, sol2);
}

int Circle2D::intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const
{
    return geom_internal::segment_crossings(*this, segment, sol1, sol2);
}

int Circle2D::intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const
{
    return geom_internal::ray_crossings(*this, ray, sol1, sol2);
}

Circle2D Circle2D::circumcircle(const Vector2D& p0, const Vector2D& p1, const Vector2D& p2)
{
    const Vector2D center = Triangle2D::circumcenter(p0, p1, p2);
    if (!center.isValid()) {
        std::cerr << "Circle2D::circumcircle()"
                  << " ***ERROR*** failed to get circumcenter from "
                  << p0 << p1 << p2 << std::endl;
        return Circle2D(Vector2D(0.0, 0.0), 0.0);
    }
    // The radius is measured to p0 only; p1 and p2 match it up to rounding.
    return Circle2D(center, center.dist(p0));
}

bool Circle2D::contains(const Vector2D& point, const Vector2D& p0, const Vector2D& p1,
                        const Vector2D& p2)
{
    // m is twice the cross product of p1 - p0 and p2 - p0. When m is zero the points are collinear
    // and no circle passes through them.
    const double m = 2.0 * ((p2.y - p1.y) * (p1.x - p0.x) - (p2.x - p1.x) * (p1.y - p0.y));
    if (std::fabs(m) < 1.0e-10) {
        return false;
    }

    const double c1 = (p1.x + p0.x) * (p1.x - p0.x) + (p1.y + p0.y) * (p1.y - p0.y);
    const double c2 = (p2.x + p0.x) * (p2.x - p0.x) + (p2.y + p0.y) * (p2.y - p0.y);
    // Cramer's rule on 2(p1 - p0).c = c1 and 2(p2 - p0).c = c2, where c1 and c2 are differences of
    // squared lengths. Example: p0 (0,0), p1 (2,0), p2 (0,2) give m = 8 and c1 = c2 = 4, so the
    // centre is (1,1) and r2 = 2.
    const double cx = (c1 * (p2.y - p0.y) - c2 * (p1.y - p0.y)) / m;
    const double cy = ((p1.x - p0.x) * c2 - (p2.x - p0.x) * c1) / m;

    const double r2 = (cx - p0.x) * (cx - p0.x) + (cy - p0.y) * (cy - p0.y);
    const double d2 = (cx - point.x) * (cx - point.x) + (cy - point.y) * (cy - point.y);
    // The 1e-12 margin puts points on the circle outside. With the example above, (1,1) is inside,
    // while (2,2), with d2 = 2, is not.
    return r2 - 1.0e-12 > d2;
}

}  // namespace vorn
