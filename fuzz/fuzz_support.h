#ifndef VORN_FUZZ_FUZZ_SUPPORT_H
#define VORN_FUZZ_FUZZ_SUPPORT_H

// Helpers shared by the libFuzzer targets in this folder.

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>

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

}  // namespace fuzz
}  // namespace vorn

#endif
