/*
 * Encodes short team messages for a player to say. Each toStr() appends a header character and a
 * fixed-length payload to the outgoing string, or returns false and leaves the string as it was.
 * slength() and header() take their values from the matching parser class, so the encoder and the
 * decoder agree on the header and on the length that fitsIn() checks. AudioCodec::i() turns scalar
 * values, scaled to a rate, into one character and returns 0 when it cannot; positions and the
 * dribble value become three characters. Each outcome goes to the debug log, and failures also to
 * the error line.
 */
#include <vorn/player/offside_line_message.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_math.h>
#include <vorn/common/logger.h>
#include <vorn/common/offside_line_message_parser.h>
#include <vorn/common/server_param.h>
#include <vorn/geom/math_util.h>

#include <algorithm>
#include <cstdint>
#include <iostream>

namespace vorn {

using audio::clampIndex;
using audio::clampValue;
using audio::nint;

namespace {

// Used only for display. Example: 12.34 / 0.1 = 123.4, rounded to 123, gives 12.3 up to floating
// error.
double roundToTenth(const double v)
{
    return nint(v / 0.1) * 0.1;
}

} // namespace

// offside line ---------------------------------------------------------------------------------

OffsideLineMessage::OffsideLineMessage(const double& x)
    : M_offside_line_x(x)
{
}

int OffsideLineMessage::slength()
{
    return OffsideLineMessageParser::slength();
}

char OffsideLineMessage::header() const
{
    return OffsideLineMessageParser::sheader();
}

bool OffsideLineMessage::toStr(std::string& to) const
{
    // Lines below x = 10 are not sent at all; this check comes before fitsIn(), so an out-of-range
    // value never touches to.
    if (M_offside_line_x < 10.0) {
        return false;
    }

    if (!fitsIn(to, slength(), "OffsideLineMessage")) {
        return false;
    }

    // Maps x in [10, 52] to a rate in [0, 1], with values above 52 counted as 52; x = 31 gives 21
    // / 42 = 0.5.
    const double rate = (std::min(M_offside_line_x, 52.0) - 10.0) / 42.0;
    const char ch = AudioCodec::i().encodePercentageToChar(rate);
    // A 0 character means the codec rejected the rate, and nothing is appended.
    if (ch == 0) {
        errorLine(__LINE__) << " ***ERROR*** OffsideLineMessage. value = " << M_offside_line_x << std::endl;
        dlog.addText(Logger::SENSOR, "OffsideLineMessage. error! real_x=%.1f, rate=%.3f", M_offside_line_x, rate);
        return false;
    }

    dlog.addText(Logger::SENSOR, "OffsideLineMessage. success! x=%.1f rate=%.3f [%c]", M_offside_line_x, rate, ch);
    // Header first, then the payload character, so to grows by two characters.
    to += header();
    to += ch;
    return true;
}

std::ostream& OffsideLineMessage::printDebug(std::ostream& os) const
{
    return os << "[OffsideLine:" << roundToTenth(M_offside_line_x) << ']';
}

// defense line ---------------------------------------------------------------------------------

DefenseLineMessage::DefenseLineMessage(const double& x)
    : M_defense_line_x(x)
{
}

int DefenseLineMessage::slength()
{
    return DefenseLineMessageParser::slength();
}

char DefenseLineMessage::header() const
{
    return DefenseLineMessageParser::sheader();
}

bool DefenseLineMessage::toStr(std::string& to) const
{
    // Lines beyond MAX_LINE_X are not sent, while values below -52 are clamped instead of refused.
    if (M_defense_line_x > MAX_LINE_X) {
        return false;
    }

    if (!fitsIn(to, slength(), "DefenseLineMessage")) {
        return false;
    }

    // Maps [-52, MAX_LINE_X] linearly onto [0, 1]; x = -52 or lower gives rate 0.
    const double rate = (std::max(M_defense_line_x, -52.0) + 52.0) / (MAX_LINE_X + 52.0);
    const char ch = AudioCodec::i().encodePercentageToChar(rate);
    if (ch == 0) {
        errorLine(__LINE__) << " ***ERROR*** DefenseLineMessage. value = " << M_defense_line_x << std::endl;
        dlog.addText(Logger::SENSOR, "DefenseLineMessage. error! x=%.1f, rate=%.3f", M_defense_line_x, rate);
        return false;
    }

    dlog.addText(Logger::SENSOR, "DefenseLineMessage. success! x=%.1f rate=%.3f -> [%c]", M_defense_line_x, rate,
                 ch);
    to += header();
    to += ch;
    return true;
}

std::ostream& DefenseLineMessage::printDebug(std::ostream& os) const
{
    return os << "[DefenseLine:" << roundToTenth(M_defense_line_x) << ']';
}

// wait request ---------------------------------------------------------------------------------

WaitRequestMessage::WaitRequestMessage() = default;

int WaitRequestMessage::slength()
{
    return WaitRequestMessageParser::slength();
}

char WaitRequestMessage::header() const
{
    return WaitRequestMessageParser::sheader();
}

bool WaitRequestMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "WaitRequestMessage")) {
        return false;
    }

    dlog.addText(Logger::SENSOR, "WaitRequestMessage. success! [w]");
    // No payload: the header character alone is the whole request.
    to += header();
    return true;
}

