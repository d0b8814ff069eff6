/*
 * Three decoders for say-message blocks that each describe one player: the sender itself with its
 * stamina, a teammate, or an opponent. Every block is a header character followed by four
 * characters that the AudioCodec singleton turns into one integer. Successive takeField calls then
 * draw fields from that integer, which are scaled into positions and a body angle. The teammate
 * and opponent blocks share that layout through decodePlayerBody and differ only in the number
 * they are filed under. Results go to the shared audio memory under the sender and the current
 * time.
 */
#include <vorn/common/self_message_parser.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_math.h>
#include <vorn/common/logger.h>
#include <vorn/common/server_param.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

namespace vorn {

using audio::takeField;

namespace {

// Decodes the shared "T"/"O" layout; false (after the error line and record) when a character is
// outside the alphabet.
bool decodePlayerBody(const char* msg, const char* class_name, int* unum, Vector2D* pos, AngleDeg* body)
{
    std::int64_t value = 0;
    if (!AudioCodec::i().decodeStrToInt64(std::string(msg + 1, 4), &value)) {
        std::cerr << class_name << "::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "%s: Failed to decode Player Info [%s]", class_name, msg + 1);
        return false;
    }

    *body = AngleDeg(static_cast<double>(takeField(value, 180)) * 2.0 - 180.0);
    // Fields come out in the order body, y, x, then the remainder for the number. A body field of
    // 90 gives 0 degrees in 2-degree steps; a y field of 0 gives -34 and 50 gives 1.0; an x field
    // of 75 gives 0.0, all in steps of 0.7. A remainder of 0 gives number 1 and 10 gives 11.
    pos->y = static_cast<double>(takeField(value, 98)) * 0.7 - 34.0;
    pos->x = static_cast<double>(takeField(value, 151)) * 0.7 - 52.5;
    *unum = static_cast<int>(value % 11) + 1;
    return true;
}

} // namespace

// self -----------------------------------------------------------------------------------------

SelfMessageParser::SelfMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int SelfMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    // Only the length is checked here, and unlike the decode failure below a short block writes no
    // debug log line.
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "SelfMessageParser::parse()"
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        return -1;
    }

    std::int64_t value = 0;
    if (!AudioCodec::i().decodeStrToInt64(std::string(msg + 1, 4), &value)) {
        std::cerr << "SelfMessageParser::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "SelfMessageParser: Failed to decode Player Info [%s]", msg + 1);
        return -1;
    }

    // The stamina field times staminaMax/10: a field of 10 reports full stamina and 5 half,
    // measured by the receiver's own ServerParam.
    const double stamina = static_cast<double>(takeField(value, 11)) * ServerParam::i().staminaMax() / 10.0;
    // Body in 6-degree steps and position in steps of 0.4, finer than the 0.7 of teammate and
    // opponent blocks. A body field of 30 gives 0 degrees; an x field of 131 gives -0.1.
    const AngleDeg body(static_cast<double>(takeField(value, 60)) * 6.0 - 180.0);
    Vector2D pos;
    pos.y = static_cast<double>(takeField(value, 171)) * 0.4 - 34.0;
    pos.x = static_cast<double>(takeField(value, 264)) * 0.4 - 52.5;

    dlog.addText(Logger::SENSOR, "SelfMessageParser: success! unum = %d  pos(%.1f %.1f) body=%.1f stamina=%f", sender,
                 pos.x, pos.y, body.degree(), stamina);
    // The sender is both the reporter and the player described.
    M_memory->setPlayer(sender, sender, pos, body.degree(), stamina, current);
    return slength();
}

// teammate -------------------------------------------------------------------------------------

TeammateMessageParser::TeammateMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int TeammateMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "TeammateMessageParser::parse()"
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        return -1;
    }

    int unum = 0;
    Vector2D pos;
    AngleDeg body;
    if (!decodePlayerBody(msg, "TeammateMessageParser", &unum, &pos, &body)) {
        return -1;
    }

    dlog.addText(Logger::SENSOR, "TeammateMessageParser: success! unum = %d  pos(%.1f %.1f) body %.1f", unum, pos.x,
                 pos.y, body.degree());
    // The block carries no stamina, so -1.0 is passed in its place.
    M_memory->setPlayer(sender, unum, pos, body.degree(), -1.0, current);
    return slength();
}

// opponent -------------------------------------------------------------------------------------

OpponentMessageParser::OpponentMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int OpponentMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "OpponentMessageParser::parse()"
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        return -1;
    }

    int unum = 0;
    Vector2D pos;
    AngleDeg body;
    if (!decodePlayerBody(msg, "OpponentMessageParser", &unum, &pos, &body)) {
        return -1;
    }

    dlog.addText(Logger::SENSOR, "OpponentMessageParser: success! unum = %d  pos(%.1f %.1f) body %.1f", unum, pos.x,
                 pos.y, body.degree());
    // Decoded numbers 1 to 11 are filed as 12 to 22.
    M_memory->setPlayer(sender, unum + 11, pos, body.degree(), -1.0, current);
    return slength();
}

} // namespace vorn
