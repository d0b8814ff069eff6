#ifndef VORN_PARAM_LEXICAL_CAST_H
#define VORN_PARAM_LEXICAL_CAST_H

#include <string_view>

namespace vorn {

/// The description written when a value text is refused by lexical_cast.
extern const char* const LEXICAL_CAST_ERROR;

/// True and sets value when the whole text is one decimal int ("[+-]digits", in range); false
/// and value untouched otherwise (blanks, hex, fractions, trailing letters, empty text).
bool lexical_cast(std::string_view text, int& value);

/// True and sets value when the whole text is one finite decimal floating-point number
/// ("[+-]digits[.digits][e[+-]digits]", either side of the point may be empty but not both);
/// false and value untouched for blanks, empty text, overflow and the words for infinity and
/// not-a-number. A value too small to represent becomes zero (or a subnormal).
bool lexical_cast(std::string_view text, double& value);

}  // namespace vorn

#endif
