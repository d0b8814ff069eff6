#ifndef VORN_COMMON_TYPES_H
#define VORN_COMMON_TYPES_H

// Small enumerations shared across the library.

namespace vorn {

/// The side of a team, a set play or a foul.
enum SideID {
    LEFT = 1,
    NEUTRAL = 0,
    RIGHT = -1,
};

}  // namespace vorn

#endif