std::ostream& WaitRequestMessage::printDebug(std::ostream& os) const
{
    return os << "[Wait]";
}

// pass request ---------------------------------------------------------------------------------

PassRequestMessage::PassRequestMessage(const Vector2D& target)
    : M_target_point(target)
{
}

int PassRequestMessage::slength()
{
    return PassRequestMessageParser::slength();
}

char PassRequestMessage::header() const
{
    return PassRequestMessageParser::sheader();
}

bool PassRequestMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "PassRequestMessage")) {
        return false;
    }

    std::string msg;
    // Succeeds only when the codec reports success and yields exactly three characters; otherwise
    // to stays as it was.
    if (!AudioCodec::i().encodePosToStr3(M_target_point, msg) || msg.size() != 3) {
        errorLine(__LINE__) << " ***ERROR*** PassRequestMessage. "
                            << "Failed to encode a pass request message. dash_target="
                            << "(" << M_target_point.x << ", " << M_target_point.y << ")" << std::endl;
        dlog.addText(Logger::SENSOR, "PassRequestMessage. error!. dash_target=(%.1f %.1f)", M_target_point.x,
                     M_target_point.y);
        return false;
    }

    dlog.addText(Logger::SENSOR, "PassRequestMessage. success!. dash_target=(%.1f %.1f) -> [%s]", M_target_point.x,
                 M_target_point.y, msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& PassRequestMessage::printDebug(std::ostream& os) const
{
    return os << "[HeyPass (" << roundToTenth(M_target_point.x) << ',' << roundToTenth(M_target_point.y) << ")]";
}

// stamina --------------------------------------------------------------------------------------

StaminaMessage::StaminaMessage(const double& stamina)
    : M_stamina(stamina)
{
}

int StaminaMessage::slength()
{
    return StaminaMessageParser::slength();
}

char StaminaMessage::header() const
{
    return StaminaMessageParser::sheader();
}

bool StaminaMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "StaminaMessage")) {
        return false;
    }

    // Stamina is sent as its fraction of staminaMax(), so a stamina equal to that maximum gives
    // rate 1.
    const char ch = AudioCodec::i().encodePercentageToChar(M_stamina / ServerParam::i().staminaMax());
    if (ch == 0) {
        errorLine(__LINE__) << " ***ERROR*** Say_Stamina. value = " << M_stamina << std::endl;
        dlog.addText(Logger::SENSOR, "StaminaMessage. error! value= %.1f", M_stamina);
        return false;
    }

    dlog.addText(Logger::SENSOR, "StaminaMessage. success! value= %.1f", M_stamina);
    to += header();
    to += ch;
    return true;
}

std::ostream& StaminaMessage::printDebug(std::ostream& os) const
{
    return os << "[Stamina]";
}

