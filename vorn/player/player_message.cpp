/*
 * Builds the say messages that carry one, two or three players' uniform numbers and positions.
 * Each toStr checks the room with fitsIn against the length its parser reports, then packs all
 * players into one 64-bit value through encodePlayers. Only on success does it append the parser's
 * header character and the encoded characters, logging each step to the SENSOR debug log. Length
 * and header both come from the matching parser classes, so sender and receiver share one format.
 */
#include <vorn/player/player_message.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_math.h>
#include <vorn/common/logger.h>
#include <vorn/common/player_message_parser.h>

#include <cstdint>
#include <iostream>

namespace vorn {

using audio::clampIndex;
using audio::clampValue;

namespace {

// Folds every player (number, x, y) into one value and encodes it; the caller appends on success.
// precision is the decimals of the positions in the debug records.
bool encodePlayers(const int* unums, const Vector2D* positions, const int count, const char* class_name,
                   const int precision, std::string& payload, std::ostream& (*error_line)(int))
{
    // Mixed-radix packing: each player adds digits of base 22 (number minus 1), 168 (x cell) and
    // 109 (y cell), 402864 values per player; three players stay near 6.5e16, inside the int64
    // range.
    std::int64_t value = 0;
    for (int k = 0; k < count; ++k) {
        // A number outside 1..22 would not fit its base-22 digit, so the whole encode fails and
        // the caller appends nothing.
        if (unums[k] < 1 || 22 < unums[k]) {
            error_line(__LINE__) << " ***ERROR*** " << class_name << ". illegal unum = " << unums[k] << std::endl;
            dlog.addText(Logger::SENSOR, "%s. illegal unum = %d", class_name, unums[k]);
            return false;
        }
        value = value * 22 + (unums[k] - 1);
        // Positions are clamped just inside the pitch to keep the cell in range: x 52.49 gives
        // (52.49 + 52.5) / 0.63 ≈ 166.6 and x 10.0 about 99.2, before clampIndex.
        value = value * 168 + clampIndex((clampValue(positions[k].x, -52.49, 52.49) + 52.5) / 0.63, 0, 167);
        value = value * 109 + clampIndex((clampValue(positions[k].y, -33.99, 33.99) + 34.0) / 0.63, 0, 108);
    }

    // Three characters per player; a result of any other length counts as failure, since the
    // parser reads a fixed length.
    const std::size_t payload_size = static_cast<std::size_t>(count) * 3;
    if (!AudioCodec::i().encodeInt64ToStr(value, static_cast<int>(payload_size), payload)
        || payload.size() != payload_size) {
        error_line(__LINE__) << " ***ERROR*** " << class_name << ". " << std::endl;
        for (int k = 0; k < count; ++k) {
            dlog.addText(Logger::SENSOR, "%s. error! unum=%d pos=(%.*f %.*f)", class_name, unums[k], precision,
                         positions[k].x, precision, positions[k].y);
        }
        return false;
    }
    return true;
}

} // namespace

// one player -----------------------------------------------------------------------------------

OnePlayerMessage::OnePlayerMessage(const int unum, const Vector2D& pos)
    : M_unum(unum),
      M_player_pos(pos)
{
}

int OnePlayerMessage::slength()
{
    return OnePlayerMessageParser::slength();
}

char OnePlayerMessage::header() const
{
    return OnePlayerMessageParser::sheader();
}

bool OnePlayerMessage::toStr(std::string& to) const
{
    // Refused before any encoding when fitsIn rejects this message's length.
    if (!fitsIn(to, slength(), "OnePlayerMessage")) {
        return false;
    }

    std::string msg;
    if (!encodePlayers(&M_unum, &M_player_pos, 1, "OnePlayerMessage", 1, msg, &SayMessage::errorLine)) {
        return false;
    }

    dlog.addText(Logger::SENSOR, "OnePlayerMessage. success!. unum = %d pos=(%.1f %.1f) -> [%s]", M_unum,
                 M_player_pos.x, M_player_pos.y, msg.c_str());
    // This method touches to only here, after encoding succeeded, so a failed call appends
    // nothing.
    to += header();
    to += msg;
    return true;
}

std::ostream& OnePlayerMessage::printDebug(std::ostream& os) const
{
    os << "[1Player:";
    // Only the uniform number is printed, not the position.
    printPlayerTag(os, M_unum);
    return os << ']';
}

// two players ----------------------------------------------------------------------------------

TwoPlayerMessage::TwoPlayerMessage(const int unum0, const Vector2D& pos0, const int unum1, const Vector2D& pos1)
    : M_player_unum{ { unum0, unum1 } },
      M_player_pos{ { pos0, pos1 } }
{
}

int TwoPlayerMessage::slength()
{
    return TwoPlayerMessageParser::slength();
}

char TwoPlayerMessage::header() const
{
    return TwoPlayerMessageParser::sheader();
}

bool TwoPlayerMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "TwoPlayerMessage")) {
        return false;
    }

    std::string msg;
    if (!encodePlayers(M_player_unum.data(), M_player_pos.data(), 2, "TwoPlayerMessage", 1, msg,
                       &SayMessage::errorLine)) {
        return false;
    }

    for (std::size_t k = 0; k < M_player_unum.size(); ++k) {
        dlog.addText(Logger::SENSOR, "TwoPlayerMessage. success!. unum=%d pos=(%.1f %.1f)", M_player_unum[k],
                     M_player_pos[k].x, M_player_pos[k].y);
    }
    dlog.addText(Logger::SENSOR, "--> [%s]", msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& TwoPlayerMessage::printDebug(std::ostream& os) const
{
    os << "[2Player:";
    printPlayerTag(os, M_player_unum[0]);
    os << '|';
    printPlayerTag(os, M_player_unum[1]);
    return os << ']';
}

// three players --------------------------------------------------------------------------------

ThreePlayerMessage::ThreePlayerMessage(const int unum0, const Vector2D& pos0, const int unum1, const Vector2D& pos1,
                                       const int unum2, const Vector2D& pos2)
    : M_player_unum{ { unum0, unum1, unum2 } },
      M_player_pos{ { pos0, pos1, pos2 } }
{
}

int ThreePlayerMessage::slength()
{
    return ThreePlayerMessageParser::slength();
}

char ThreePlayerMessage::header() const
{
    return ThreePlayerMessageParser::sheader();
}

bool ThreePlayerMessage::toStr(std::string& to) const
{
    if (!fitsIn(to, slength(), "ThreePlayerMessage")) {
        return false;
    }

    std::string msg;
    // Precision 2 only affects the positions printed in the error records.
    if (!encodePlayers(M_player_unum.data(), M_player_pos.data(), 3, "ThreePlayerMessage", 2, msg,
                       &SayMessage::errorLine)) {
        return false;
    }

    for (std::size_t k = 0; k < M_player_unum.size(); ++k) {
        dlog.addText(Logger::SENSOR, "ThreePlayerMessage. success!. unum=%d pos=(%.2f %.2f)", M_player_unum[k],
                     M_player_pos[k].x, M_player_pos[k].y);
    }
    dlog.addText(Logger::SENSOR, "--> [%s]", msg.c_str());
    to += header();
    to += msg;
    return true;
}

std::ostream& ThreePlayerMessage::printDebug(std::ostream& os) const
{
    os << "[3Player:";
    printPlayerTag(os, M_player_unum[0]);
    os << '|';
    printPlayerTag(os, M_player_unum[1]);
    os << '|';
    printPlayerTag(os, M_player_unum[2]);
    return os << ']';
}

} // namespace vorn
