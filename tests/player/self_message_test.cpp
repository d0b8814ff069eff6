/*
 * Checks the say-message blocks that carry the agent's own state, a teammate's and an opponent's.
 * Each test builds a message, turns it into block text with toStr, and feeds that text back
 * through the matching parser, which stores the result in a shared AudioMemory. The heard values
 * are compared with the sent ones to pin down the quantisation: rounding of body and stamina,
 * clamping to the field, and the shift of opponent numbers by 11. Further tests check the
 * debug-log record written on success, and the error output and untouched buffer when a number is
 * out of range.
 */
#include <vorn/player/self_message.h>

#include <vorn/common/logger.h>
#include <vorn/common/self_message_parser.h>

#include "support/debug_label.h"
#include "support/scoped_debug_log.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using vorn::AngleDeg;
using vorn::AudioMemory;
using vorn::GameTime;
using vorn::Vector2D;
using vorn_test::debug_label;

// Covers floating round-off only; every quantisation error is written into the expected values
// themselves.
constexpr double EPS = 1.0e-9;
// Time passed to every parse; BlockTextAndHeardValues checks that the memory's player time takes
// this value.
const GameTime NOW(99, 2);

// Builds the block and parses it back as said by sender 4; returns the stored player.
AudioMemory::Player sayAndHear(const vorn::SayMessage& message, vorn::SayMessageParser& parser,
                               const AudioMemory& memory, std::string* text = nullptr)
{
    std::string to;
    EXPECT_TRUE(message.toStr(to));
    // Sender 4 and direction 0.0 are fixed, and every block in this file is expected to parse with
    // the result 5.
    EXPECT_EQ(parser.parse(4, 0.0, to.c_str(), NOW), 5);
    if (text) {
        *text = to;
    }
    EXPECT_FALSE(memory.player().empty());
    // Falls back to a zero player when nothing was stored, so a failed parse is reported by the
    // EXPECT above instead of calling back() on an empty list.
    return memory.player().empty() ? AudioMemory::Player(0, 0, Vector2D(), 0, 0) : memory.player().back();
}

TEST(SelfMessage, BlockTextAndHeardValues)
{
    // Indices 131, 85, 30 and 10 with the default stamina_max 4000.
    auto memory = std::make_shared<AudioMemory>();
    vorn::SelfMessageParser parser(memory);
    // The position comes back as (-0.1, 0) rather than the origin, so a sent coordinate is only
    // recovered to within one position step.
    const vorn::SelfMessage message(Vector2D(0, 0), AngleDeg(0), 4000.0);
    EXPECT_EQ(debug_label(message), "[Self]");
    std::string text;
    const AudioMemory::Player heard = sayAndHear(message, parser, *memory, &text);
    EXPECT_EQ(text, "SAKfu");
    // Filed under the speaker's own number.
    EXPECT_EQ(heard.sender_, 4);
    EXPECT_EQ(heard.unum_, 4);
    EXPECT_NEAR(heard.pos_.x, -0.1, EPS);
    EXPECT_NEAR(heard.pos_.y, 0.0, EPS);
    EXPECT_NEAR(heard.body_, 0.0, EPS);
    EXPECT_NEAR(heard.stamina_, 4000.0, EPS);
    // Parsing also stamps the memory's player time with the NOW passed to parse.
    EXPECT_EQ(memory->playerTime(), NOW);
}

TEST(SelfMessage, BodyAndStaminaRounding)
{
    struct Case {
        double body;
        double stamina;
        double heard_body;
        double heard_stamina;
    };
    // The expected bodies lie on a 6-degree grid from -180, and 180 and 177 both land on the top
    // value 174 instead of wrapping. The expected stamina lies on a 400 grid from 0 to 4000, so
    // 5000 and -50 are clamped to the ends.
    const Case cases[] = {
        { 180, 4000, 174, 4000 }, { 177, 4000, 174, 4000 },
        { 171, 4000, 168, 4000 }, // 58.5 rounds to the even 58
        { -180, 4000, -180, 4000 }, { 0, 5000, 0, 4000 },  { 0, -50, 0, 0 },
        { 0, 1800, 0, 1600 },     // 4.5 rounds to the even 4
        { 0, 2200, 0, 2400 },
    };
    for (const Case& c : cases) {
        // Tags each failure with its input pair, since one loop runs every case.
        SCOPED_TRACE(testing::Message() << c.body << " " << c.stamina);
        // A fresh memory and parser for each case, so back() in sayAndHear can only return this
        // case's player.
        auto memory = std::make_shared<AudioMemory>();
        vorn::SelfMessageParser parser(memory);
        const AudioMemory::Player heard
            = sayAndHear(vorn::SelfMessage(Vector2D(10, 10), AngleDeg(c.body), c.stamina), parser, *memory);
        EXPECT_NEAR(heard.body_, c.heard_body, EPS);
        EXPECT_NEAR(heard.stamina_, c.heard_stamina, EPS);
    }
}

// Returns the SENSOR records that the debug logger writes while call runs; the logger is left
// idle again.
std::string sensorRecords(const std::function<void()>& call)
{
    const vorn_test::TempFile file;
    // Without a temporary file there is nothing to read; the caller's find then fails against the
    // empty string.
    if (file.path().empty()) {
        return std::string();
    }

    const GameTime time(1, 0);
    // Declared after time and file, so it is destroyed before both; the flag call below is given
    // the address of time.
    const vorn_test::ScopedDebugLog log_guard;
    vorn::dlog.clear();
    vorn::dlog.open(file.path());
    // Only SENSOR records are enabled; the success record that the test below looks for must
    // appear under this category.
    vorn::dlog.setLogFlag(&time, vorn::Logger::SENSOR, true);
    call();
    // Flushes before reading, so buffered records reach the file.
    vorn::dlog.flush();
    return file.contents();
}

