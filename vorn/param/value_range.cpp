/*
 * Holds the bounds that numeric options accept and words them for error lines. A missing bound is
 * an infinity, so contains and describe need no separate case for it.
 */
#include <vorn/param/value_range.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace vorn {

namespace {

std::string number_text(double v)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    // With 15 digits, 0.1 prints as "0.1" and 65535 as "65535", not in exponent form.
    os.precision(15);
    os << v;
    return os.str();
}

}  // namespace

ValueRange::ValueRange()
    : M_min(-std::numeric_limits<double>::infinity()),
      M_max(std::numeric_limits<double>::infinity()),
      M_max_included(true)
{
}

ValueRange::ValueRange(double min, double max, bool max_included)
    : M_min(min), M_max(max), M_max_included(max_included)
{
}

ValueRange ValueRange::closed(double min, double max)
{
    return ValueRange(min, max, true);
}

ValueRange ValueRange::atLeast(double min)
{
    return ValueRange(min, std::numeric_limits<double>::infinity(), true);
}

ValueRange ValueRange::halfOpen(double min, double max)
{
    return ValueRange(min, max, false);
}

bool ValueRange::contains(double v) const
{
    // With the default infinite bounds, every value except NaN passes, including both infinities.
    return v >= M_min && (M_max_included ? v <= M_max : v < M_max);
}

bool ValueRange::isBounded() const
{
    return std::isfinite(M_min) || std::isfinite(M_max);
}

std::string ValueRange::describe(bool whole) const
{
    std::string text = whole ? "a whole number" : "a number";
    const bool low = std::isfinite(M_min);
    const bool high = std::isfinite(M_max);
    if (low && high) {
        text += " from " + number_text(M_min) + (M_max_included ? " to " : " to below ")
                + number_text(M_max);
    } else if (low) {
        // atLeast(0).describe(true) gives "a whole number from 0 up".
        text += " from " + number_text(M_min) + " up";
    } else if (high) {
        // closed with an infinite min and a max of 5 gives "a number up to 5".
        text += (M_max_included ? " up to " : " below ") + number_text(M_max);
    }
    return text;
}

}  // namespace vorn
