/*
 * Decodes short coded say messages (offside line, defense line, wait request, pass request,
 * stamina, recovery and dribble target) and stores each result for the sending player in a shared
 * AudioMemory, stamped with the current game time. Every parser has the same shape: its
 * constructor takes shared ownership of the memory, and parse returns 0 when msg is null or lacks
 * its header character. It returns -1 after reporting a malformed message to standard error, and
 * slength() after storing. AudioCodec turns one character into a fraction, or three characters
 * into a position or an integer, which each parser scales into field coordinates or stores as is.
 */
#include <vorn/common/offside_line_message_parser.h>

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

// offside line ---------------------------------------------------------------------------------

OffsideLineMessageParser::OffsideLineMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    // The memory must be non-null; the assert only checks this in builds without NDEBUG.
    assert(M_memory);
}

// The unnamed double parameter is not read by this or any other parser here.
int OffsideLineMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    // A null or foreign-header message gives 0, kept apart from the -1 that a malformed message of
    // this kind gives.
    if (!msg || *msg != sheader()) {
        return 0;
    }

    // The length check comes before any read of the payload after the header character.
    if (std::strlen(msg) < static_cast<std::size_t>(slength())) {
        std::cerr << "OffsideLineMessageParser::parse()"
                  << " Illegal message [" << msg << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "OffsideLineMessageParser: Failed to decode Offside Line Info [%s]", msg);
        return -1;
    }

    const double rate = AudioCodec::i().decodeCharToPercentage(msg[1]);
    if (rate == AudioCodec::ERROR_VALUE) {
        std::cerr << "OffsideLineMessageParser::parse()"
                  << " Failed to read offside line" << std::endl;
        dlog.addText(Logger::SENSOR, "OffsideLineMessageParser: Failed to decode Offside Line Info [%s]", msg + 1);
        return -1;
    }

    // The rate is a fraction: x = 42 * rate + 10 maps 0 to 10, 0.5 to 31 and 1 to 52.
    const double x = 42.0 * rate + 10.0;
    dlog.addText(Logger::SENSOR, "OffsideLineMessageParser: success! x=%.1f rate=%.3f", x, rate);
    M_memory->setOffsideLine(sender, x, current);
    return slength();
}

// defense line ---------------------------------------------------------------------------------

DefenseLineMessageParser::DefenseLineMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int DefenseLineMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    if (std::strlen(msg) < static_cast<std::size_t>(slength())) {
        std::cerr << "DefenseLineMessageParser::parse()"
                  << " Illegal message [" << msg << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "DefenseLineMessageParser: Failed to decode Defense Line Info [%s]", msg);
        return -1;
    }

    const double rate = AudioCodec::i().decodeCharToPercentage(msg[1]);
    if (rate == AudioCodec::ERROR_VALUE) {
        std::cerr << "DefenseLineMessageParser::parse()"
                  << " Failed to read defense line [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "DefenseLineMessageParser: Failed to decode Defense Line Info [%s]", msg + 1);
        return -1;
    }

    // This maps rate 0 to -52, 0.5 to -31 and 1 to -10, which mirrors the offside range of 10 to
    // 52 across x = 0.
    const double x = 42.0 * rate - 52.0;
    dlog.addText(Logger::SENSOR, "DefenseLineMessageParser::parse() success! x=%.1f rate=%.3f", x, rate);
    M_memory->setDefenseLine(sender, x, current);
    return slength();
}

// wait request ---------------------------------------------------------------------------------

WaitRequestMessageParser::WaitRequestMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int WaitRequestMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    // No payload follows the header, so there is no length check; the header alone stores the
    // request.
    M_memory->setWaitRequest(sender, current);
    return slength();
}

// pass request ---------------------------------------------------------------------------------

PassRequestMessageParser::PassRequestMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int PassRequestMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    // A short pass request is reported only to standard error, not to the debug log.
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "PassRequestMessageParser::parse()"
                  << " Illegal pass request message [" << msg << "] len = " << len << std::endl;
        return -1;
    }

    Vector2D pos;
    // The three characters after the header hold the requested position; on a failed decode
    // nothing is stored.
    if (!AudioCodec::i().decodeStr3ToPos(std::string(msg + 1, 3), &pos)) {
        std::cerr << "PassRequestMessage::parse()"
                  << " Failed to decode pass request potiiton. [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "AudioSensor: Failed to decode hey pass potiiton");
        return -1;
    }

    dlog.addText(Logger::SENSOR, "PassRequestMessageParser: success! sender = %d  request pos = (%.2f %.2f)", sender,
                 pos.x, pos.y);
    M_memory->setPassRequest(sender, pos, current);
    return slength();
}

