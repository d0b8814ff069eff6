#ifndef VORN_UTIL_VERSION_H
#define VORN_UTIL_VERSION_H

namespace vorn {

/// The library's version text, "4.1.0".
const char* version();

/// The library's start-up banner: six lines, each ending in a newline, framed by rules of
/// 66 asterisks.
const char* copyright();

}  // namespace vorn

#endif
