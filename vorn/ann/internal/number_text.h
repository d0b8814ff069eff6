#ifndef VORN_ANN_INTERNAL_NUMBER_TEXT_H
#define VORN_ANN_INTERNAL_NUMBER_TEXT_H

#include <charconv>
#include <limits>
#include <ostream>

namespace vorn {
namespace ann_internal {

/// Writes value in the shortest text that reads back to the same double, whatever the
/// stream's number format.
inline std::ostream& write_number(std::ostream& os, const double value)
{
    char buf[32];
    const std::to_chars_result result = std::to_chars(buf, buf + sizeof(buf), value);
    return os.write(buf, result.ptr - buf);
}

/// Returns true when a Gaussian of this width has a usable denominator: 2 * sigma^2 is a
/// finite number above 0. A width of 0 would divide 0 by 0 at the centre.
inline bool is_usable_sigma(const double sigma)
{
    const double denominator = 2.0 * sigma * sigma;
    return denominator > 0.0 && denominator <= std::numeric_limits<double>::max();
}

}  // namespace ann_internal
}  // namespace vorn

#endif
