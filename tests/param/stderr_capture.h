/*
 * Swaps std::cerr's stream buffer for an in-memory string stream while a StderrCapture lives and
 * restores the old buffer when it is destroyed; endsWith checks captured text.
 */
#ifndef VORN_TESTS_PARAM_STDERR_CAPTURE_H
#define VORN_TESTS_PARAM_STDERR_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

namespace vorn_test {

// Collects what std::cerr receives while it lives.
class StderrCapture {
public:
    // M_buffer is declared before M_old, so it is fully built when its rdbuf is handed to
    // std::cerr here; reordering the two fields would pass an unbuilt buffer.
    StderrCapture() : M_old(std::cerr.rdbuf(M_buffer.rdbuf())) {}
    ~StderrCapture() { std::cerr.rdbuf(M_old); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const { return M_buffer.str(); }

private:
    std::ostringstream M_buffer;
    std::streambuf* M_old;
};

// True when text ends with suffix.
inline bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size()
           && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace vorn_test

#endif
