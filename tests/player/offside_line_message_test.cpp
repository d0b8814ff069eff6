/*
 * Checks each say-message encoder against its parser in a round trip. Each case builds a message
 * and renders it through build, which also checks stderr. It then feeds the text to fresh parsers
 * that share one AudioMemory and compares the value stored there. Line, rate and dribble values
 * are quantised or clamped, so each case traces how the heard value differs from the sent one.
 * Wait and pass requests are checked for the length limit and for how many characters the parser
 * consumes. debug_label is checked for each message type.
 */
#include <vorn/player/offside_line_message.h>

#include <vorn/common/offside_line_message_parser.h>

#include "support/debug_label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vorn::AudioMemory;
using vorn::GameTime;
using vorn::Vector2D;
using vorn_test::debug_label;

// Tolerance for comparing the doubles that come back from the parsers, which rebuild values from
// integer steps.
constexpr double EPS = 1.0e-9;
// The game time passed to every parse call; the dribble helper checks that the memory records
// exactly this time.
const GameTime NOW(12, 0);

// Builds into an empty say text; stderr must be as expected.
std::string build(const vorn::SayMessage& message, const bool expect_ok, const bool expect_error_line)
{
    // Starts empty, so the returned text is exactly what the one message wrote.
    std::string to;
    // Only the toStr call runs while stderr is captured, so any error line must come from the
    // encoder.
    testing::internal::CaptureStderr();
    EXPECT_EQ(message.toStr(to), expect_ok);
    const std::string err = testing::internal::GetCapturedStderr();
    // A mismatch streams the captured text, so the failure shows which error line appeared.
    EXPECT_EQ(err.empty(), !expect_error_line) << err;
    return to;
}