// stamina --------------------------------------------------------------------------------------

StaminaMessageParser::StaminaMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int StaminaMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    if (std::strlen(msg) < static_cast<std::size_t>(slength())) {
        std::cerr << "StaminaMessageParser::parse()"
                  << " Illegal message [" << msg << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "StaminaMessageParser: Failed to decode Stamina Rate [%s]", msg);
        return -1;
    }

    const double rate = AudioCodec::i().decodeCharToPercentage(msg[1]);
    // Instead of comparing with ERROR_VALUE, any rate outside 0 to 1.00001 is rejected. The small
    // slack lets a decoded fraction just above 1 pass.
    if (rate < 0.0 || 1.00001 < rate) {
        std::cerr << "StaminaMessageParser::parser()"
                  << " Failed to read stamina rate [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "StaminaMessageParser: Failed to decode Stamina Rate [%s]", msg + 1);
        return -1;
    }

    // The logged stamina is rate times staminaMax: with a maximum of 8000, a rate of 0.5 logs
    // 4000.0. Only the rate is stored.
    dlog.addText(Logger::SENSOR, "StaminaMessageParser::parse() success! rate=%f stamina=%.1f", rate,
                 rate * ServerParam::i().staminaMax());
    M_memory->setStamina(sender, rate, current);
    return slength();
}

// recovery -------------------------------------------------------------------------------------

RecoveryMessageParser::RecoveryMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int RecoveryMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    if (std::strlen(msg) < static_cast<std::size_t>(slength())) {
        std::cerr << "RecoveryMessageParser::parse()"
                  << " Illegal message [" << msg << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "RecoveryMessageParser: Failed to decode Recovery Rate [%s]", msg);
        return -1;
    }

    const double rate = AudioCodec::i().decodeCharToPercentage(msg[1]);
    if (rate == AudioCodec::ERROR_VALUE) {
        std::cerr << "RecoveryMessageParser::parser()"
                  << " Failed to read recovery rate [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "RecoveryMessageParser: Failed to decode Recovery Rate [%s]", msg + 1);
        return -1;
    }

    const ServerParam& param = ServerParam::i();
    // The logged recovery runs from recoverMin at rate 0 to recoverInit at rate 1, halfway between
    // them at 0.5. Only the rate is stored.
    dlog.addText(Logger::SENSOR, "RecoverMessageParser::parse() success! rate=%f recovery=%.3f", rate,
                 rate * (param.recoverInit() - param.recoverMin()) + param.recoverMin());
    M_memory->setRecovery(sender, rate, current);
    return slength();
}

// dribble --------------------------------------------------------------------------------------

DribbleMessageParser::DribbleMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int DribbleMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    const std::size_t len = std::strlen(msg);
    if (len < static_cast<std::size_t>(slength())) {
        std::cerr << "DribbleMessageParser::parse()"
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        return -1;
    }

    std::int64_t value = 0;
    // The three characters after the header decode to one integer that packs count, y and x
    // together.
    if (!AudioCodec::i().decodeStrToInt64(std::string(msg + 1, 3), &value)) {
        std::cerr << "DribbleMessageParser::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "DribbleMessageParser: Failed to decode Dribble Info [%s]", msg + 1);
        return -1;
    }

    // Count is taken first, then y, and whatever is left of value becomes x, so these calls must
    // stay in this order. A count field of 0 gives a count of 1.
    const int count = static_cast<int>(takeField(value, 10)) + 1;
    const std::int64_t y_digit = takeField(value, 136);
    // No modulo on x: three characters hold x digits up to 297, 96 m, past the pitch.
    const std::int64_t x_digit = value;

    // Each digit step is half a metre: x_digit 105 and y_digit 68 give (0, 0), and y_digit 0 gives
    // y = -34.
    const Vector2D target(static_cast<double>(x_digit) * 0.5 - 52.5, static_cast<double>(y_digit) * 0.5 - 34.0);
    dlog.addText(Logger::SENSOR, "DribbleMessageParser: success! sender = %d  target_pos=(%.2f %.2f) count=%d",
                 sender, target.x, target.y, count);
    // Stores the target position together with the decoded count.
    M_memory->setDribbleTarget(sender, target, count, current);
    return slength();
}

} // namespace vorn
