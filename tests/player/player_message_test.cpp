/*
 * Checks that the one-, two- and three-player say messages write fixed text blocks, and that the
 * matching parsers turn those blocks back into AudioMemory player entries with each position moved
 * onto the encoding's grid. Each block test builds a message, checks its debug label, appends the
 * block with toStr, then parses the string into a shared AudioMemory and checks both the consumed
 * length and the heard entries. Further tests cover refusal of bad uniform numbers, a sweep of
 * positions over the pitch within a rounding tolerance, and refusal when the string has no room
 * left for the block.
 */
#include <vorn/player/player_message.h>

#include <vorn/common/player_message_parser.h>

#include "support/debug_label.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using vorn::AudioMemory;
using vorn::GameTime;
using vorn::Vector2D;
using vorn_test::debug_label;

// The decoded coordinates are compared with exact grid points, so the tolerance only has to absorb
// floating-point noise.
constexpr double EPS = 1.0e-9;
// The game time given to every parse in the fixed-block tests; the grid sweep passes its own time
// each round.
const GameTime NOW(5, 0);

// The expected uniform number and decoded position of one heard player, in the order the parser
// stores them.
struct Heard {
    int unum;
    Vector2D pos;
};

// Every entry must have sender 8, the sender passed to each parse call here; body -360 and stamina
// -1 are what the parsers store, since these messages carry neither value.
void expectHeard(const AudioMemory& memory, const std::vector<Heard>& expected)
{
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the stored entries.
    ASSERT_EQ(memory.player().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(memory.player()[k].sender_, 8);
        EXPECT_EQ(memory.player()[k].unum_, expected[k].unum);
        EXPECT_NEAR(memory.player()[k].pos_.x, expected[k].pos.x, EPS);
        EXPECT_NEAR(memory.player()[k].pos_.y, expected[k].pos.y, EPS);
        EXPECT_DOUBLE_EQ(memory.player()[k].body_, -360.0);
        EXPECT_DOUBLE_EQ(memory.player()[k].stamina_, -1.0);
    }
}

TEST(OnePlayerMessage, BlockTextAndHeardValues)
{
    // ((4 x 168) + 83) x 109 + 54 = 82349.
    const vorn::OnePlayerMessage message(5, Vector2D(0, 0));
    EXPECT_EQ(debug_label(message), "[1Player:T_5]");
    std::string to;
    ASSERT_TRUE(message.toStr(to));
    EXPECT_EQ(to, "Pf2Z");

    auto memory = std::make_shared<AudioMemory>();
    vorn::OnePlayerMessageParser parser(memory);
    // The return value is the number of characters consumed, here the whole 4-character block.
    EXPECT_EQ(parser.parse(8, 0.0, to.c_str(), NOW), 4);
    // The sent (0, 0) comes back as (-0.21, 0.02): the parser yields the nearest grid point, not
    // the value that was sent.
    expectHeard(*memory, { { 5, Vector2D(-0.21, 0.02) } });
}

TEST(TwoPlayerMessage, BlockTextAndHeardValues)
{
    // Second player: number 12 -> digit 11, (60, -40) -> x digit 167, y digit 0.
    const vorn::TwoPlayerMessage message(5, Vector2D(0, 0), 12, Vector2D(60, -40));
    EXPECT_EQ(debug_label(message), "[2Player:T_5|O_1]");
    std::string to;
    ASSERT_TRUE(message.toStr(to));
    EXPECT_EQ(to, "Qe?p?2L");

    auto memory = std::make_shared<AudioMemory>();
    vorn::TwoPlayerMessageParser parser(memory);
    EXPECT_EQ(parser.parse(8, 0.0, to.c_str(), NOW), 7);
    // The off-pitch (60, -40) comes back as (52.71, -34.0), the outermost grid point on each axis.
    expectHeard(*memory, { { 5, Vector2D(-0.21, 0.02) }, { 12, Vector2D(52.71, -34.0) } });
}