TEST(LineMessages, OffsideAndDefenseLines)
{
    // One line-message case: the message kind, the x sent, the text expected, and the x the parser
    // should store.
    struct Case {
        bool offside;
        double x;
        const char* text; // "" when refused silently
        double heard;
    };
    // The offside line accepts x from 10 upward and clamps 60 to 52. x = 31 gives rate (31 - 10) /
    // 42 = 0.5, heard back as 10 + 42 * 36 / 73 ≈ 30.71. The defense line accepts up to -10 and
    // clamps -80 to -52. The values 9.99 and -9.99 are refused without any stderr line.
    const Case cases[] = {
        { true, 9.99, "", 0 },         { true, 10, "o0", 10 },   { true, 60, "o_", 52 },
        { true, 31, "oA", 42.0 * 36 / 73 + 10 }, // rate 0.5 -> index 36.5 -> 36
        { false, -9.99, "", 0 },       { false, -52, "d0", -52 }, { false, -10, "d_", -10 },
        { false, -80, "d0", -52 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::unique_ptr<vorn::SayMessage> message;
        if (c.offside) {
            message = std::make_unique<vorn::OffsideLineMessage>(c.x);
        } else {
            message = std::make_unique<vorn::DefenseLineMessage>(c.x);
        }
        // A refusal is encoded as an empty expected text, so the same table drives both outcomes.
        const bool accepted = *c.text != '\0';
        const std::string text = build(*message, accepted, false);
        EXPECT_EQ(text, c.text);
        if (!accepted) {
            continue;
        }

        auto memory = std::make_shared<AudioMemory>();
        vorn::OffsideLineMessageParser offside(memory);
        vorn::DefenseLineMessageParser defense(memory);
        // Both parsers see the same text, and their returned counts must add up to the two
        // characters of the block. The checks below then make sure only the matching list gained
        // an entry.
        EXPECT_EQ(offside.parse(6, 0.0, text.c_str(), NOW) + defense.parse(6, 0.0, text.c_str(), NOW), 2);
        if (c.offside) {
            ASSERT_EQ(memory->offsideLine().size(), 1u);
            EXPECT_NEAR(memory->offsideLine()[0].x_, c.heard, EPS);
            EXPECT_TRUE(memory->defenseLine().empty());
        } else {
            ASSERT_EQ(memory->defenseLine().size(), 1u);
            EXPECT_NEAR(memory->defenseLine()[0].x_, c.heard, EPS);
            EXPECT_TRUE(memory->offsideLine().empty());
        }
    }
    // Labels round to one decimal: 12.34 gives 12.3 and -20.06 gives -20.1.
    EXPECT_EQ(debug_label(vorn::OffsideLineMessage(12.34)), "[OffsideLine:12.3]");
    EXPECT_EQ(debug_label(vorn::DefenseLineMessage(-20.06)), "[DefenseLine:-20.1]");
}

TEST(WaitRequestMessage, TakesTheLastCharacterAndConsumesOne)
{
    // Nine characters already sit in the say text, so appending 'w' reaches ten.
    std::string to = "123456789";
    ASSERT_TRUE(vorn::WaitRequestMessage().toStr(to));
    EXPECT_EQ(to, "123456789w");
    // With ten characters present, the next append is refused and the text keeps its size.
    EXPECT_FALSE(vorn::WaitRequestMessage().toStr(to));
    EXPECT_EQ(to.size(), 10u);
    EXPECT_EQ(debug_label(vorn::WaitRequestMessage()), "[Wait]");

    auto memory = std::make_shared<AudioMemory>();
    vorn::WaitRequestMessageParser parser(memory);
    // From "wi7c" only the leading character is consumed, so the count is 1 and the sender number
    // 3 is stored.
    EXPECT_EQ(parser.parse(3, 0.0, "wi7c", NOW), 1);
    ASSERT_EQ(memory->waitRequest().size(), 1u);
    EXPECT_EQ(memory->waitRequest()[0].sender_, 3);
}

TEST(PassRequestMessage, ClampedTo18BitPitch)
{
    // The point lies past the pitch on both axes and is heard as (52, -34).
    const vorn::PassRequestMessage message(Vector2D(60, -40));
    EXPECT_EQ(debug_label(message), "[HeyPass (60,-40)]");
    const std::string text = build(message, true, false);
    EXPECT_EQ(text, "hLVG");

    auto memory = std::make_shared<AudioMemory>();
    vorn::PassRequestMessageParser parser(memory);
    // The whole four-character block is consumed.
    EXPECT_EQ(parser.parse(3, 0.0, text.c_str(), NOW), 4);
    ASSERT_EQ(memory->passRequest().size(), 1u);
    EXPECT_NEAR(memory->passRequest()[0].pos_.x, 52.0, EPS);
    EXPECT_NEAR(memory->passRequest()[0].pos_.y, -34.0, EPS);
}

TEST(StaminaAndRecoveryMessage, RatesOfTheServerRanges)
{
    // One rate case: stamina or recovery, the value sent, the text expected (nullptr for a
    // refusal), and the rate stored.
    struct Case {
        bool stamina;
        double value;
        const char* text; // nullptr: refused with an error line
        double heard_rate;
    };
    // Defaults: stamina_max 4000, recover_min 0.5, recover_init 1.
    const Case cases[] = {
        { true, 4000, "s_", 1.0 },         { true, 2000, "sA", 36.0 / 73 }, { true, 0, "s0", 0.0 },
        { true, 4100, nullptr, 0 },        { true, -1, nullptr, 0 },        { false, 1.0, "r_", 1.0 },
        { false, 0.5, "r0", 0.0 },         { false, 0.75, "rA", 36.0 / 73 }, { false, 1.2, nullptr, 0 },
        { false, 0.4, nullptr, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::unique_ptr<vorn::SayMessage> message;
        if (c.stamina) {
            message = std::make_unique<vorn::StaminaMessage>(c.value);
        } else {
            message = std::make_unique<vorn::RecoveryMessage>(c.value);
        }
        // An error line is expected exactly when the value is refused.
        const std::string text = build(*message, c.text != nullptr, c.text == nullptr);
        if (!c.text) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_EQ(text, c.text);

        auto memory = std::make_shared<AudioMemory>();
        vorn::StaminaMessageParser stamina(memory);
        vorn::RecoveryMessageParser recovery(memory);
        EXPECT_EQ(stamina.parse(2, 0.0, text.c_str(), NOW) + recovery.parse(2, 0.0, text.c_str(), NOW), 2);
        if (c.stamina) {
            ASSERT_EQ(memory->stamina().size(), 1u);
            EXPECT_NEAR(memory->stamina()[0].rate_, c.heard_rate, EPS);
        } else {
            ASSERT_EQ(memory->recovery().size(), 1u);
            EXPECT_NEAR(memory->recovery()[0].rate_, c.heard_rate, EPS);
        }
    }
    // These labels carry no value, unlike the line messages.
    EXPECT_EQ(debug_label(vorn::StaminaMessage(1)), "[Stamina]");
    EXPECT_EQ(debug_label(vorn::RecoveryMessage(1)), "[Recovery]");
}

// Parses a dribble block with a fresh memory: it takes 4 characters, writes nothing on stderr
// and stores the target and count given.
void expect_heard_dribble(const std::string& text, const Vector2D& heard, const int heard_count)
{
    // A fresh memory per call, so the single stored entry can only come from this block.
    auto memory = std::make_shared<AudioMemory>();
    vorn::DribbleMessageParser parser(memory);
    testing::internal::CaptureStderr();
    EXPECT_EQ(parser.parse(9, 0.0, text.c_str(), NOW), 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(memory->dribble().size(), 1u);
    EXPECT_NEAR(memory->dribble()[0].target_.x, heard.x, EPS);
    EXPECT_NEAR(memory->dribble()[0].target_.y, heard.y, EPS);
    EXPECT_EQ(memory->dribble()[0].queue_count_, heard_count);
    // The memory records when the dribble was heard, as well as what.
    EXPECT_EQ(memory->dribbleTime(), NOW);
}

TEST(DribbleMessage, BlockTextAndHeardValues)
{
    // One dribble case: the target and count sent, the text expected, and the target and count
    // stored.
    struct Case {
        Vector2D target;
        int count;
        const char* text;
        Vector2D heard;
        int heard_count;
    };
    // x is sent in 0.5 m steps from -52.5 and y in 0.5 m steps from -34, and the count is sent
    // less one. For (0, 0, 3) that gives 52.5/0.5 = 105, 34/0.5 = 68 and 2. A count of 0 is heard
    // as 1 and 12 as 10. (-60, -50) is clamped to the corner, and y = 33.8 lands on step 135 like
    // 34.
    const Case cases[] = {
        // (105 x 136 + 68) x 10 + 2
        { Vector2D(0, 0), 3, "Dqe?", Vector2D(0, 0), 3 },
        // y digit 136 would carry into x; it is held at 135.
        { Vector2D(0, 34), 1, "Dqn>", Vector2D(0, 33.5), 1 },
        { Vector2D(0, 33.8), 1, "Dqn>", Vector2D(0, 33.5), 1 },
        { Vector2D(-52.5, -34), 0, "D000", Vector2D(-52.5, -34), 1 },
        { Vector2D(-60, -50), 10, "D009", Vector2D(-52.5, -34), 10 },
        { Vector2D(52.5, 34), 12, "DQtZ", Vector2D(52.5, 33.5), 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const vorn::DribbleMessage message(c.target, c.count);
        EXPECT_EQ(debug_label(message), "[Dribble:" + std::to_string(c.count) + "]");
        const std::string text = build(message, true, false);
        EXPECT_EQ(text, c.text);
        expect_heard_dribble(text, c.heard, c.heard_count);
    }
}

TEST(DribbleMessageParser, DecodesTargetsPastThePitchAsTheyCome)
{
    struct Case {
        const char* block;
        Vector2D heard;
        int heard_count;
    };
    // Step 211 gives x = -52.5 + 211 * 0.5 = 53. Step 297 gives 96, y step 130 gives -34 + 65 =
    // 31, and count digit 3 gives a count of 4. No clamping happens on the way in.
    const Case cases[] = {
        // (211 x 136) x 10: the first x digit past 52.5 m
        { "DQt ", Vector2D(53, -34), 1 },
        // 74^3 - 1 = (297 x 136 + 130) x 10 + 3, the largest value
        { "D___", Vector2D(96, 31), 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        expect_heard_dribble(c.block, c.heard, c.heard_count);
    }
}

} // namespace
