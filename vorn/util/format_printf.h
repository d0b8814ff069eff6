#ifndef VORN_UTIL_FORMAT_PRINTF_H
#define VORN_UTIL_FORMAT_PRINTF_H

#include <cstdarg>
#include <cstddef>

namespace vorn {

/// std::vsnprintf with the same result, text and return value, made fast for the
/// conversions the debug logs use: %d %i %u %x %c %s %f and %%, with l, ll or z lengths,
/// a width, a precision (also *) and the 0 flag for %u and %x. Any other conversion or
/// flag hands the whole format to std::vsnprintf.
int format_printf(char* buf, std::size_t size, const char* format, std::va_list args);

}  // namespace vorn

#endif
