#ifndef VORN_PLAYER_COMMAND_NUMBER_H
#define VORN_PLAYER_COMMAND_NUMBER_H

// Writing a number of a command without the stream's general formatting machinery, with the
// very text `os << v` gives on a stream of default format in the classic locale (printf's
// "%.6g"): "-37.5", "0.0001", "100".

#include <iosfwd>

namespace vorn {

/// Writes v as "%.6g" would into buf (room for 16 characters) and returns the length, when v
/// is 0 or its magnitude rounds to 1e-4 .. 999999.5 (no exponent in the text) and the
/// rounding is clear of a tie; otherwise returns 0 and buf holds nothing useful.
int format_default_double(double v, char* buf);

/// Writes v to os exactly as `os << v` does: the fast path above when os has the default
/// format (precision 6, no width or float flags) and the classic locale, else `os << v`.
std::ostream& write_command_number(std::ostream& os, double v);

}  // namespace vorn

#endif
