/*
 * Round-trips the say-message blocks through their builders and parsers. Each test builds a block,
 * checks the text toStr appends, then feeds that text to the matching parser together with an
 * AudioMemory and checks what lands there. A parser returns the number of characters it consumed,
 * or -1 for a rejected block. The sender, the values and the time are read back from the shared
 * memory. Refusals are checked by capturing stderr and by confirming that the output string was
 * left untouched, and the last test chains blocks into one string to check the say-length limit.
 */
#include <vorn/player/say_message.h>

#include <vorn/common/say_message_parser.h>
#include <vorn/player/offside_line_message.h>

#include "support/debug_label.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace {

using vorn::AudioMemory;
using vorn::GameTime;
using vorn::Vector2D;
using vorn_test::debug_label;

// Heard values are compared with this tolerance because decoding lands on a grid; the expected
// values below reproduce that grid rather than the values that were sent.
constexpr double EPS = 1.0e-9;
// Passed as the receive time to every parser; ballTime and passTime must echo it back.
const GameTime NOW(42, 0);

// Ball (0, 0) at rest: x index 511.5 -> 512, y index 255.5 -> 256, both velocity indices 31.5 -> 32,
// so the 31-bit value is 262400 * 4096 + 32 * 64 + 32 = 1074792480, written "z pkQ".
const char* const BALL_AT_REST = "z pkQ";
// Decoding maps index i back as i * 105 / 1023 - 52.5, so index 512 gives about 0.0513 rather than
// 0: rounding 511.5 up leaves the heard ball slightly off centre.
const double HEARD_X0 = 512.0 * 105.0 / 1023.0 - 52.5;
// The same rule on the 68 m width with 511 steps: index 256 gives about 0.0665.
const double HEARD_Y0 = 256.0 * 68.0 / 511.0 - 34.0;
// The velocity range of 5.4 over 63 steps: index 32 gives about 0.0429 on each axis.
const double HEARD_V0 = 32.0 * 5.4 / 63.0 - 2.7;

TEST(BallMessage, BlockTextAndHeardValues)
{
    const vorn::BallMessage message(Vector2D(0, 0), Vector2D(0, 0));
    EXPECT_EQ(message.header(), 'b');
    // Six characters: the header plus the five-character ball value; slength gives the same count
    // without an instance.
    EXPECT_EQ(message.length(), 6);
    EXPECT_EQ(vorn::BallMessage::slength(), 6);
    EXPECT_EQ(debug_label(message), "[Ball]");

    std::string to;
    ASSERT_TRUE(message.toStr(to));
    EXPECT_EQ(to, std::string("b") + BALL_AT_REST);

    auto memory = std::make_shared<AudioMemory>();
    vorn::BallMessageParser parser(memory);
    // Later blocks after the ball block are left for their own parsers.
    EXPECT_EQ(parser.parse(4, 0.0, (to + "w").c_str(), NOW), 6);
    // A fresh memory is used, so exactly one ball entry is expected from this single block.
    ASSERT_EQ(memory->ball().size(), 1u);
    const AudioMemory::Ball& ball = memory->ball()[0];
    EXPECT_EQ(ball.sender_, 4);
    EXPECT_NEAR(ball.pos_.x, HEARD_X0, EPS);
    EXPECT_NEAR(ball.pos_.y, HEARD_Y0, EPS);
    EXPECT_NEAR(ball.vel_.x, HEARD_V0, EPS);
    EXPECT_NEAR(ball.vel_.y, HEARD_V0, EPS);
    EXPECT_EQ(memory->ballTime(), NOW);
}

TEST(PassMessage, BlockTextAndHeardValues)
{
    // Receive point (10, -5): x index nint(62.5 * 1023 / 105) = 609, y index nint(29 * 511 / 68) = 218.
    const vorn::PassMessage message(9, Vector2D(10, -5), Vector2D(0, 0), Vector2D(0, 0));
    // Ten characters: the header, a four-character receiver-and-point value, then the five
    // characters of the ball block.
    EXPECT_EQ(message.length(), 10);
    EXPECT_EQ(debug_label(message), "[Pass:9]");
    std::string to;
    ASSERT_TRUE(message.toStr(to));
    // The tail is the same text as the ball-at-rest block, so the pass parser also stores a ball
    // entry.
    EXPECT_EQ(to, std::string("pcnPf") + BALL_AT_REST);

    auto memory = std::make_shared<AudioMemory>();
    vorn::PassMessageParser parser(memory);
    // Success returns 10, the whole block.
    EXPECT_EQ(parser.parse(2, 0.0, to.c_str(), NOW), 10);
    ASSERT_EQ(memory->pass().size(), 1u);
    EXPECT_EQ(memory->pass()[0].sender_, 2);
    EXPECT_EQ(memory->pass()[0].receiver_, 9);
    // Index 609 maps back to about 10.007, the grid point nearest the 10 that was sent.
    EXPECT_NEAR(memory->pass()[0].receive_pos_.x, 609.0 * 105.0 / 1023.0 - 52.5, EPS);
    EXPECT_NEAR(memory->pass()[0].receive_pos_.y, 218.0 * 68.0 / 511.0 - 34.0, EPS);
    // A pass block also fills the ball list, which is why ball() holds one entry here.
    ASSERT_EQ(memory->ball().size(), 1u);
    EXPECT_NEAR(memory->ball()[0].pos_.x, HEARD_X0, EPS);
}