TEST(SelfMessage, SuccessRecordShowsTheSaidStamina)
{
    // The record is filled from the members: the stamina as said, not its ratio to stamina_max.
    const std::string records = sensorRecords([] {
        std::string to;
        EXPECT_TRUE(vorn::SelfMessage(Vector2D(0, 0), AngleDeg(0), 2000.0).toStr(to));
    });
    // The expected prefix stops at the opening bracket, so the block text after it is not checked.
    EXPECT_NE(records.find("SelfMessage. success!. pos=(0.0 0.0) body=0.0 stamina_rate=2000.000000-> ["),
              std::string::npos)
        << records;
}

TEST(SelfMessage, PositionRoundTripStaysWithinHalfAStep)
{
    // x runs from -60 to about 58.8 in steps of 3.3. This puts samples beyond ±52.5 on x and, with
    // y = 0.7x reaching ±42, beyond ±34 on y.
    for (double x = -60.0; x <= 60.0; x += 3.3) {
        const double y = x * 0.7;
        auto memory = std::make_shared<AudioMemory>();
        vorn::SelfMessageParser parser(memory);
        const AudioMemory::Player heard
            = sayAndHear(vorn::SelfMessage(Vector2D(x, y), AngleDeg(0), 0), parser, *memory);
        // An out-of-range coordinate is expected back at the nearest bound: ±52.5 on x and ±34 on
        // y.
        EXPECT_NEAR(heard.pos_.x, std::max(-52.5, std::min(52.5, x)), 0.2 + EPS);
        EXPECT_NEAR(heard.pos_.y, std::max(-34.0, std::min(34.0, y)), 0.2 + EPS);
    }
}

TEST(TeammateAndOpponentMessage, BlockTextAndHeardValues)
{
    // Indices 9, 89, 41, 135; heard (9.8, -5.3), body 90.
    auto memory = std::make_shared<AudioMemory>();
    vorn::TeammateMessageParser teammate_parser(memory);
    vorn::OpponentMessageParser opponent_parser(memory);

    const vorn::TeammateMessage teammate(10, Vector2D(10, -5), AngleDeg(90));
    EXPECT_EQ(debug_label(teammate), "[Teammate:10]");
    std::string text;
    AudioMemory::Player heard = sayAndHear(teammate, teammate_parser, *memory, &text);
    EXPECT_EQ(text, "T(3(x");
    EXPECT_EQ(heard.unum_, 10);
    EXPECT_NEAR(heard.pos_.x, 9.8, EPS);
    EXPECT_NEAR(heard.pos_.y, -5.3, EPS);
    EXPECT_NEAR(heard.body_, 90.0, EPS);
    // Teammate and opponent blocks carry no stamina, so the stored player holds -1 for it.
    EXPECT_DOUBLE_EQ(heard.stamina_, -1.0);

    const vorn::OpponentMessage opponent(10, Vector2D(10, -5), AngleDeg(90));
    EXPECT_EQ(debug_label(opponent), "[Opponent:10]");
    heard = sayAndHear(opponent, opponent_parser, *memory, &text);
    EXPECT_EQ(text, "O(3(x");
    // Opponents are stored with 11 added to their number, which keeps them apart from teammates 1
    // to 11 in the same memory.
    EXPECT_EQ(heard.unum_, 21);
    EXPECT_NEAR(heard.pos_.x, 9.8, EPS);

    // Edge values stay inside their radices.
    heard = sayAndHear(vorn::OpponentMessage(11, Vector2D(99, 99), AngleDeg(180)), opponent_parser, *memory);
    EXPECT_EQ(heard.unum_, 22);
    // Coordinates above the range land on the top indices, 150 for x and 97 for y, on a 0.7 grid
    // that starts at -52.5 and -34.
    EXPECT_NEAR(heard.pos_.x, 150 * 0.7 - 52.5, EPS);
    EXPECT_NEAR(heard.pos_.y, 97 * 0.7 - 34.0, EPS);
    EXPECT_NEAR(heard.body_, 178.0, EPS);
    heard = sayAndHear(vorn::TeammateMessage(1, Vector2D(-99, -99), AngleDeg(-180)), teammate_parser, *memory);
    EXPECT_EQ(heard.unum_, 1);
    EXPECT_NEAR(heard.pos_.x, -52.5, EPS);
    EXPECT_NEAR(heard.pos_.y, -34.0, EPS);
    EXPECT_NEAR(heard.body_, -180.0, EPS);
}

TEST(TeammateAndOpponentMessage, NumberOutsideOneToElevenIsRefused)
{
    for (const int unum : { 0, 12 }) {
        // Pre-filled so the test can show that a refused toStr leaves the output string as it was.
        std::string to = "w";
        // One capture collects the error lines of both the teammate and the opponent message for
        // this number.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(vorn::TeammateMessage(unum, Vector2D(0, 0), AngleDeg(0)).toStr(to));
        EXPECT_FALSE(vorn::OpponentMessage(unum, Vector2D(0, 0), AngleDeg(0)).toStr(to));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(" ***ERROR*** TeammateMessage. illegal unum = " + std::to_string(unum)),
                  std::string::npos);
        EXPECT_NE(err.find(" ***ERROR*** OpponentMessage. illegal unum = " + std::to_string(unum)),
                  std::string::npos);
        EXPECT_EQ(to, "w");
    }
}

} // namespace
