#ifndef VORN_TESTS_SUPPORT_STREAM_CAPTURE_H
#define VORN_TESTS_SUPPORT_STREAM_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

namespace vorn_test {

// Redirects a standard stream (std::cerr, std::cout) into a string while it lives.
class StreamCapture {
public:
    explicit StreamCapture(std::ostream& os)
        : M_os(os),
          M_old(os.rdbuf(M_buffer.rdbuf()))
    {
    }

    ~StreamCapture() { M_os.rdbuf(M_old); }

    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    /// Returns everything written so far; empty when nothing was.
    std::string text() const { return M_buffer.str(); }

private:
    std::ostringstream M_buffer;
    std::ostream& M_os;
    std::streambuf* M_old;
};

}  // namespace vorn_test

#endif
