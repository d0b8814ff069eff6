#ifndef VORN_PARAM_VALUE_RANGE_H
#define VORN_PARAM_VALUE_RANGE_H

// The values a numeric option accepts: a lower and an upper bound, the upper one included or
// not. Declared with the option, checked whenever a value is parsed for it.

#include <string>

namespace vorn {

class ValueRange {
private:
    double M_min;
    double M_max;
    bool M_max_included;

public:
    /// Every number: no bound.
    ValueRange();

    /// From min to max, both included.
    static ValueRange closed(double min, double max);
    /// From min up, included.
    static ValueRange atLeast(double min);
    /// From min (included) up to max (excluded).
    static ValueRange halfOpen(double min, double max);

    /// True when v lies within the bounds (false for NaN).
    bool contains(double v) const;
    /// True when at least one bound is finite.
    bool isBounded() const;

    /// What the option takes, for error lines: "a whole number from 1 to 65535" (whole) or
    /// "a number from 8 to below 15"; without bounds "a whole number" or "a number".
    std::string describe(bool whole) const;

private:
    ValueRange(double min, double max, bool max_included);
};

}  // namespace vorn

#endif
