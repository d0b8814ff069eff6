#ifndef VORN_PLAYER_HEAR_MESSAGE_H
#define VORN_PLAYER_HEAR_MESSAGE_H

#include <string>
#include <utility>

namespace vorn {

/// One message said by another player, as heard: who said it, where it came from and its text.
struct HearMessage {
    int unum_;         //!< the sender's uniform number; -1 when unknown
    double dir_;       //!< the direction the sound came from, degrees, as the server gave it
    std::string str_;  //!< the text without quotes or the closing parenthesis

    /// Builds an empty message from sender -1 at direction 0.
    HearMessage()
        : unum_(-1),
          dir_(0.0)
    {}

    /// Builds the message of sender unum from direction dir with text str.
    HearMessage(const int unum, const double dir, std::string str)
        : unum_(unum),
          dir_(dir),
          str_(std::move(str))
    {}
};

}  // namespace vorn

#endif
