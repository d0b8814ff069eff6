#ifndef VORN_GEOM_SIZE_2D_H
#define VORN_GEOM_SIZE_2D_H

#include <cmath>

namespace vorn {

/// Extent of an axis-aligned rectangle: length along x, width along y, both never negative.
class Size2D {
private:
    double M_length;
    double M_width;

public:
    /// Stores the absolute values of both extents.
    Size2D(const double length, const double width)
        : M_length(std::fabs(length)),
          M_width(std::fabs(width))
    {
    }

    /// Stores the absolute values of both extents; returns this size.
    const Size2D& assign(const double length, const double width)
    {
        M_length = std::fabs(length);
        M_width = std::fabs(width);
        return *this;
    }

    /// Stores the absolute value of the length; returns this size.
    const Size2D& setLength(const double length)
    {
        M_length = std::fabs(length);
        return *this;
    }

    /// Stores the absolute value of the width; returns this size.
    const Size2D& setWidth(const double width)
    {
        M_width = std::fabs(width);
        return *this;
    }

    /// Returns the extent along x (>= 0).
    const double& length() const { return M_length; }

    /// Returns the extent along y (>= 0).
    const double& width() const { return M_width; }
};

}  // namespace vorn

#endif
