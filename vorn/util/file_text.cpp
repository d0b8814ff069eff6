/*
 * Reads a file into a caller's string with blocking POSIX calls in 64 KiB chunks, stopping at a
 * byte limit. The result code says whether the file never opened, stopped part way, or was read to
 * its end. On any other result than DONE, reason carries the system's message or the size message.
 */
#include <vorn/util/file_text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn {

namespace {

constexpr std::size_t CHUNK_BYTES = 64 * 1024;

// EINTR gets its own wording because it comes from a signal, not from the file.
std::string reason_of(int err)
{
    return err == EINTR ? std::string("interrupted by a signal") : std::strerror(err);
}

}  // namespace

FileTextRead read_file_text(const std::string& path, std::size_t max_bytes, std::string& text,
                            std::string& reason)
{
    text.clear();
    reason.clear();

    // Blocking open: a FIFO without a writer waits here, and an exit signal (handlers are
    // installed without SA_RESTART) ends the wait with EINTR.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = reason_of(errno);
        return FileTextRead::NOT_OPENED;
    }

    struct stat st {};
    // A directory opens read-only under POSIX, so it is caught here and reported as not opened. If
    // fstat itself fails, reading goes ahead.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        reason = reason_of(EISDIR);
        return FileTextRead::NOT_OPENED;
    }

    char chunk[CHUNK_BYTES];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // errno is saved before close, which may overwrite it.
            const int err = errno;
            ::close(fd);
            reason = reason_of(err);
            return FileTextRead::STOPPED;
        }
        // The test comes before the append, so text never exceeds max_bytes. With 10 KiB of room
        // left, a 64 KiB chunk adds only those 10 KiB. A file of exactly max_bytes ends with DONE.
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
            ::close(fd);
            text.append(chunk, max_bytes - text.size());
            reason = "larger than " + std::to_string(max_bytes) + " bytes";
            return FileTextRead::STOPPED;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileTextRead::DONE;
}

}  // namespace vorn