TEST(ThreePlayerMessage, BlockTextAndHeardValues)
{
    // Digits (0, 0, 0), (10, 115, 70), (21, 67, 102).
    const vorn::ThreePlayerMessage message(1, Vector2D(-52.5, -34), 11, Vector2D(20, 10), 22, Vector2D(-10, 30));
    EXPECT_EQ(debug_label(message), "[3Player:T_1|T_11|O_11]");
    std::string to;
    ASSERT_TRUE(message.toStr(to));
    EXPECT_EQ(to, "R000zDE5Od");

    auto memory = std::make_shared<AudioMemory>();
    vorn::ThreePlayerMessageParser parser(memory);
    EXPECT_EQ(parser.parse(8, 0.0, to.c_str(), NOW), 10);
    // (-52.5, -34) is a grid corner, so it comes back unchanged; the others differ by up to a few
    // tenths.
    expectHeard(*memory, { { 1, Vector2D(-52.5, -34) }, { 11, Vector2D(19.95, 10.1) }, { 22, Vector2D(-10.29, 30.26) } });
}

TEST(PlayerMessages, AnyBadNumberRefusesTheWholeBlock)
{
    // Pairs a message holding one bad uniform number with the text toStr must print to stderr.
    struct Case {
        std::shared_ptr<vorn::SayMessage> message;
        const char* error;
    };
    const Vector2D p(0, 0);
    // The cases cover 0 and 23 on either side of the valid numbers, a bad number in the second and
    // the third slot, and INT_MIN.
    const Case cases[] = {
        { std::make_shared<vorn::OnePlayerMessage>(0, p), " ***ERROR*** OnePlayerMessage. illegal unum = 0" },
        { std::make_shared<vorn::OnePlayerMessage>(23, p), " ***ERROR*** OnePlayerMessage. illegal unum = 23" },
        { std::make_shared<vorn::TwoPlayerMessage>(5, p, 23, p), " ***ERROR*** TwoPlayerMessage. illegal unum = 23" },
        { std::make_shared<vorn::ThreePlayerMessage>(5, p, 6, p, -1, p),
          " ***ERROR*** ThreePlayerMessage. illegal unum = -1" },
        { std::make_shared<vorn::OnePlayerMessage>(INT_MIN, p),
          " ***ERROR*** OnePlayerMessage. illegal unum = -2147483648" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string to;
        // Stderr is captured so that the error toStr prints can be matched against the case's
        // text.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.message->toStr(to));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.error), std::string::npos);
        // A refused message leaves the string empty, even when the bad number sits in a later
        // slot.
        EXPECT_EQ(to, "");
    }
}

TEST(PlayerMessages, GridRoundTripOverThePitch)
{
    auto memory = std::make_shared<AudioMemory>();
    vorn::ThreePlayerMessageParser parser(memory);
    // x runs from -52 upward in steps of 6.1, and three different lines through the pitch are
    // sampled from it.
    for (double x = -52.0; x <= 52.0; x += 6.1) {
        const Vector2D a(x, x * 0.6);
        // b mirrors a's x, and its y stays between 7 and 33 because |x| never exceeds 52.
        const Vector2D b(-x, 33.0 - std::abs(x) * 0.5);
        const Vector2D c(x * 0.5, -x * 0.6);
        std::string to;
        ASSERT_TRUE(vorn::ThreePlayerMessage(3, a, 14, b, 22, c).toStr(to));
        // The game time differs in each round, derived from x. After each parse the size is still
        // 3, so entries from earlier rounds do not pile up.
        ASSERT_EQ(parser.parse(8, 0.0, to.c_str(), GameTime(static_cast<long>(x + 100), 0)), 10);
        ASSERT_EQ(memory->player().size(), 3u);
        const Vector2D said[] = { a, b, c };
        const int numbers[] = { 3, 14, 22 };
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(memory->player()[static_cast<std::size_t>(k)].unum_, numbers[k]);
            // 0.315 bounds the rounding error on each axis, and the same bound holds for all three
            // slots.
            EXPECT_NEAR(memory->player()[static_cast<std::size_t>(k)].pos_.x, said[k].x, 0.315 + EPS);
            EXPECT_NEAR(memory->player()[static_cast<std::size_t>(k)].pos_.y, said[k].y, 0.315 + EPS);
        }
    }
}

TEST(PlayerMessages, RefusedWhenNoRoomIsLeft)
{
    std::string to = "12345678"; // two characters of room
    // With 8 characters already present, adding 4 would exceed the 10-character total, so the
    // string is left unchanged.
    EXPECT_FALSE(vorn::OnePlayerMessage(5, Vector2D(0, 0)).toStr(to));
    EXPECT_EQ(to, "12345678");
    to = "123456";
    // 6 + 4 fills the 10 characters exactly, so the block is appended.
    EXPECT_TRUE(vorn::OnePlayerMessage(5, Vector2D(0, 0)).toStr(to));
    EXPECT_EQ(to, "123456Pf2Z");
}

} // namespace