TEST(PassMessage, BuilderRefusesAReceiverOutsideOurTeam)
{
    // 0 and 12 lie just outside 1 to 11, and -3 is negative; each one must be refused.
    for (const int receiver : { 0, 12, -3 }) {
        std::string to;
        testing::internal::CaptureStderr();
        // toStr returns false and writes the error text to stderr instead of appending anything.
        EXPECT_FALSE(vorn::PassMessage(receiver, Vector2D(0, 0), Vector2D(0, 0), Vector2D(0, 0)).toStr(to));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(" ***ERROR*** PassMessage.  receiver"),
                  std::string::npos);
        // A refused block leaves the output string empty.
        EXPECT_EQ(to, "");
    }
}

TEST(PassMessage, ParserStoresWhateverReceiverTheLowBitsHold)
{
    // Hand-made blocks whose 4-character value carries 0, 12 or 15 in its low four bits:
    // "0000" is value 0, "000c" value 12 and "000f" value 15. The block is read whole and what
    // follows it is left for the next parser.
    struct Case {
        const char* block;
        int receiver;
    };
    // Each block ends with an extra 'w' that the parser must not consume, so 10 is returned, not
    // 11.
    for (const Case& c : { Case{ "p0000z pkQw", 0 }, Case{ "p000cz pkQw", 12 },
                           Case{ "p000fz pkQw", 15 } }) {
        SCOPED_TRACE(c.block);
        auto memory = std::make_shared<AudioMemory>();
        vorn::PassMessageParser parser(memory);
        testing::internal::CaptureStderr();
        EXPECT_EQ(parser.parse(2, 0.0, c.block, NOW), 10);
        // Unlike the builder, the parser accepts receivers 0, 12 and 15 without printing anything.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(memory->pass().size(), 1u);
        EXPECT_EQ(memory->pass()[0].sender_, 2);
        EXPECT_EQ(memory->pass()[0].receiver_, c.receiver);
        // With the upper bits zero, both coordinate indices are 0 and decode to the field corner
        // (-52.5, -34).
        EXPECT_NEAR(memory->pass()[0].receive_pos_.x, -52.5, EPS);
        EXPECT_NEAR(memory->pass()[0].receive_pos_.y, -34.0, EPS);
        EXPECT_EQ(memory->passTime(), NOW);
        ASSERT_EQ(memory->ball().size(), 1u);
        EXPECT_NEAR(memory->ball()[0].pos_.x, HEARD_X0, EPS);
        EXPECT_EQ(memory->ballTime(), NOW);
    }
}

TEST(InterceptMessage, BlockTextAndHeardValues)
{
    struct Case {
        bool our;
        int unum;
        int cycle;
        const char* text;
        const char* label;
        bool heard_opponent;
        int heard_unum;
        int heard_cycle; // one less than said
    };
    const Case cases[] = {
        { true, 7, 12, "i7c", "[Intercept 7:12]", false, 7, 11 },
        { false, 3, 5, "ie5", "[Intercept -3:5]", true, 3, 4 },
        { true, 1, 0, "i10", "[Intercept 1:0]", false, 1, 0 },
        { false, 11, 73, "im_", "[Intercept -11:73]", true, 11, 72 },
    };
    // The last row, at 11 and 73, is the top of both ranges; the third row shows that a said cycle
    // of 0 is heard as 0, not -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const vorn::InterceptMessage message(c.our, c.unum, c.cycle);
        EXPECT_EQ(debug_label(message), c.label);
        std::string to;
        ASSERT_TRUE(message.toStr(to));
        EXPECT_EQ(to, c.text);

        auto memory = std::make_shared<AudioMemory>();
        vorn::InterceptMessageParser parser(memory);
        // Each intercept block is three characters: the header, a player code and a cycle code.
        EXPECT_EQ(parser.parse(6, 0.0, to.c_str(), NOW), 3);
        // Opponent interceptors go to their own list and are stored by positive number, so the -11
        // in the label reads back as 11.
        if (c.heard_opponent) {
            ASSERT_EQ(memory->oppIntercept().size(), 1u);
            EXPECT_EQ(memory->oppIntercept()[0].interceptor_, c.heard_unum);
            EXPECT_EQ(memory->oppIntercept()[0].cycle_, c.heard_cycle);
        } else {
            ASSERT_EQ(memory->ourIntercept().size(), 1u);
            EXPECT_EQ(memory->ourIntercept()[0].interceptor_, c.heard_unum);
            EXPECT_EQ(memory->ourIntercept()[0].cycle_, c.heard_cycle);
        }
    }
}

