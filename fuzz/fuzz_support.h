#ifndef VORN_FUZZ_FUZZ_SUPPORT_H
#define VORN_FUZZ_FUZZ_SUPPORT_H

// Helpers shared by the libFuzzer targets in this folder.

#include <vorn/geom/vector_2d.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include <unistd.h>

namespace vorn {
namespace fuzz {

//! Drops everything written to it, so parse errors do not flood the fuzzer's output.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

//! Silences std::cout, std::cerr and std::clog for the rest of the process.
inline void silenceConsole()
{
    static NullBuffer sink;
    std::cout.rdbuf(&sink);
    std::cerr.rdbuf(&sink);
    std::clog.rdbuf(&sink);
}

//! The input as a NUL-terminated string, the way the receive loop hands a datagram over.
//! An embedded NUL ends the text there, as it would for the server's message.
inline std::string asText(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

//! Stops the run as a finding when the value is not finite (NaN or infinite).
inline void requireFinite(const double value)
{
    if (!std::isfinite(value)) {
        std::abort();
    }
}

//! Stops the run as a finding when either coordinate is not finite.
inline void requireFinite(const Vector2D& v)
{
    requireFinite(v.x);
    requireFinite(v.y);
}

//! A file the target rewrites with each input, for parsers that read a path. It lives in
//! memory (/dev/shm) where there is one and is removed when the process exits.
class InputFile {
private:
    std::string M_path;

public:
    explicit InputFile(const char* name)
    {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(dir) + "/" + name + "_XXXXXX";
        const int fd = mkstemp(&pattern[0]);
        if (fd < 0) {
            std::abort();
        }
        close(fd);
        M_path = pattern;
    }
    ~InputFile() { std::remove(M_path.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return M_path; }

    //! Replaces the file's content with the input.
    void write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream file(M_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

}  // namespace fuzz
}  // namespace vorn

#endif
