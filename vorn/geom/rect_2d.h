#ifndef VORN_GEOM_RECT_2D_H
#define VORN_GEOM_RECT_2D_H

#include <vorn/geom/line_2d.h>
#include <vorn/geom/region_2d.h>
#include <vorn/geom/size_2d.h>
#include <vorn/geom/vector_2d.h>

#include <algorithm>

namespace vorn {

class Ray2D;
class Segment2D;

/// Axis-aligned rectangle: top-left corner (smallest x and y, y grows downwards) and a size.
class Rect2D : public Region2D {
private:
    Vector2D M_top_left;
    Size2D M_size;

public:
    /// Top-left (left, top); negative extents are stored as their absolute values.
    Rect2D(const double left, const double top, const double length, const double width)
        : M_top_left(left, top),
          M_size(length, width)
    {
    }

    /// Copies the corner and the size.
    Rect2D(const Vector2D& top_left, const Size2D& size)
        : M_top_left(top_left),
          M_size(size)
    {
    }

    /// The rectangle spanned by two opposite corners given in either order.
    Rect2D(const Vector2D& top_left, const Vector2D& bottom_right)
        : M_top_left(std::min(top_left.x, bottom_right.x), std::min(top_left.y, bottom_right.y)),
          M_size(bottom_right.x - top_left.x, bottom_right.y - top_left.y)
    {
    }

    /// Sets top-left (left, top) and the absolute extents; returns this rectangle.
    const Rect2D& assign(const double left, const double top, const double length,
                         const double width)
    {
        M_top_left.assign(left, top);
        M_size.assign(length, width);
        return *this;
    }

    /// Copies the corner and the size; returns this rectangle.
    const Rect2D& assign(const Vector2D& top_left, const Size2D& size)
    {
        M_top_left = top_left;
        M_size = size;
        return *this;
    }

    /// Returns the rectangle centred on center; the corner uses the signed extents.
    static Rect2D from_center(const Vector2D& center, const double length, const double width)
    {
        return Rect2D(center.x - length * 0.5, center.y - width * 0.5, length, width);
    }

    /// Returns the rectangle centred on (x, y); the corner uses the signed extents.
    static Rect2D from_center(const double x, const double y, const double length,
                              const double width)
    {
        return Rect2D(x - length * 0.5, y - width * 0.5, length, width);
    }

    /// Returns the smallest x.
    const double& left() const { return M_top_left.x; }

    /// Returns the smallest y.
    const double& top() const { return M_top_left.y; }

    /// Returns the largest x, left + length.
    double right() const { return left() + M_size.length(); }

    /// Returns the largest y, top + width.
    double bottom() const { return top() + M_size.width(); }

    /// Returns the extents.
    const Size2D& size() const { return M_size; }

    /// Returns the corner (left, top).
    const Vector2D& topLeft() const { return M_top_left; }

    /// Returns the corner (right, top).
    Vector2D topRight() const { return Vector2D(right(), top()); }

    /// Returns the corner (left, bottom).
    Vector2D bottomLeft() const { return Vector2D(left(), bottom()); }

    /// Returns the corner (right, bottom).
    Vector2D bottomRight() const { return Vector2D(right(), bottom()); }

    /// Returns the middle point.
    Vector2D center() const
    {
        return Vector2D((left() + right()) * 0.5, (top() + bottom()) * 0.5);
    }

    /// Returns the line through top-left and bottom-left.
    Line2D leftEdge() const { return Line2D(topLeft(), bottomLeft()); }

    /// Returns the line through top-right and bottom-right.
    Line2D rightEdge() const { return Line2D(topRight(), bottomRight()); }

    /// Returns the line through top-left and top-right.
    Line2D topEdge() const { return Line2D(topLeft(), topRight()); }

    /// Returns the line through bottom-left and bottom-right.
    Line2D bottomEdge() const { return Line2D(bottomLeft(), bottomRight()); }

    /// Returns true when both extents are positive; false for a point or a flat rectangle.
    bool isValid() const { return M_size.length() > 0.0 && M_size.width() > 0.0; }

    /// Returns length * width; 0 for a flat rectangle.
    double area() const override { return M_size.length() * M_size.width(); }

    /// Returns whether the point lies inside or on the border.
    bool contains(const Vector2D& point) const override
    {
        return left() <= point.x && point.x <= right()
               && top() <= point.y && point.y <= bottom();
    }

    /// Moves the top-left corner to (x, y) keeping the bottom-right one (corners swap when
    /// crossed); returns this rectangle.
    const Rect2D& setTopLeft(double x, double y);

    /// Moves the bottom-right corner to (x, y) keeping the top-left one (corners swap when
    /// crossed); returns this rectangle.
    const Rect2D& setBottomRight(double x, double y);

    /// Moves the left edge to x keeping the right edge (they swap when crossed); returns this.
    const Rect2D& setLeft(double x);

    /// Moves the right edge to x keeping the left edge (they swap when crossed); returns this.
    const Rect2D& setRight(double x);

    /// Moves the top edge to y keeping the bottom edge (they swap when crossed); returns this.
    const Rect2D& setTop(double y);

    /// Moves the bottom edge to y keeping the top edge (they swap when crossed); returns this.
    const Rect2D& setBottom(double y);

    /// Returns the number (0..2) of distinct border crossings with the line, written in
    /// edge order (left, right, top, bottom) to sol1 and sol2; a corner counts once; a line
    /// along an edge gives that edge's ends; null outputs are skipped.
    int intersection(const Line2D& line, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the number (0..2) of border crossings of the segment's line that lie in the
    /// segment's bounding box (tolerance 1e-9); null outputs are skipped.
    int intersection(const Segment2D& segment, Vector2D* sol1, Vector2D* sol2) const;

    /// Returns the number (0..2) of border crossings of the ray's line that lie within 1 degree
    /// of the ray's direction; null outputs are skipped.
    int intersection(const Ray2D& ray, Vector2D* sol1, Vector2D* sol2) const;

    /// Keeps the common part (the empty rectangle when an operand is invalid or they do not
    /// overlap with positive area); returns this rectangle.
    const Rect2D& operator&=(const Rect2D& other);

    /// Takes the enclosing rectangle (the empty rectangle when both are invalid; an invalid
    /// one still contributes its corner); returns this rectangle.
    const Rect2D& operator|=(const Rect2D& other);
};

}  // namespace vorn

#endif