// recovery -------------------------------------------------------------------------------------

RecoveryMessage::RecoveryMessage(const double& recovery)
    : M_recovery(recovery)
{
}

int RecoveryMessage::slength()
{
    return RecoveryMessageParser::slength();
}

char RecoveryMessage::header() const
{
    return RecoveryMessageParser::sheader();
}

bool RecoveryMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "RecoveryMessage")) {
        return false;
    }

    // Equal recover_init and recover_min give a NaN or infinite rate, which the encoder refuses.
    const ServerParam& param = ServerParam::i();
    // Maps recoverMin() to 0 and recoverInit() to 1.
    const double rate = (M_recovery - param.recoverMin()) / (param.recoverInit() - param.recoverMin());
    const char ch = AudioCodec::i().encodePercentageToChar(rate);
    if (ch == 0) {
        errorLine(__LINE__) << " ***ERROR*** RecoveryMessage. value = " << M_recovery << std::endl;
        dlog.addText(Logger::SENSOR, "RecoveryMessage: error!. value = %.1f. rate = %.3f", M_recovery, rate);
        return false;
    }

    dlog.addText(Logger::SENSOR, "RecoveryMessage: success!. value = %.1f. rate = %.3f", M_recovery, rate);
    to += header();
    to += ch;
    return true;
}

std::ostream& RecoveryMessage::printDebug(std::ostream& os) const
{
    return os << "[Recovery]";
}

// dribble --------------------------------------------------------------------------------------

DribbleMessage::DribbleMessage(const Vector2D& target, const int queue_count)
    : M_target_point(target),
      M_queue_count(queue_count)
{
}

int DribbleMessage::slength()
{
    return DribbleMessageParser::slength();
}

char DribbleMessage::header() const
{
    return DribbleMessageParser::sheader();
}

bool DribbleMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "DribbleMessage")) {
        return false;
    }

    // x is clamped to ±52.5 and counted in half-metre steps, giving a digit in 0..210; y is
    // handled the same way from ±34.
    const std::int64_t x_digit = clampIndex((clampValue(M_target_point.x, -52.5, 52.5) + 52.5) * 2.0, 0, 210);
    // The y radix is 136, so y digit 136 (y >= 33.75) would carry into x: keep it at 135.
    const std::int64_t y_digit = clampIndex((clampValue(M_target_point.y, -34.0, 34.0) + 34.0) * 2.0, 0, 135);
    // Kept in 1..10 so that count - 1 fills exactly the last decimal digit.
    const std::int64_t count = bound(1, M_queue_count, 10);
    // Mixed-radix packing puts count - 1 in base 10, y in base 136 and x above them; the largest
    // value is (210 * 136 + 135) * 10 + 9 = 286959. Example: target (0, 0) with count 1 gives
    // digits 105 and 68, and the value is (105 * 136 + 68) * 10 + 0 = 143480.
    const std::int64_t value = (x_digit * 136 + y_digit) * 10 + (count - 1);

    std::string msg;
    // The value must encode to exactly three characters; any other length counts as failure and
    // nothing is appended.
    if (!AudioCodec::i().encodeInt64ToStr(value, 3, msg) || msg.size() != 3) {
        errorLine(__LINE__) << " ***ERROR*** DribbleMessage. target="
                            << "(" << M_target_point.x << ", " << M_target_point.y << ")" << std::endl;
        dlog.addText(Logger::SENSOR, "DribbleMessage. error!. pos=(%.1f %.1f) count=%d, message_length=%d",
                     M_target_point.x, M_target_point.y, M_queue_count, static_cast<int>(msg.size()));
        return false;
    }

    dlog.addText(Logger::SENSOR, "DribbleMessage. success!. pos=(%.1f %.1f) count=%d -> [%s]", M_target_point.x,
                 M_target_point.y, M_queue_count, msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& DribbleMessage::printDebug(std::ostream& os) const
{
    // Prints the queue count as stored, before the 1..10 bound that toStr() applies.
    return os << "[Dribble:" << M_queue_count << ']';
}

} // namespace vorn
