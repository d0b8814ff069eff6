#ifndef VORN_GEOM_SEGMENT_2D_H
#define VORN_GEOM_SEGMENT_2D_H

// The segment between an origin and a terminal point.

#include <vorn/geom/line_2d.h>
#include <vorn/geom/vector_2d.h>

namespace vorn {

class Segment2D {
public:
    static constexpr double EPSILON = 1.0e-6;
    static constexpr double CALC_ERROR = 1.0e-9;

private:
    Vector2D M_origin;
    Vector2D M_terminal;

public:
    /// Returns the segment from origin to terminal (equal ends make a single point).
    Segment2D(const Vector2D& origin, const Vector2D& terminal)
        : M_origin(origin),
          M_terminal(terminal)
    {
    }

    /// Returns the first end.
    const Vector2D& origin() const { return M_origin; }

    /// Returns the second end.
    const Vector2D& terminal() const { return M_terminal; }

    /// Returns the line through both ends; equal ends give the all-zero line.
    Line2D line() const { return Line2D(M_origin, M_terminal); }

    /// Returns the distance between the ends.
    double length() const { return M_origin.dist(M_terminal); }

    /// Returns true when p lies in the segment's bounding box, with tolerance CALC_ERROR on
    /// the products (p - origin)*(p - terminal) per axis; p need not lie on the line.
    bool contains(const Vector2D& p) const
    {
        return (p.x - M_origin.x) * (p.x - M_terminal.x) <= CALC_ERROR
               && (p.y - M_origin.y) * (p.y - M_terminal.y) <= CALC_ERROR;
    }

    /// For p already on the segment's line: returns true when p.x lies between the ends' x
    /// (ends included), or p.y between their y for a segment with equal x; exact comparisons.
    bool checkIntersectsOnLine(const Vector2D& p) const;

    /// Returns true when p is exactly collinear with the ends and lies between them.
    bool onSegment(const Vector2D& p) const;

    /// Returns true when the projection of p exists and is within EPSILON of p per axis.
    bool onSegmentWeakly(const Vector2D& p) const;

    /// Returns the foot of the perpendicular from p; Vector2D::INVALIDATED when it falls more
    /// than EPSILON beyond an end; the origin for a segment shorter than EPSILON.
    Vector2D projection(const Vector2D& p) const;

    /// Returns the point of the segment closest to p; the origin when the ends are equal.
    Vector2D nearestPoint(const Vector2D& p) const;

    /// Returns the crossing with line when it lies in the segment (contains());
    /// Vector2D::INVALIDATED otherwise, also for a parallel line or a single-point segment.
    Vector2D intersection(const Line2D& line) const;

    /// Returns the crossing with other; Vector2D::INVALIDATED when the segments do not cross,
    /// are collinear (even when overlapping) or, with allow_end_point false, meet at an end.
    Vector2D intersection(const Segment2D& other, const bool allow_end_point) const;

    /// Returns true when the ends are not strictly on the same side of line (touching counts).
    bool existIntersection(const Line2D& line) const;

    /// Returns true when the segments share at least one point (touching and collinear
    /// overlap included; exact tests).
    bool existIntersection(const Segment2D& other) const;

    /// Returns true when each segment's ends lie strictly on opposite sides of the other's
    /// line; touching at an end or lying on one line gives false.
    bool existIntersectionExceptEndpoint(const Segment2D& other) const;

    /// Returns the distance from p to the segment; the distance to the origin when the ends
    /// are equal.
    double dist(const Vector2D& p) const;

    /// Returns the distance between two segments; 0 when they share a point.
    double dist(const Segment2D& other) const;

    /// Returns the larger of the distances from p to the two ends.
    double farthestDist(const Vector2D& p) const;
};

}  // namespace vorn

#endif