TEST(InterceptMessage, RefusesCodesAndCyclesOutsideTheAlphabet)
{
    struct Case {
        bool our;
        int unum;
        int cycle;
    };
    // Cycles 74 and -1, and numbers 74, 63, -1 and the integer limits, all fall outside what the
    // block can carry.
    const Case cases[] = { { true, 7, 74 },  { true, 7, -1 },      { true, 74, 3 },
                           { false, 63, 3 }, { true, -1, 3 },      { false, INT_MAX, 3 },
                           { true, INT_MIN, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        // Prefilled so the test can see that a refusal appends nothing.
        std::string to = "b";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(vorn::InterceptMessage(c.our, c.unum, c.cycle).toStr(to));
        // The same message is expected whether the cycle or the number is out of range.
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to encode cycle = "), std::string::npos);
        EXPECT_EQ(to, "b");
    }
}

TEST(InterceptMessageParser, NumberMustBeOneToTwentyTwo)
{
    struct Case {
        const char* text;
        int result;
    };
    // '0' is 0, 'B' is 37, 'm' is 22, '"' is outside the alphabet.
    const Case cases[] = { { "i05", -1 }, { "iB5", -1 }, { "i\"5", -1 }, { "i5\"", -1 }, { "im5", 3 } };
    // 'm' is accepted and, as in the opponent-11 row above, lands in the opponent list; every
    // rejected block returns -1 and stores nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto memory = std::make_shared<AudioMemory>();
        vorn::InterceptMessageParser parser(memory);
        testing::internal::CaptureStderr();
        EXPECT_EQ(parser.parse(1, 0.0, c.text, NOW), c.result);
        // Whatever the rejected rows print is discarded; only the return value and the memory are
        // checked.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(memory->oppIntercept().size(), c.result > 0 ? 1u : 0u);
    }
}

// A say of player_say_msg_size 10 characters: blocks that no longer fit are refused whole and leave
// no trace, while a later, shorter block may still fit.
TEST(SayMessage, SequenceAgainstTheSayLimit)
{
    const vorn::BallMessage ball(Vector2D(0, 0), Vector2D(0, 0));
    const vorn::PassMessage pass(9, Vector2D(10, -5), Vector2D(0, 0), Vector2D(0, 0));
    const vorn::InterceptMessage intercept(true, 7, 12);
    const vorn::WaitRequestMessage wait;

    struct Step {
        const vorn::SayMessage* block;
        bool accepted;
        std::size_t size_after;
    };
    // Block lengths: ball 6, pass 10, intercept 3, wait 1; each row's comment gives the length the
    // string would reach.
    const Step steps[] = {
        { &ball, true, 6 },       // 6
        { &pass, false, 6 },      // 16 > 10
        { &intercept, true, 9 },  // 9
        { &intercept, false, 9 }, // 12 > 10
        { &wait, true, 10 },      // exactly full
        { &wait, false, 10 },     // nothing fits any more
    };
    std::string to;
    for (const Step& s : steps) {
        SCOPED_TRACE(to);
        testing::internal::CaptureStderr();
        // toStr appends to the running string, or returns false and leaves it unchanged when the
        // block would push it past 10 characters.
        EXPECT_EQ(s.block->toStr(to), s.accepted);
        // Running out of room is not an error.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(to.size(), s.size_after);
    }
    // Only the accepted blocks appear, in the order they were given.
    EXPECT_EQ(to, std::string("b") + BALL_AT_REST + "i7cw");

    std::string empty;
    // The pass block refused above fits alone in an empty string, exactly at the limit.
    EXPECT_TRUE(pass.toStr(empty));
    EXPECT_EQ(empty.size(), 10u);
}

} // namespace
