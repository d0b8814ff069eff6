#ifndef VORN_UTIL_FILE_TEXT_H
#define VORN_UTIL_FILE_TEXT_H

// Reading a whole input file (formation, configuration, kick table) with a size limit, so that
// a file that never ends (a link to /dev/zero, a huge file) cannot hold up the start.

#include <cstddef>
#include <string>

namespace vorn {

/// Most bytes a formation, configuration or kick-table file may hold. The real ones hold a few
/// tens of KiB (formations) and well under 1 MiB (a full kick table).
constexpr std::size_t MAX_INPUT_FILE_BYTES = 4 * 1024 * 1024;

/// Reads the whole file at path into text. False when it cannot be opened, is a directory,
/// holds more than max_bytes, or reading fails or is interrupted by a signal; error then holds
/// one line (without a trailing newline) that names the path and the reason, and text is
/// empty. Writes nothing to the standard streams.
bool read_file_text(const std::string& path, std::size_t max_bytes, std::string& text,
                    std::string& error);

}  // namespace vorn

#endif
