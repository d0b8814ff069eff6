#ifndef VORN_GEOM_TRIANGLE_2D_H
#define VORN_GEOM_TRIANGLE_2D_H

#include <vorn/geom/region_2d.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {

class Line2D;
class Ray2D;
class Segment2D;

/// Triangle given by three corners in either turning order, with the three-point helpers
/// (orientation, containment, circumcentre, incentre, orthocentre).
class Triangle2D : public Region2D {
private:
    Vector2D M_a;
    Vector2D M_b;
    Vector2D M_c;

public:
    /// Stores the corners in this order.
    Triangle2D(const Vector2D& a, const Vector2D& b, const Vector2D& c)
        : M_a(a),
          M_b(b),
          M_c(c)
    {
    }

    /// Returns the first corner.
    const Vector2D& a() const { return M_a; }

    /// Returns the second corner.
    const Vector2D& b() const { return M_b; }

    /// Returns the third corner.
    const Vector2D& c() const { return M_c; }

    /// Returns the unsigned area; 0 for collinear corners.
    double area() const override;

    /// Returns whether the point lies inside or on the boundary; collinear corners contain the
    /// segment they span.
    bool contains(const Vector2D& point) const override;

    /// Returns the number (0..2) of distinct boundary crossings with the line, written in edge
    /// order (ab, bc, ca) to sol1 and sol2; a corner counts once; a line along an edge gives
    /// that edge's ends; null outputs are skipped.
    int intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the number (0..2) of boundary crossings of the segment's line that lie in the
    /// segment's bounding box (tolerance 1e-9); null outputs are skipped.
    int intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the number (0..2) of boundary crossings of the ray's line that lie within 1
    /// degree of the ray's direction; null outputs are skipped.
    int intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns twice the signed area: positive when a, b, c turn in the positive direction,
    /// 0 when collinear.
    static double double_signed_area(const Vector2D& a, const Vector2D& b, const Vector2D& c)
    {
        return (a.x - c.x) * (b.y - c.y) + (b.x - c.x) * (c.y - a.y);
    }

    /// Returns whether the point lies in the triangle a, b, c, boundary included; collinear
    /// corners contain the segment they span.
    static bool contains(const Vector2D& a, const Vector2D& b, const Vector2D& c,
                         const Vector2D& point);

    /// Returns the centre of the circle through the corners; INVALIDATED (with a message on
    /// standard error) for collinear corners or equal a and b, or b and c.
    static Vector2D circumcenter(const Vector2D& a, const Vector2D& b, const Vector2D& c);

    /// Returns the centre of the inscribed circle; INVALIDATED for collinear or equal corners
    /// (twice the area below 1e-10).
    static Vector2D incenter(const Vector2D& a, const Vector2D& b, const Vector2D& c);

    /// Returns the crossing of the altitudes; INVALIDATED for collinear corners.
    static Vector2D orthocenter(const Vector2D& a, const Vector2D& b, const Vector2D& c);
};

}  // namespace vorn

#endif
