#include <vorn/geom/triangle_2d.h>

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/internal/boundary_crossings.h>
#include <vorn/geom/line_2d.h>
#include <vorn/geom/segment_2d.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace vorn {

double Triangle2D::area() const
{
    return 0.5 * std::fabs((M_c.y - M_a.y) * (M_b.x - M_a.x) - (M_c.x - M_a.x) * (M_b.y - M_a.y));
}

bool Triangle2D::contains(const Vector2D& point) const
{
    return contains(M_a, M_b, M_c, point);
}

bool Triangle2D::contains(const Vector2D& a, const Vector2D& b, const Vector2D& c,
                          const Vector2D& point)
{
    const Vector2D ra = a - point;
    const Vector2D rb = b - point;
    const Vector2D rc = c - point;
    const double e0 = ra.outerProduct(rb);
    const double e1 = rb.outerProduct(rc);
    const double e2 = rc.outerProduct(ra);
    if (e0 == 0.0 && e1 == 0.0 && e2 == 0.0) {
        // Only possible for collinear corners (or a point on their common line): the sign test
        // would accept the whole line, so keep the points of the segment they span.
        return std::min({a.x, b.x, c.x}) <= point.x && point.x <= std::max({a.x, b.x, c.x})
               && std::min({a.y, b.y, c.y}) <= point.y && point.y <= std::max({a.y, b.y, c.y});
    }
    return (e0 >= 0.0 && e1 >= 0.0 && e2 >= 0.0) || (e0 <= 0.0 && e1 <= 0.0 && e2 <= 0.0);
}

int Triangle2D::intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const
{
    // Every edge is scanned: a line entering at a corner meets it through two edges, and
    // stopping at the second hit would lose the exit point.
    geom_internal::EdgeCrossings found;
    found.add(Segment2D(M_a, M_b).intersection(line));
    found.add(Segment2D(M_b, M_c).intersection(line));
    found.add(Segment2D(M_c, M_a).intersection(line));
    return found.write(sol1, sol2);
}

int Triangle2D::intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const
{
    return geom_internal::segment_crossings(*this, segment, sol1, sol2);
}

int Triangle2D::intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const
{
    return geom_internal::ray_crossings(*this, ray, sol1, sol2);
}

Vector2D Triangle2D::circumcenter(const Vector2D& a, const Vector2D& b, const Vector2D& c)
{
    const Line2D bisector_ab = Line2D::perpendicular_bisector(a, b);
    const Line2D bisector_bc = Line2D::perpendicular_bisector(b, c);

    const Vector2D p = Line2D::intersection(bisector_ab, bisector_bc);
    if (!p.isValid()) {
        // Equal c and a make the first two bisectors coincide; the third one settles it.
        const Line2D bisector_ca = Line2D::perpendicular_bisector(c, a);
        const Vector2D q_ab = Line2D::intersection(bisector_ab, bisector_ca);
        if (q_ab.isValid()) {
            return q_ab;
        }
        const Vector2D q_bc = Line2D::intersection(bisector_bc, bisector_ca);
        if (q_bc.isValid()) {
            return q_bc;
        }
    }

    // Closed form, relative to a.
    const Vector2D d1 = b - a;
    const Vector2D d2 = c - a;
    const double det = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(det) < 1.0e-10) {
        std::cerr << "Triangle2D::circumcenter()"
                  << " ***ERROR*** at least, two vertex points have same coordiante.\n"
                  << a << b << c << std::endl;
        return Vector2D::INVALIDATED;
    }

    const double h = 0.5 / det;
    const double r1 = d1.x * d1.x + d1.y * d1.y;
    const double r2 = d2.x * d2.x + d2.y * d2.y;
    return Vector2D(a.x + (d2.y * r1 - d1.y * r2) * h,
                    a.y + (d1.x * r2 - d2.x * r1) * h);
}

Vector2D Triangle2D::incenter(const Vector2D& a, const Vector2D& b, const Vector2D& c)
{
    // Collinear corners have no inscribed circle, although their two bisector lines may
    // still cross (for (0, 0), (1, 0), (2, 0) at (1, 0)).
    const Vector2D d1 = b - a;
    const Vector2D d2 = c - a;
    if (std::fabs(d1.x * d2.y - d1.y * d2.x) < 1.0e-10) {
        return Vector2D::INVALIDATED;
    }

    const Line2D bisector_a(a, AngleDeg::bisect((b - a).th(), (c - a).th()));
    const Line2D bisector_b(b, AngleDeg::bisect((a - b).th(), (c - b).th()));
    return Line2D::intersection(bisector_a, bisector_b);
}

Vector2D Triangle2D::orthocenter(const Vector2D& a, const Vector2D& b, const Vector2D& c)
{
    // Altitude from a, at right angles to bc.
    const double a1 = c.x - b.x;
    const double b1 = c.y - b.y;
    const Line2D altitude_a(a1, b1, -b1 * a.y - a1 * a.x);
    // Altitude from b, at right angles to ca.
    const double a2 = a.x - c.x;
    const double b2 = a.y - c.y;
    const Line2D altitude_b(a2, b2, -b2 * b.y - a2 * b.x);
    return Line2D::intersection(altitude_a, altitude_b);
}

}  // namespace vorn
