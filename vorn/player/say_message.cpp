/*
 * Provides the shared helpers of the say-message builders and the ball, pass and intercept blocks.
 * Each toStr() first checks with fitsIn() that the whole block fits after the existing text, then
 * encodes the payload into a local string and appends header and payload only after every check
 * passes, so a failure leaves the text unchanged. Block lengths and headers are taken from the
 * matching parser classes, so the encoding side and the decoding side share them.
 */
#include <vorn/player/say_message.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/logger.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/common/server_param.h>

#include <iostream>

namespace vorn {

SayMessage::~SayMessage() = default;

bool SayMessage::fitsIn(const std::string& to, const int length, const char* class_name)
{
    // Both sides are widened to long before adding. Example: with a limit of 10 and 7 characters
    // already written, a 6-character ball block gives 13 and is refused.
    if (static_cast<long>(to.size()) + length > static_cast<long>(ServerParam::i().playerSayMsgSize())) {
        dlog.addText(Logger::SENSOR, "%s. over the message size : buf = %d, this = %d", class_name,
                     static_cast<int>(to.size()), length);
        return false;
    }
    return true;
}

std::ostream& SayMessage::errorLine(const int line)
{
    // Callers stream the rest of the error text onto the returned stream.
    return std::cerr << "say_message_builder:" << line;
}

std::ostream& SayMessage::printPlayerTag(std::ostream& os, const int number)
{
    // Numbers up to 11 are teammates; 14 prints as "O_3".
    if (number <= 11) {
        return os << "T_" << number;
    }
    return os << "O_" << number - 11;
}

// ball -----------------------------------------------------------------------------------------

BallMessage::BallMessage(const Vector2D& ball_pos, const Vector2D& ball_vel)
    : M_ball_pos(ball_pos),
      M_ball_vel(ball_vel)
{
}

int BallMessage::slength()
{
    // The length comes from the parser, so builder and parser cannot disagree on it.
    return BallMessageParser::slength();
}

char BallMessage::header() const
{
    return BallMessageParser::sheader();
}

bool BallMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "BallMessage")) {
        return false;
    }

    std::string msg;
    // The payload is built in a local string, and its size is checked as well, so a short or
    // failed encoding never reaches the text.
    if (!AudioCodec::i().encodePosVelToStr5(M_ball_pos, M_ball_vel, msg) || msg.size() != 5) {
        errorLine(__LINE__) << " ***ERROR*** BallMessage. " << std::endl;
        dlog.addText(Logger::SENSOR, "BallMessage. error! pos=(%.1f %.1f) vel=(%.1f %.1f)", M_ball_pos.x,
                     M_ball_pos.y, M_ball_vel.x, M_ball_vel.y);
        return false;
    }

    dlog.addText(Logger::SENSOR, "BallMessage. success! pos=(%.1f %.1f) vel=(%.1f %.1f) -> [%s]", M_ball_pos.x,
                 M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& BallMessage::printDebug(std::ostream& os) const
{
    return os << "[Ball]";
}

// pass -----------------------------------------------------------------------------------------

PassMessage::PassMessage(const int receiver_unum, const Vector2D& receive_point, const Vector2D& ball_pos,
                         const Vector2D& ball_vel)
    : M_receiver_unum(receiver_unum),
      M_receive_point(receive_point),
      M_ball_pos(ball_pos),
      M_ball_vel(ball_vel)
{
}

int PassMessage::slength()
{
    return PassMessageParser::slength();
}

char PassMessage::header() const
{
    return PassMessageParser::sheader();
}

bool PassMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "PassMessage")) {
        return false;
    }

    const AudioCodec& codec = AudioCodec::i();
    std::string msg;
    // The receiver and the receive point take the first 4 characters.
    if (!codec.encodeUnumPosToStr4(M_receiver_unum, M_receive_point, msg)) {
        errorLine(__LINE__) << " ***ERROR*** PassMessage.  receiver" << std::endl;
        dlog.addText(Logger::SENSOR, "PassMessage. error! receiver=%d pos=(%.1f %.1f)", M_receiver_unum,
                     M_receive_point.x, M_receive_point.y);
        return false;
    }

    if (!codec.encodePosVelToStr5(M_ball_pos, M_ball_vel, msg)) {
        errorLine(__LINE__) << " ***ERROR*** PassMessage. ball info" << std::endl;
        dlog.addText(Logger::SENSOR, "PassMessage. error! ball_pos=(%.1f %.1f) vel=(%.1f %.1f)", M_ball_pos.x,
                     M_ball_pos.y, M_ball_vel.x, M_ball_vel.y);
        return false;
    }

    // The block is kept only when the two encodings total 9 characters, which with the header
    // gives the 10 the block length promises.
    if (msg.size() != 9) {
        errorLine(__LINE__) << " ***ERROR*** PassMessage. length" << std::endl;
        dlog.addText(Logger::SENSOR, "PassMessage. error! illegal message length = %d [%s] ",
                     static_cast<int>(msg.size()), msg.c_str());
        return false;
    }

    dlog.addText(Logger::SENSOR,
                 "PassMessage. success! receiver=%d recv_pos=(%.1f %.1f) bpos(%.1f %.1f) bvel(%.1f %.1f) -> [%s]",
                 M_receiver_unum, M_receive_point.x, M_receive_point.y, M_ball_pos.x, M_ball_pos.y, M_ball_vel.x,
                 M_ball_vel.y, msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& PassMessage::printDebug(std::ostream& os) const
{
    return os << "[Pass:" << M_receiver_unum << ']';
}

// intercept ------------------------------------------------------------------------------------

InterceptMessage::InterceptMessage(const bool our, const int unum, const int cycle)
    : M_our(our),
      M_unum(unum),
      M_cycle(cycle)
{
}

int InterceptMessage::slength()
{
    return InterceptMessageParser::slength();
}

char InterceptMessage::header() const
{
    return InterceptMessageParser::sheader();
}

bool InterceptMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "InterceptMessage")) {
        return false;
    }

    // Opponents are shifted by 11, so opponent 4 becomes 15; a long long prevents the shift from
    // overflowing for a huge number.
    const long long code = (M_our ? M_unum : M_unum + 11LL);
    const int size = AudioCodec::CHAR_SIZE;
    // Both values must be indices into the codec's character map of CHAR_SIZE entries; a negative
    // value or one at or above that size is refused.
    if (code < 0 || size <= code || M_cycle < 0 || size <= M_cycle) {
        errorLine(__LINE__) << " ***ERROR*** InterceptMessage."
                            << " Exception caught! Failed to encode cycle = " << M_cycle << std::endl;
        dlog.addText(Logger::SENSOR, "InterceptMessage. error! unum = %d, cycle = %d", M_unum, M_cycle);
        return false;
    }

    const std::vector<char>& chars = AudioCodec::i().intToCharMap();
    // Each value becomes exactly one character, giving the 3-character block with the header.
    const char unum_char = chars[static_cast<std::size_t>(code)];
    const char cycle_char = chars[static_cast<std::size_t>(M_cycle)];

    dlog.addText(Logger::SENSOR, "InterceptMessage. success! %s unum = %d, cycle = %d -> [%c%c]",
                 (M_our ? "our" : "opp"), M_unum, M_cycle, unum_char, cycle_char);
    to += header();
    to += unum_char;
    to += cycle_char;
    return true;
}

std::ostream& InterceptMessage::printDebug(std::ostream& os) const
{
    // An opponent is shown with a negative number, so ours 5 prints "5" and opponent 5 prints
    // "-5".
    return os << "[Intercept " << (M_our ? M_unum : -M_unum) << ':' << M_cycle << ']';
}

} // namespace vorn
