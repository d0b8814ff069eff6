/*
 * Builds the say-message blocks for the speaker itself, one teammate and one opponent, each a
 * header character followed by four characters from AudioCodec. Each toStr quantises its fields
 * into integer indices and packs them into one int64 as a mixed-radix number: each step multiplies
 * by the next field's range and adds that field's index. The last field added is the least
 * significant digit, so a decoder must peel fields off in reverse order. Length and header come
 * from the matching parser classes, so builder and parser agree on the block format.
 */
#include <vorn/player/self_message.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_math.h>
#include <vorn/common/logger.h>
#include <vorn/common/self_message_parser.h>
#include <vorn/common/server_param.h>

#include <cstdint>
#include <iostream>

namespace vorn {

using audio::clampIndex;
using audio::clampValue;

namespace {

// Value of the shared "T"/"O" layout: number, x, y, body.
std::int64_t playerBodyValue(const int unum, const Vector2D& pos, const AngleDeg& body)
{
    // Uniform number 1..11 becomes digit 0..10. Position is in 0.7 steps (151 x and 98 y cells)
    // and body in 2-degree steps (180 cells), so the largest value is 11*151*98*180 - 1 =
    // 29300039.
    std::int64_t value = unum - 1;
    // Clamping to ±52.49 rather than ±52.5 keeps the quotient below 151: (52.49 + 52.5) / 0.7 =
    // 149.98.
    value = value * 151 + clampIndex((clampValue(pos.x, -52.49, 52.49) + 52.5) / 0.7, 0, 150);
    value = value * 98 + clampIndex((clampValue(pos.y, -33.99, 33.99) + 34.0) / 0.7, 0, 97);
    // Body plus 180 is held to 0..358.9 and halved, giving a 0..179 index, so -180 and 180 never
    // both reach index 180.
    value = value * 180 + clampIndex(clampValue(body.degree() + 180.0, 0.0, 358.9) * 0.5, 0, 179);
    return value;
}

} // namespace

// self -----------------------------------------------------------------------------------------

SelfMessage::SelfMessage(const Vector2D& self_pos, const AngleDeg& self_body, const double& self_stamina)
    : M_self_pos(self_pos),
      M_self_body(self_body),
      M_self_stamina(self_stamina)
{
}

// Delegates to the parser so both sides use one length.
int SelfMessage::slength()
{
    return SelfMessageParser::slength();
}

char SelfMessage::header() const
{
    return SelfMessageParser::sheader();
}

bool SelfMessage::toStr(std::string& to) const
{
    // Checked first, so a full buffer fails without computing or logging anything else.
    if (!fitsIn(to, slength(), "SelfMessage")) {
        return false;
    }

    // Stamina as a fraction of the server maximum. The clamp below keeps 0..1 and maps it to 11
    // levels: a rate of 0.55 gives 5.5, stored as level 5 or 6 depending on how clampIndex rounds.
    const double stamina_rate = M_self_stamina / ServerParam::i().staminaMax();

    // Finer 0.4 grid than the teammate/opponent blocks: 264 x cells and 171 y cells. Body gets 60
    // cells of 6 degrees, and stamina 11 levels, for 264*171*60*11 = 29795040 values in all.
    std::int64_t value = clampIndex((clampValue(M_self_pos.x, -52.5, 52.5) + 52.5) / 0.4, 0, 263);
    value = value * 171 + clampIndex((clampValue(M_self_pos.y, -34.0, 34.0) + 34.0) / 0.4, 0, 170);
    value = value * 60 + clampIndex((M_self_body.degree() + 180.0) / 6.0, 0, 59);
    value = value * 11 + clampIndex(clampValue(stamina_rate, 0.0, 1.0) * 10.0, 0, 10);

    std::string msg;
    // Any encoding that is not exactly four characters is rejected, so the block always has the
    // header plus four characters.
    if (!AudioCodec::i().encodeInt64ToStr(value, 4, msg) || msg.size() != 4) {
        errorLine(__LINE__) << " ***ERROR*** SelfMessage. " << std::endl;
        dlog.addText(Logger::SENSOR, "SelfMessage. error! pos=(%.1f %.1f) body=%.1f stamina=%f", M_self_pos.x,
                     M_self_pos.y, M_self_body.degree(), M_self_stamina);
        return false;
    }

    dlog.addText(Logger::SENSOR, "SelfMessage. success!. pos=(%.1f %.1f) body=%.1f stamina_rate=%f-> [%s]",
                 M_self_pos.x, M_self_pos.y, M_self_body.degree(), stamina_rate, msg.c_str());
    // The header and payload are appended only after a successful encode, so `to` is left
    // unchanged on every failure path.
    to += header();
    to += msg;
    return true;
}

std::ostream& SelfMessage::printDebug(std::ostream& os) const
{
    return os << "[Self]";
}

// teammate -------------------------------------------------------------------------------------

TeammateMessage::TeammateMessage(const int unum, const Vector2D& player_pos, const AngleDeg& player_body)
    : M_unum(unum),
      M_player_pos(player_pos),
      M_player_body(player_body)
{
}

int TeammateMessage::slength()
{
    return TeammateMessageParser::slength();
}

char TeammateMessage::header() const
{
    return TeammateMessageParser::sheader();
}

bool TeammateMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "TeammateMessage")) {
        return false;
    }

    // The unum is checked before encoding because playerBodyValue stores unum-1 as its leading
    // digit; a value outside 1..11 would overlap another block's range.
    if (M_unum < 1 || 11 < M_unum) {
        errorLine(__LINE__) << " ***ERROR*** TeammateMessage. illegal unum = " << M_unum << std::endl;
        dlog.addText(Logger::SENSOR, "TeammateMessage. illegal unum = %d", M_unum);
        return false;
    }

    std::string msg;
    // Teammate and opponent blocks share one packing; only the header character tells them apart.
    if (!AudioCodec::i().encodeInt64ToStr(playerBodyValue(M_unum, M_player_pos, M_player_body), 4, msg)
        || msg.size() != 4) {
        errorLine(__LINE__) << " ***ERROR*** TeammateMessage. " << std::endl;
        dlog.addText(Logger::SENSOR, "TeammateMessage. error! unum=%d pos=(%.1f %.1f) body=%.1f", M_unum,
                     M_player_pos.x, M_player_pos.y, M_player_body.degree());
        return false;
    }

    dlog.addText(Logger::SENSOR, "TeammateMessage. success!. unum = %d pos=(%.1f %.1f) body=%.1f -> [%s]", M_unum,
                 M_player_pos.x, M_player_pos.y, M_player_body.degree(), msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& TeammateMessage::printDebug(std::ostream& os) const
{
    return os << "[Teammate:" << M_unum << ']';
}

// opponent -------------------------------------------------------------------------------------

OpponentMessage::OpponentMessage(const int unum, const Vector2D& player_pos, const AngleDeg& player_body)
    : M_unum(unum),
      M_player_pos(player_pos),
      M_player_body(player_body)
{
}

int OpponentMessage::slength()
{
    return OpponentMessageParser::slength();
}

char OpponentMessage::header() const
{
    return OpponentMessageParser::sheader();
}

bool OpponentMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "OpponentMessage")) {
        return false;
    }

    // The same 1..11 range as teammates, numbered within the opponent team.
    if (M_unum < 1 || 11 < M_unum) {
        errorLine(__LINE__) << " ***ERROR*** OpponentMessage. illegal unum = " << M_unum << std::endl;
        dlog.addText(Logger::SENSOR, "OpponentMessage. illegal unum = %d", M_unum);
        return false;
    }

    std::string msg;
    if (!AudioCodec::i().encodeInt64ToStr(playerBodyValue(M_unum, M_player_pos, M_player_body), 4, msg)
        || msg.size() != 4) {
        errorLine(__LINE__) << " ***ERROR*** OpponentMessage. " << std::endl;
        dlog.addText(Logger::SENSOR, "OpponentMessage. error! unum=%d pos=(%.1f %.1f) body=%.1f", M_unum,
                     M_player_pos.x, M_player_pos.y, M_player_body.degree());
        return false;
    }

    dlog.addText(Logger::SENSOR, "OpponentMessage. success!. unum = %d pos=(%.1f %.1f) body=%.1f -> [%s]", M_unum,
                 M_player_pos.x, M_player_pos.y, M_player_body.degree(), msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& OpponentMessage::printDebug(std::ostream& os) const
{
    return os << "[Opponent:" << M_unum << ']';
}

} // namespace vorn
