#ifndef VORN_TESTS_SUPPORT_DEBUG_LABEL_H
#define VORN_TESTS_SUPPORT_DEBUG_LABEL_H

#include <vorn/player/say_message.h>

#include <sstream>
#include <string>

namespace vorn_test {

/// Returns what message.printDebug writes, such as "[Ball]".
inline std::string debug_label(const vorn::SayMessage& message)
{
    std::ostringstream os;
    message.printDebug(os);
    return os.str();
}

}  // namespace vorn_test

#endif
