/*
 * Edits, clips and joins an axis-aligned rectangle kept as a top-left corner plus a size. Each
 * edge setter holds the opposite edge fixed and rebuilds corner and extent from the two edge
 * coordinates, so extents stay non-negative. Line crossings test each edge's carrying line, and
 * segment and ray crossings go to shared helpers.
 */
#include <vorn/geom/rect_2d.h>

#include <vorn/geom/internal/boundary_crossings.h>

#include <algorithm>
#include <cmath>

namespace vorn {

const Rect2D& Rect2D::setTopLeft(const double x, const double y)
{
    // The horizontal and vertical moves are independent.
    setLeft(x);
    return setTop(y);
}

const Rect2D& Rect2D::setBottomRight(const double x, const double y)
{
    setRight(x);
    return setBottom(y);
}

// The kept edge and x are sorted by min and max; with left 0 and length 4, setLeft(6) gives left 4
// and length 2, so the old right edge becomes the left.
const Rect2D& Rect2D::setLeft(const double x)
{
    const double old_right = right();
    const double new_left = std::min(old_right, x);
    M_size.setLength(std::fabs(std::max(old_right, x) - new_left));
    M_top_left.x = new_left;
    return *this;
}

const Rect2D& Rect2D::setRight(const double x)
{
    const double old_left = left();
    const double new_left = std::min(old_left, x);
    M_size.setLength(std::fabs(std::max(old_left, x) - new_left));
    M_top_left.x = new_left;
    return *this;
}

// The same scheme on the y axis, where the width is the vertical extent.
const Rect2D& Rect2D::setTop(const double y)
{
    const double old_bottom = bottom();
    const double new_top = std::min(old_bottom, y);
    M_size.setWidth(std::fabs(std::max(old_bottom, y) - new_top));
    M_top_left.y = new_top;
    return *this;
}

const Rect2D& Rect2D::setBottom(const double y)
{
    const double old_top = top();
    const double new_top = std::min(old_top, y);
    M_size.setWidth(std::fabs(std::max(old_top, y) - new_top));
    M_top_left.y = new_top;
    return *this;
}

int Rect2D::intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const
{
    const double l = left();
    const double r = right();
    const double t = top();
    const double b = bottom();

    // Every edge is scanned: a line entering at a corner meets it through two edges, and
    // stopping at the second hit would lose the exit point.
    geom_internal::EdgeCrossings found;

    // Bounds are inclusive, so a corner passes for both edges meeting there; a line along an edge
    // is parallel to it and to its opposite edge, so only the two crossing edges report, at the
    // corners.
    Vector2D p = Line2D::intersection(leftEdge(), line);
    if (p.isValid() && t <= p.y && p.y <= b) {
        found.add(p);
    }

    p = Line2D::intersection(rightEdge(), line);
    if (p.isValid() && t <= p.y && p.y <= b) {
        found.add(p);
    }

    p = Line2D::intersection(topEdge(), line);
    if (p.isValid() && l <= p.x && p.x <= r) {
        found.add(p);
    }

    p = Line2D::intersection(bottomEdge(), line);
    if (p.isValid() && l <= p.x && p.x <= r) {
        found.add(p);
    }

    return found.write(sol1, sol2);
}

int Rect2D::intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const
{
    return geom_internal::segment_crossings(*this, segment, sol1, sol2);
}

int Rect2D::intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const
{
    return geom_internal::ray_crossings(*this, ray, sol1, sol2);
}

const Rect2D& Rect2D::operator&=(const Rect2D& other)
{
    if (!isValid() || !other.isValid()) {
        assign(0.0, 0.0, 0.0, 0.0);
        return *this;
    }

    // The overlap spans from the larger near edge to the smaller far edge; [0,4]x[0,3] with
    // [2,6]x[1,5] gives corner (2,1) and size 2 by 2.
    const double new_left = std::max(left(), other.left());
    const double w = std::min(right(), other.right()) - new_left;
    const double new_top = std::max(top(), other.top());
    const double h = std::min(bottom(), other.bottom()) - new_top;

    // Rectangles that only touch give zero width or height and become the empty rectangle.
    if (w <= 0.0 || h <= 0.0) {
        assign(0.0, 0.0, 0.0, 0.0);
    } else {
        assign(new_left, new_top, w, h);
    }
    return *this;
}

const Rect2D& Rect2D::operator|=(const Rect2D& other)
{
    if (!isValid() && !other.isValid()) {
        assign(0.0, 0.0, 0.0, 0.0);
        return *this;
    }

    // An invalid operand still has a corner, so its coordinates enter the min and max.
    const double new_left = std::min(left(), other.left());
    const double w = std::max(right(), other.right()) - new_left;
    const double new_top = std::min(top(), other.top());
    const double h = std::max(bottom(), other.bottom()) - new_top;

    if (w <= 0.0 || h <= 0.0) {
        assign(0.0, 0.0, 0.0, 0.0);
    } else {
        assign(new_left, new_top, w, h);
    }
    return *this;
}

}  // namespace vorn
