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

/// How reading a whole file ended.
enum class FileTextRead {
    DONE,        //!< the whole file is in the text
    NOT_OPENED,  //!< it cannot be opened, or it is a directory
    STOPPED,     //!< reading failed, was interrupted by a signal, or passed the size limit
};

/// Reads the whole file at path into text. Unless DONE, reason holds the cause without the path
/// (the system's text, or "larger than N bytes"), so that callers can put it after their own
/// line; text is empty when the file did not open and holds what was read before the stop
/// (at most max_bytes) when reading stopped. Writes nothing to the standard streams.
FileTextRead read_file_text(const std::string& path, std::size_t max_bytes, std::string& text,
                            std::string& reason);

}  // namespace vorn

#endif
