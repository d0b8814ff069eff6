/*
 * Three decoders turn one block of a teammate's say message into entries of the shared audio
 * memory. The ball block carries position and velocity in five characters; the pass block carries
 * a receiver and point in four, followed by the ball in five; the intercept block carries two
 * single characters. Each parse answers 0 when the header character is not its own, checks the
 * length before reading, and decodes through the AudioCodec singleton. It stores only after every
 * field has decoded; the direction argument is unused.
 */
#include <vorn/common/say_message_parser.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/logger.h>

#include <cassert>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

namespace vorn {

SayMessageParser::~SayMessageParser() = default;

BallMessageParser::BallMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    // assert is compiled out under NDEBUG, so the non-null rule then rests on the caller alone.
    assert(M_memory);
}

int BallMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    // 0 rather than -1: a block of another kind is not an error for this parser.
    if (!msg || *msg != sheader()) {
        return 0;
    }

    // Checked before the substring below, which reads five characters past the header and must not
    // run past the terminator.
    if (std::strlen(msg) < static_cast<std::size_t>(slength())) {
        std::cerr << "***ERROR*** BallMessageParser::parse()"
                  << " Illegal ball message [" << msg << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "BallMessageParser: Illegal ball info [%s]", msg);
        return -1;
    }

    Vector2D ball_pos;
    Vector2D ball_vel;
    if (!AudioCodec::i().decodeStr5ToPosVel(std::string(msg + 1, 5), &ball_pos, &ball_vel)) {
        std::cerr << "***ERROR*** BallMessageParser::parse()"
                  << " Failed to decode ball [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "BallMessageParser: Failed to decode Ball Info [%s]", msg + 1);
        return -1;
    }

    dlog.addText(Logger::SENSOR, "BallMessageParser::parse() success! pos(%.1f %.1f) vel(%.1f %.1f)", ball_pos.x,
                 ball_pos.y, ball_vel.x, ball_vel.y);
    // Stored under the sender at the current time; nothing is stored on any failure above.
    M_memory->setBall(sender, ball_pos, ball_vel, current);
    // The length consumed: the header and the five encoded characters.
    return slength();
}

PassMessageParser::PassMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int PassMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "PassMessageParser::parse()"
                  << " Illegal pass pass message [" << msg << "] len = " << len << std::endl;
        dlog.addText(Logger::SENSOR, "PassMessageParser Failed to decode Pass Info [%s]", msg);
        return -1;
    }

    int receiver = 0;
    Vector2D receive_pos;
    // Characters 1 to 4 hold the receiver and receive point, and 5 to 9 the ball; the length check
    // above covers both substrings.
    if (!AudioCodec::i().decodeStr4ToUnumPos(std::string(msg + 1, 4), &receiver, &receive_pos)) {
        std::cerr << "PassMessageParser::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "PassMessageParser: Failed to decode Pass Info [%s]", msg + 1);
        return -1;
    }

    Vector2D ball_pos;
    Vector2D ball_vel;
    if (!AudioCodec::i().decodeStr5ToPosVel(std::string(msg + 5, 5), &ball_pos, &ball_vel)) {
        std::cerr << "***ERROR*** PassMessageParser::parse()"
                  << " Failed to decode ball [" << msg + 5 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "PassMessageParser: Failed to decode Ball Info [%s]", msg + 5);
        return -1;
    }

    dlog.addText(Logger::SENSOR,
                 "PassMessageParser::parse() success! receiver %d recv_pos(%.1f %.1f) bpos(%.1f %.1f) bvel(%.1f %.1f)",
                 receiver, receive_pos.x, receive_pos.y, ball_pos.x, ball_pos.y, ball_vel.x, ball_vel.y);
    // The receiver is the value's low four bits, 0 to 15: 0 and 12 to 15 name no teammate, so
    // every reader compares it with a uniform number and never indexes by it.
    M_memory->setPass(sender, receiver, receive_pos, current);
    // Written only after both decodes, so a failed ball decode leaves neither the pass nor the
    // ball stored.
    M_memory->setBall(sender, ball_pos, ball_vel, current);
    return slength();
}

InterceptMessageParser::InterceptMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int InterceptMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    if (std::strlen(msg) < static_cast<std::size_t>(slength())) {
        std::cerr << "InterceptMessageParser::parse()"
                  << " Illegal message = [" << msg << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "AudioSensor: Failed to decode intercept info [%s]", msg);
        return -1;
    }

    const AudioCodec& codec = AudioCodec::i();
    // One character each for number and cycle, which is why the block is three long; number 0 and
    // anything above 22 are refused.
    const int number = codec.digit(msg[1]);
    if (number < 1 || 22 < number) {
        std::cerr << "InterceptMessageParser::parse() "
                  << " Illegal player number. message = [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "InterceptMessageParser: Failed to decode intercept info [%s]", msg + 1);
        return -1;
    }

    const int cycle = codec.digit(msg[2]);
    // Only a negative cycle is refused; no upper bound is checked.
    if (cycle < 0) {
        std::cerr << "InterceptMessageParser::parse() "
                  << " Illegal cycle. message = [" << msg + 2 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "InterceptMessageParser: Failed to decode intercept info [%s]", msg + 2);
        return -1;
    }

    dlog.addText(Logger::SENSOR, "InterceptMessageParser: success! number=%d cycle=%d", number, cycle);
    M_memory->setIntercept(sender, number, cycle, current);
    return slength();
}

} // namespace vorn
