#ifndef VORN_COMMON_PROTOCOL_VERSION_H
#define VORN_COMMON_PROTOCOL_VERSION_H

// Protocol versions from which the server's and the client's message forms change.
// Versions are compared as numbers; each threshold is included in the newer form.

namespace vorn {

/// From this version the init command carries "(version V)" and the goalie flag.
constexpr double PROTOCOL_INIT_WITH_VERSION = 4.0;

/// From this version the say command writes its text inside double quotes.
constexpr double PROTOCOL_SAY_QUOTED = 8.0;

}  // namespace vorn

#endif
