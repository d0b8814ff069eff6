#include <vorn/param/lexical_cast.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace vorn {

const char* const LEXICAL_CAST_ERROR =
    "bad lexical cast: source type value could not be interpreted as target";

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Index just past the run of digits starting at pos.
std::size_t skip_digits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && is_digit(text[pos])) {
        ++pos;
    }
    return pos;
}

}  // namespace

bool lexical_cast(std::string_view text, int& value)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = (text[pos] == '-');
        ++pos;
    }
    const std::size_t digits_begin = pos;
    if (skip_digits(text, pos) != text.size() || digits_begin == text.size()) {
        return false;
    }

    // from_chars takes a leading '-' but no '+': hand it the digits with the minus sign only.
    const char* first = text.data() + (negative ? digits_begin - 1 : digits_begin);
    const char* last = text.data() + text.size();
    int parsed = 0;
    const std::from_chars_result r = std::from_chars(first, last, parsed, 10);
    if (r.ec != std::errc() || r.ptr != last) {
        return false;
    }
    value = parsed;
    return true;
}

bool lexical_cast(std::string_view text, double& value)
{
    // Check the whole grammar first; from_chars alone would also take "inf", "nan" and
    // stop early on trailing text.
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = (text[pos] == '-');
        ++pos;
    }
    const std::size_t mantissa_begin = pos;
    const std::size_t int_end = skip_digits(text, pos);
    std::size_t frac_begin = int_end;
    std::size_t frac_end = int_end;
    if (int_end < text.size() && text[int_end] == '.') {
        frac_begin = int_end + 1;
        frac_end = skip_digits(text, frac_begin);
    }
    const std::size_t int_digits = int_end - mantissa_begin;
    const std::size_t frac_digits = frac_end - frac_begin;
    if (int_digits + frac_digits == 0) {
        return false;
    }
    pos = frac_end;
    long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool exp_negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exp_negative = (text[pos] == '-');
            ++pos;
        }
        const std::size_t exp_begin = pos;
        pos = skip_digits(text, pos);
        if (pos == exp_begin) {
            return false;
        }
        for (std::size_t i = exp_begin; i < pos; ++i) {
            if (exponent < 100000000L) {  // clamped: only its sign and size matter below
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        if (exp_negative) {
            exponent = -exponent;
        }
    }
    if (pos != text.size()) {
        return false;
    }

    const char* first = text.data() + (negative ? mantissa_begin - 1 : mantissa_begin);
    const char* last = text.data() + text.size();
    double parsed = 0.0;
    const std::from_chars_result r =
        std::from_chars(first, last, parsed, std::chars_format::general);
    if (r.ptr != last) {
        return false;
    }
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal position of the leading non-zero digit decides between overflow and
        // underflow: the first is refused, the second reads as zero like a stream read.
        long lead = 0;
        bool found = false;
        for (std::size_t i = mantissa_begin; i < int_end && !found; ++i) {
            if (text[i] != '0') {
                lead = static_cast<long>(int_end - i) - 1;
                found = true;
            }
        }
        for (std::size_t i = frac_begin; i < frac_end && !found; ++i) {
            if (text[i] != '0') {
                lead = -static_cast<long>(i - frac_begin) - 1;
                found = true;
            }
        }
        if (!found || lead + exponent >= 0) {
            return false;
        }
        parsed = negative ? -0.0 : 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace vorn
