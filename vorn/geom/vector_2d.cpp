/*
 * Prints a vector as "(x, y)", and operator<< reuses that same format.
 */
#include <vorn/geom/vector_2d.h>

#include <ostream>

namespace vorn {

std::ostream& Vector2D::print(std::ostream& os) const
{
    os << '(' << x << ", " << y << ')';
    return os;
}

std::ostream& operator<<(std::ostream& os, const Vector2D& v)
{
    return v.print(os);
}

}  // namespace vorn
