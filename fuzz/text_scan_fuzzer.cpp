// The number readers against strtod and strtol: the same value to the last bit and the same end
// for every text.

#include "fuzz_support.h"

#include <vorn/util/text_scan.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);
    const char* p = text.c_str();

    char* strtod_end = nullptr;
    const double expected = std::strtod(p, &strtod_end);
    const char* end = nullptr;
    const double got = vorn::scan::readDouble(p, &end);
    if (std::memcmp(&got, &expected, sizeof got) != 0 || end != strtod_end) {
        std::abort();
    }

    char* strtol_end = nullptr;
    const long expected_long = std::strtol(p, &strtol_end, 10);
    if (vorn::scan::readLong(p, &end) != expected_long || end != strtol_end) {
        std::abort();
    }
    return 0;
}
