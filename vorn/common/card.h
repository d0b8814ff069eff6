#ifndef VORN_COMMON_CARD_H
#define VORN_COMMON_CARD_H

namespace vorn {

/// A player's card as the server reports it.
enum Card {
    YELLOW = 0,
    RED = 1,
    NO_CARD = 2,
};

}  // namespace vorn

#endif
