#ifndef VORN_TESTS_GEOM_STREAM_CAPTURE_H
#define VORN_TESTS_GEOM_STREAM_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

namespace vorn::test {

// Redirects a standard stream into a string for the lifetime of the object.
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

    std::string text() const { return M_buffer.str(); }

private:
    std::ostringstream M_buffer;
    std::ostream& M_os;
    std::streambuf* M_old;
};

}  // namespace vorn::test

#endif
