/*
 * Tests and measures segments against points, lines and other segments. Exact tests use the
 * doubled signed triangle area as a side-of-line sign plus a range check along the segment;
 * tolerant ones use EPSILON or the bounding-box test contains(). Crossings come from the carrying
 * lines and are then checked against the segments.
 */
#include <vorn/geom/segment_2d.h>

#include <vorn/geom/triangle_2d.h>

#include <algorithm>
#include <cmath>

namespace vorn {

bool Segment2D::checkIntersectsOnLine(const Vector2D& p) const
{
    // A non-vertical segment is checked on x alone, which is enough for points on its line; a
    // vertical one falls back to y.
    if (M_origin.x != M_terminal.x) {
        return (M_origin.x <= p.x && p.x <= M_terminal.x)
               || (M_terminal.x <= p.x && p.x <= M_origin.x);
    }
    return (M_origin.y <= p.y && p.y <= M_terminal.y)
           || (M_terminal.y <= p.y && p.y <= M_origin.y);
}

bool Segment2D::onSegment(const Vector2D& p) const
{
    return Triangle2D::double_signed_area(M_origin, M_terminal, p) == 0.0
           && checkIntersectsOnLine(p);
}

bool Segment2D::onSegmentWeakly(const Vector2D& p) const
{
    const Vector2D proj = projection(p);
    return proj.isValid() && p.equalsWeakly(proj);
}

Vector2D Segment2D::projection(const Vector2D& p) const
{
    Vector2D dir = M_terminal - M_origin;
    const double len = dir.r();
    // A segment shorter than EPSILON has no usable direction, so its origin stands for it.
    if (len < EPSILON) {
        return M_origin;
    }

    dir /= len;  // unit vector along the segment
    const double d = dir.innerProduct(p - M_origin);
    // d is the signed distance along the segment; with ends (0,0) and (10,0), p = (12,3) gives d =
    // 12, beyond the far end, so there is no foot.
    if (-EPSILON < d && d < len + EPSILON) {
        return M_origin + dir * d;
    }
    return Vector2D::INVALIDATED;
}

Vector2D Segment2D::nearestPoint(const Vector2D& p) const
{
    const Vector2D dir = M_terminal - M_origin;
    const double len2 = dir.r2();
    if (len2 == 0.0) {
        return M_origin;
    }

    // u is the projection scaled by the squared length, so no square root is needed: ends (0,0),
    // (4,0) and p = (1,5) give u = 4, ratio 0.25, point (1,0).
    const double u = dir.innerProduct(p - M_origin);
    if (u <= 0.0) {
        return M_origin;
    }
    if (u >= len2) {
        return M_terminal;
    }
    // 0 < u < len2, so the ratio is in (0, 1) even for a very short segment
    return M_origin + dir * (u / len2);
}

Vector2D Segment2D::intersection(const Line2D& line) const
{
    const Vector2D p = Line2D::intersection(this->line(), line);
    if (!p.isValid() || !contains(p)) {
        return Vector2D::INVALIDATED;
    }
    return p;
}

Vector2D Segment2D::intersection(const Segment2D& other, const bool allow_end_point) const
{
    const Vector2D p = Line2D::intersection(this->line(), other.line());
    if (!p.isValid() || !contains(p) || !other.contains(p)) {
        return Vector2D::INVALIDATED;
    }
    if (allow_end_point || existIntersectionExceptEndpoint(other)) {
        return p;
    }
    return Vector2D::INVALIDATED;
}

bool Segment2D::existIntersection(const Line2D& line) const
{
    const double s0 = line.a() * M_origin.x + line.b() * M_origin.y + line.c();
    const double s1 = line.a() * M_terminal.x + line.b() * M_terminal.y + line.c();
    // The line value has opposite signs on opposite sides; a zero product means an end lies on the
    // line.
    return s0 * s1 <= 0.0;
}

bool Segment2D::existIntersection(const Segment2D& other) const
{
    const double a0 = Triangle2D::double_signed_area(M_origin, M_terminal, other.M_origin);
    const double a1 = Triangle2D::double_signed_area(M_origin, M_terminal, other.M_terminal);
    const double b0 = Triangle2D::double_signed_area(other.M_origin, other.M_terminal, M_origin);
    const double b1 = Triangle2D::double_signed_area(other.M_origin, other.M_terminal, M_terminal);

    // Proper crossing: each segment's ends lie strictly on both sides of the other's line.
    if (a0 * a1 < 0.0 && b0 * b1 < 0.0) {
        return true;
    }

    // A single-point segment makes the areas measured against its own line zero, so it is matched
    // by equality or by lying on the other segment.
    if (M_origin == M_terminal) {
        if (other.M_origin == other.M_terminal) {
            return M_origin == other.M_origin;
        }
        return b0 == 0.0 && other.checkIntersectsOnLine(M_origin);
    }
    if (other.M_origin == other.M_terminal) {
        return a0 == 0.0 && checkIntersectsOnLine(other.M_origin);
    }

    // Otherwise a shared point must be an end lying on the other segment, which also covers
    // collinear overlap.
    return (a0 == 0.0 && checkIntersectsOnLine(other.M_origin))
           || (a1 == 0.0 && checkIntersectsOnLine(other.M_terminal))
           || (b0 == 0.0 && other.checkIntersectsOnLine(M_origin))
           || (b1 == 0.0 && other.checkIntersectsOnLine(M_terminal));
}

bool Segment2D::existIntersectionExceptEndpoint(const Segment2D& other) const
{
    return Triangle2D::double_signed_area(M_origin, M_terminal, other.M_origin)
                   * Triangle2D::double_signed_area(M_origin, M_terminal, other.M_terminal)
               < 0.0
           && Triangle2D::double_signed_area(other.M_origin, other.M_terminal, M_origin)
                      * Triangle2D::double_signed_area(other.M_origin, other.M_terminal, M_terminal)
                  < 0.0;
}

double Segment2D::dist(const Vector2D& p) const
{
    const double len = length();
    if (len == 0.0) {
        return M_origin.dist(p);
    }

    const Vector2D dir = M_terminal - M_origin;
    const double prod = dir.innerProduct(p - M_origin);
    // prod is the foot's position scaled by len squared; inside that range the doubled area over
    // the base is the height.
    if (0.0 <= prod && prod <= len * len) {
        // the foot lies on the segment: perpendicular distance
        return std::fabs(Triangle2D::double_signed_area(M_origin, M_terminal, p)) / len;
    }
    return std::min(M_origin.dist(p), M_terminal.dist(p));
}

double Segment2D::dist(const Segment2D& other) const
{
    if (existIntersection(other)) {
        return 0.0;
    }
    // Segments that do not meet are closest at an end of one of them, so four point distances
    // suffice.
    return std::min({dist(other.M_origin), dist(other.M_terminal), other.dist(M_origin),
                     other.dist(M_terminal)});
}

double Segment2D::farthestDist(const Vector2D& p) const
{
    // Squared distances are compared, and one square root is taken at the end.
    return std::sqrt(std::max(M_origin.dist2(p), M_terminal.dist2(p)));
}

}  // namespace vorn
