#ifndef VORN_TESTS_SUPPORT_DEBUG_RECORD_H
#define VORN_TESTS_SUPPORT_DEBUG_RECORD_H

#include "support/temp_file.h"

#include <sstream>
#include <string>

namespace vorn_test {

/// The record of the last "%% debug [" line of a debug-server record file, without the
/// head and the closing "]"; empty when there is none.
inline std::string last_debug_record(const std::string& path)
{
    std::istringstream in(file_text(path));
    std::string line;
    std::string record;
    const std::string head = "%% debug [";
    while (std::getline(in, line)) {
        if (line.compare(0, head.size(), head) == 0 && line.back() == ']') {
            record = line.substr(head.size(), line.size() - head.size() - 1);
        }
    }
    return record;
}

}  // namespace vorn_test

#endif
