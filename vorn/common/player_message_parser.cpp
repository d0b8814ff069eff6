/*
 * Decodes the "P", "Q" and "R" say blocks, which carry one, two or three player numbers with field
 * positions, and stores each player into the shared audio memory under the sender. All three parse
 * methods take one path: a header check, then decodePlayers for the length test and the conversion
 * of the block into one 64-bit value, then one setPlayer call per decoded player in block order.
 * Each parse returns 0 when the block is not its own, -1 on a short or undecodable block, and its
 * block length on success, so the caller can move past it.
 */
#include <vorn/common/player_message_parser.h>

#include <vorn/common/audio_codec.h>
#include <vorn/common/audio_math.h>
#include <vorn/common/logger.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

namespace vorn {

using audio::takeField;

namespace {

// Sizes the scratch arrays in every parse; decodePlayers must never get a count above this, or it
// writes past their end.
constexpr int MAX_PLAYERS = 3;

// Checks the length and decodes count players of the block in msg into unums and positions, first player
// first. Returns false after the error line (and record) when the text is short or undecodable.
bool decodePlayers(const char* msg, const int count, const char* class_name, std::array<int, MAX_PLAYERS>& unums,
                   std::array<Vector2D, MAX_PLAYERS>& positions)
{
    // Three characters per player plus the header: 4, 7 and 10 for one, two and three players, the
    // same values as the slength() of P, Q and R.
    const std::size_t block_length = static_cast<std::size_t>(count) * 3 + 1;
    const std::size_t len = std::strlen(msg);
    // Longer text is accepted; only the first block_length characters are decoded, and the rest is
    // left for the caller.
    if (len < block_length) {
        std::cerr << class_name << "::parse()"
                  << " Illegal message [" << msg << "] len = " << len << std::endl;
        return false;
    }

    std::int64_t value = 0;
    // The header character is skipped, and exactly the 3 × count characters after it form one
    // number.
    if (!AudioCodec::i().decodeStrToInt64(std::string(msg + 1, block_length - 1), &value)) {
        std::cerr << class_name << "::parse()"
                  << " Failed to parse [" << msg + 1 << "]" << std::endl;
        dlog.addText(Logger::SENSOR, "%s: Failed to decode Player Info [%s]", class_name, msg + 1);
        return false;
    }

    // Fields come off the value in the order y, x, number, and the first fields taken fill the
    // last player's slot. Scale examples: a y field of 54 gives 54 × 0.63 − 34.0 = 0.02, an x
    // field of 0 gives −52.5, and a number field of 0 gives player 1.
    for (int k = count - 1; k >= 0; --k) {
        const std::size_t i = static_cast<std::size_t>(k);
        positions[i].y = static_cast<double>(takeField(value, 109)) * 0.63 - 34.0;
        positions[i].x = static_cast<double>(takeField(value, 168)) * 0.63 - 52.5;
        unums[i] = static_cast<int>(takeField(value, 22)) + 1;
    }
    return true;
}

} // namespace

// one player -----------------------------------------------------------------------------------

OnePlayerMessageParser::OnePlayerMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    // Checked only in builds without NDEBUG; parse dereferences M_memory with no further test.
    assert(M_memory);
}

int OnePlayerMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    // A return of 0 tells the caller the block belongs to another parser; a null message is
    // treated the same way.
    if (!msg || *msg != sheader()) {
        return 0;
    }

    std::array<int, MAX_PLAYERS> unums{};
    std::array<Vector2D, MAX_PLAYERS> positions{};
    if (!decodePlayers(msg, 1, "OnePlayerMessageParser", unums, positions)) {
        // Nothing is stored when decoding fails.
        return -1;
    }

    dlog.addText(Logger::SENSOR, "OnePlayerMessageParser: success! unum = %d  pos(%.1f %.1f)", unums[0],
                 positions[0].x, positions[0].y);
    // The sender is passed on with the player; the dir argument is ignored by all three parsers.
    M_memory->setPlayer(sender, unums[0], positions[0], current);
    // The returned length, 4, lets the caller step to the next block.
    return slength();
}

// two players ----------------------------------------------------------------------------------

TwoPlayerMessageParser::TwoPlayerMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int TwoPlayerMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    std::array<int, MAX_PLAYERS> unums{};
    std::array<Vector2D, MAX_PLAYERS> positions{};
    if (!decodePlayers(msg, 2, "TwoPlayerMessageParser", unums, positions)) {
        return -1;
    }

    dlog.addText(Logger::SENSOR, "TwoPlayerMessageParser: success! (unum=%d (%.2f %.2f)), (unum=%d (%.2f %.2f)) ",
                 unums[0], positions[0].x, positions[0].y, unums[1], positions[1].x, positions[1].y);
    M_memory->setPlayer(sender, unums[0], positions[0], current);
    // Stored in block order, so when both entries give the same number, the second position is the
    // one set last.
    M_memory->setPlayer(sender, unums[1], positions[1], current);
    return slength();
}

// three players --------------------------------------------------------------------------------

ThreePlayerMessageParser::ThreePlayerMessageParser(std::shared_ptr<AudioMemory> memory)
    : M_memory(std::move(memory))
{
    assert(M_memory);
}

int ThreePlayerMessageParser::parse(const int sender, const double&, const char* msg, const GameTime& current)
{
    if (!msg || *msg != sheader()) {
        return 0;
    }

    std::array<int, MAX_PLAYERS> unums{};
    std::array<Vector2D, MAX_PLAYERS> positions{};
    if (!decodePlayers(msg, 3, "ThreePlayerMessageParser", unums, positions)) {
        return -1;
    }

    dlog.addText(Logger::SENSOR,
                 "ThreePlayerMessageParser: success! (unum=%d (%.2f %.2f)), (unum=%d (%.2f %.2f)),"
                 " (unum=%d (%.2f %.2f)) ",
                 unums[0], positions[0].x, positions[0].y, unums[1], positions[1].x, positions[1].y, unums[2],
                 positions[2].x, positions[2].y);
    M_memory->setPlayer(sender, unums[0], positions[0], current);
    M_memory->setPlayer(sender, unums[1], positions[1], current);
    M_memory->setPlayer(sender, unums[2], positions[2], current);
    return slength();
}

} // namespace vorn
