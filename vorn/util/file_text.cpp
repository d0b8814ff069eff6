#include <vorn/util/file_text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn {

namespace {

constexpr std::size_t CHUNK_BYTES = 64 * 1024;

std::string reason(int err)
{
    return err == EINTR ? std::string("interrupted by a signal") : std::strerror(err);
}

}  // namespace

bool read_file_text(const std::string& path, std::size_t max_bytes, std::string& text,
                    std::string& error)
{
    text.clear();
    error.clear();

    // Blocking open: a FIFO without a writer waits here, and an exit signal (handlers are
    // installed without SA_RESTART) ends the wait with EINTR.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open [" + path + "]: " + reason(errno);
        return false;
    }

    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "cannot read [" + path + "]: it is a directory";
        return false;
    }

    char chunk[CHUNK_BYTES];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            text.clear();
            error = "cannot read [" + path + "]: " + reason(err);
            return false;
        }
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
            ::close(fd);
            text.clear();
            error = "[" + path + "] holds more than " + std::to_string(max_bytes)
                    + " bytes: not read";
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace vorn
