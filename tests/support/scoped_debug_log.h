#ifndef VORN_TESTS_SUPPORT_SCOPED_DEBUG_LOG_H
#define VORN_TESTS_SUPPORT_SCOPED_DEBUG_LOG_H

// The debug logger vorn::dlog serves the whole process. A test that points it at a file, or
// lets an agent open its debug log, holds a ScopedDebugLog: when the guard ends the logger is
// idle again (no time source, no level, nothing buffered, no file), also when the test fails
// half-way.

#include <vorn/common/logger.h>

namespace vorn_test {

class ScopedDebugLog {
public:
    ScopedDebugLog() = default;
    ~ScopedDebugLog() { idle(); }

    ScopedDebugLog(const ScopedDebugLog&) = delete;
    ScopedDebugLog& operator=(const ScopedDebugLog&) = delete;

    /// Puts the logger back as the program starts with it; buffered records are dropped.
    static void idle()
    {
        vorn::dlog.setLogFlag(nullptr, vorn::Logger::LEVEL_ANY, false);
        vorn::dlog.clear();
        vorn::dlog.close();
    }
};

}  // namespace vorn_test

#endif
