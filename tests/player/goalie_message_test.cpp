/*
 * Round-trip tests for the short coded say messages about the goalie, the goalie and a player, the
 * ball and the goalie, and the ball and a player. Each case turns a message into text with toStr
 * through build, which also checks whether an error line went to stderr. The matching parser then
 * reads that text into a fresh AudioMemory. The tests compare the text length, fixed text where
 * the case gives it, and the values heard back after rounding to each message's grid. They also
 * check the debug labels and the inputs each builder refuses, with or without an error line.
 */
#include <vorn/player/goalie_message.h>

#include <vorn/common/goalie_message_parser.h>

#include "support/debug_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using vorn::AngleDeg;
using vorn::AudioMemory;
using vorn::GameTime;
using vorn::Vector2D;
using vorn_test::debug_label;

constexpr double EPS = 1.0e-9;
// Half a step of the "G" velocity grid with ball_speed_max 2.7.
constexpr double G_VEL_HALF_STEP = 2.0 * 2.7 / 63.0 / 2.0;
// One fixed time is passed to every parse, so the heard entries are not affected by the time.
const GameTime NOW(7, 0);

// Runs builder and returns its text; stderr must stay as expected.
std::string build(const vorn::SayMessage& message, bool* ok, const bool expect_error_line)
{
    std::string to;
    testing::internal::CaptureStderr();
    *ok = message.toStr(to);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.empty(), !expect_error_line) << err;
    return to;
}

// A goalie message is always five characters. The first two positions are exact grid values and
// come back within EPS, while the body 180 is heard as 179. The third case has no fixed text and
// only checks the round trip.
TEST(GoalieMessage, BlockTextAndHeardValues)
{
    struct Case {
        Vector2D pos;
        double body;
        const char* text;
        Vector2D heard;
        double heard_body;
    };
    const Case cases[] = {
        // Indices 159, 399, 359 (body 180 -> 360 -> 359): value 23,039,999.
        { Vector2D(52.9, 19.9), 180.0, "gU(xp", Vector2D(52.9, 19.9), 179.0 },
        // Indices 80, 200, 180: value 11,592,180.
        { Vector2D(45, 0), 0.0, "gsI-6", Vector2D(45, 0), 0.0 },
        { Vector2D(37, -19.9), -180.0, nullptr, Vector2D(37, -19.9), -180.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.x);
        const vorn::GoalieMessage message(1, c.pos, AngleDeg(c.body));
        EXPECT_EQ(debug_label(message), "[Goalie]");
        bool ok = false;
        const std::string text = build(message, &ok, false);
        ASSERT_TRUE(ok);
        ASSERT_EQ(text.size(), 5u);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }

        auto memory = std::make_shared<AudioMemory>();
        vorn::GoalieMessageParser parser(memory);
        // parse returns the number of characters it read, which is the whole five-character block.
        EXPECT_EQ(parser.parse(3, 0.0, text.c_str(), NOW), 5);
        ASSERT_EQ(memory->goalie().size(), 1u);
        EXPECT_NEAR(memory->goalie()[0].pos_.x, c.heard.x, EPS);
        EXPECT_NEAR(memory->goalie()[0].pos_.y, c.heard.y, EPS);
        EXPECT_NEAR(memory->goalie()[0].body_.degree(), c.heard_body, EPS);
    }
}

// Positions just past the accepted area are refused: x 36.9 or 53, y 20 or -19.95, or a NaN x. By
// contrast, 52.9 and ±19.9 are accepted. Both goalie message kinds return false and empty text
// here, and print nothing.
TEST(GoalieMessage, GoalieOutsideTheBoxIsRefusedWithoutErrorLine)
{
    for (const Vector2D& pos : { Vector2D(36.9, 0), Vector2D(45, 20), Vector2D(53, 0), Vector2D(45, -19.95),
                                 Vector2D(NAN, 0) }) {
        bool ok = true;
        EXPECT_EQ(build(vorn::GoalieMessage(1, pos, AngleDeg(0)), &ok, false), "");
        EXPECT_FALSE(ok);
        EXPECT_EQ(build(vorn::GoalieAndPlayerMessage(1, pos, AngleDeg(0), 5, Vector2D(0, 0)), &ok, false), "");
        EXPECT_FALSE(ok);
    }
}

// The labels show 7 named as T_7 and 22 as O_11: numbers above 11 are named as opponents, counting
// from 12 as 1. The text is eight characters long.
TEST(GoalieAndPlayerMessage, BlockTextAndHeardValues)
{
    // Goalie indices 80, 200, 180; player number 22 -> 21, (0, 0) -> x 95, y 61.
    const vorn::GoalieAndPlayerMessage message(1, Vector2D(45, 0), AngleDeg(0), 22, Vector2D(0, 0));
    EXPECT_EQ(debug_label(message), "[Goalie:O_11]");
    EXPECT_EQ(
        debug_label(vorn::GoalieAndPlayerMessage(1, Vector2D(45, 0), AngleDeg(0), 7, Vector2D(0, 0))),
        "[Goalie:T_7]");
    bool ok = false;
    const std::string text = build(message, &ok, false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(text, "eAV>gvGl");

    auto memory = std::make_shared<AudioMemory>();
    vorn::GoalieAndPlayerMessageParser parser(memory);
    EXPECT_EQ(parser.parse(3, 0.0, text.c_str(), NOW), 8);
    ASSERT_EQ(memory->goalie().size(), 1u);
    EXPECT_NEAR(memory->goalie()[0].pos_.x, 45.0, EPS);
    EXPECT_NEAR(memory->goalie()[0].pos_.y, 0.0, EPS);
    ASSERT_EQ(memory->player().size(), 1u);
    EXPECT_EQ(memory->player()[0].unum_, 22);
    // The player at (0, 0) comes back on the grid as (0.225, -0.145). This message carries no
    // player body, and the parser stores -360.
    EXPECT_NEAR(memory->player()[0].pos_.x, 0.225, EPS);
    EXPECT_NEAR(memory->player()[0].pos_.y, -0.145, EPS);
    EXPECT_DOUBLE_EQ(memory->player()[0].body_, -360.0);
}

// Player numbers 0 and 23 are refused with empty text and, unlike for BallPlayerMessage, no error
// line.
TEST(GoalieAndPlayerMessage, PlayerNumberOutsideOneToTwentyTwoIsRefused)
{
    for (const int number : { 0, 23 }) {
        bool ok = true;
        EXPECT_EQ(build(vorn::GoalieAndPlayerMessage(1, Vector2D(45, 0), AngleDeg(0), number, Vector2D(0, 0)), &ok,
                        false),
                  "");
        EXPECT_FALSE(ok);
    }
}

TEST(BallGoalieMessage, BlockTextAndHeardValues)
{
    struct Case {
        Vector2D ball_vel;
        Vector2D goalie;
        double body;
        const char* text;
        Vector2D heard_vel;
        Vector2D heard_goalie;
    };
    // Velocity grid point i is heard as i * 5.4 / 63 - 2.7: index 43 gives ≈ 0.986 and index 20
    // gives ≈ -0.986. So the sent (1, -1) is heard back as that pair.
    const double v43 = 43.0 * 5.4 / 63.0 - 2.7;
    const double v20 = 20.0 * 5.4 / 63.0 - 2.7;
    const Case cases[] = {
        // Ball indices 525, 340, velocity 43, 20, goalie 135, 250, 270.
        { Vector2D(1, -1), Vector2D(50, 5), 90.0, "GApffV/Pto", Vector2D(v43, v20), Vector2D(50, 5) },
        // Invalid velocity -> indices 0, 0 -> heard as the most negative velocity; goalie x capped at 52.4.
        { Vector2D::INVALIDATED, Vector2D(60, 0), 0.0, "GApeZxigjS", Vector2D(-2.7, -2.7), Vector2D(52.4, 0) },
        // Velocity 0: index 31.5 rounds to the even 32.
        { Vector2D(0, 0), Vector2D(36.5, -20), 0.0, nullptr, Vector2D(-2.7 + 5.4 * 32 / 63, -2.7 + 5.4 * 32 / 63),
          Vector2D(36.5, -20) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard_goalie.x);
        const vorn::BallGoalieMessage message(Vector2D(0, 0), c.ball_vel, c.goalie, AngleDeg(c.body));
        EXPECT_EQ(debug_label(message), "[BallGoalie]");
        bool ok = false;
        const std::string text = build(message, &ok, false);
        ASSERT_TRUE(ok);
        ASSERT_EQ(text.size(), 10u);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }

        auto memory = std::make_shared<AudioMemory>();
        vorn::BallGoalieMessageParser parser(memory);
        EXPECT_EQ(parser.parse(3, 0.0, text.c_str(), NOW), 10);
        ASSERT_EQ(memory->ball().size(), 1u);
        EXPECT_NEAR(memory->ball()[0].pos_.x, 0.0, EPS);
        EXPECT_NEAR(memory->ball()[0].pos_.y, 0.0, EPS);
        EXPECT_NEAR(memory->ball()[0].vel_.x, c.heard_vel.x, EPS);
        EXPECT_NEAR(memory->ball()[0].vel_.y, c.heard_vel.y, EPS);
        ASSERT_EQ(memory->goalie().size(), 1u);
        EXPECT_NEAR(memory->goalie()[0].pos_.x, c.heard_goalie.x, EPS);
        EXPECT_NEAR(memory->goalie()[0].pos_.y, c.heard_goalie.y, EPS);
        // The goalie's body comes back unchanged for 90 and 0.
        EXPECT_NEAR(memory->goalie()[0].body_.degree(), c.body, EPS);
    }
}

// Both ends use one velocity scale, so a heard velocity stays within half a grid step.
TEST(BallGoalieMessage, HeardVelocityStaysWithinHalfAStep)
{
    // Steps from -2.7 to about 2.7 in 0.13 increments, with y = -0.7 * x, so both parts stay
    // inside the velocity range. The ball position at 10 comes back within 0.05.
    for (double v = -2.7; v <= 2.7; v += 0.13) {
        const Vector2D vel(v, -0.7 * v);
        bool ok = false;
        const std::string text = build(vorn::BallGoalieMessage(Vector2D(10, 10), vel, Vector2D(45, 0), AngleDeg(0)),
                                       &ok, false);
        ASSERT_TRUE(ok);
        auto memory = std::make_shared<AudioMemory>();
        vorn::BallGoalieMessageParser parser(memory);
        ASSERT_EQ(parser.parse(3, 0.0, text.c_str(), NOW), 10);
        EXPECT_NEAR(memory->ball()[0].vel_.x, vel.x, G_VEL_HALF_STEP + EPS);
        EXPECT_NEAR(memory->ball()[0].vel_.y, vel.y, G_VEL_HALF_STEP + EPS);
        EXPECT_NEAR(memory->ball()[0].pos_.x, 10.0, 0.05 + EPS);
    }
}

// Unlike GoalieMessage, a goalie outside this message's area makes the builder print an error
// line. An x of 60 is capped to 52.4 rather than refused, whereas 36.4 and |y| = 20.1 are refused.
TEST(BallGoalieMessage, GoalieOutsideItsRangeIsRefusedWithErrorLine)
{
    for (const Vector2D& pos : { Vector2D(36.4, 0), Vector2D(45, 20.1), Vector2D(45, -20.1) }) {
        bool ok = true;
        EXPECT_EQ(build(vorn::BallGoalieMessage(Vector2D(0, 0), Vector2D(0, 0), pos, AngleDeg(0)), &ok, true), "");
        EXPECT_FALSE(ok);
    }
}

// The ball at (0, 0) is heard on a 1023-step grid over 105 m: point 512 is ≈ 0.051. The player's
// (10.4, -3.6) comes back as (10.5, -4.0) and its body 179 as 178. Stamina is not carried and is
// heard as -1.
TEST(BallPlayerMessage, BlockTextAndHeardValues)
{
    // Player 14 -> 13, x nint(62.9) = 63, y nint(30.4) = 30, body nint(359 * 0.5) = 180 -> 179.
    const vorn::BallPlayerMessage message(Vector2D(0, 0), Vector2D(0, 0), 14, Vector2D(10.4, -3.6), AngleDeg(179));
    EXPECT_EQ(debug_label(message), "[BallPlayer:O_3]");
    bool ok = false;
    const std::string text = build(message, &ok, false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(text, "Bz pkQIdnR");

    auto memory = std::make_shared<AudioMemory>();
    vorn::BallPlayerMessageParser parser(memory);
    EXPECT_EQ(parser.parse(3, 0.0, text.c_str(), NOW), 10);
    ASSERT_EQ(memory->ball().size(), 1u);
    EXPECT_NEAR(memory->ball()[0].pos_.x, 512.0 * 105.0 / 1023.0 - 52.5, EPS);
    ASSERT_EQ(memory->player().size(), 1u);
    const AudioMemory::Player& player = memory->player()[0];
    EXPECT_EQ(player.unum_, 14);
    EXPECT_NEAR(player.pos_.x, 10.5, EPS);
    EXPECT_NEAR(player.pos_.y, -4.0, EPS);
    EXPECT_NEAR(player.body_, 178.0, EPS);
    EXPECT_DOUBLE_EQ(player.stamina_, -1.0);
}

// The body is carried in two-degree steps, so an odd angle lands on an even neighbour: 179 goes to
// 178, 1 goes to 0 and 3 goes to 4. The ends -180 and 178 pass unchanged.
TEST(BallPlayerMessage, BodyTravelsInTwoDegreeSteps)
{
    const std::pair<double, double> bodies[] = { { -180, -180 }, { 178, 178 }, { 179, 178 }, { 1, 0 }, { 3, 4 } };
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.first);
        bool ok = false;
        const std::string text
            = build(vorn::BallPlayerMessage(Vector2D(0, 0), Vector2D(0, 0), 2, Vector2D(0, 0), AngleDeg(b.first)), &ok,
                    false);
        ASSERT_TRUE(ok);
        auto memory = std::make_shared<AudioMemory>();
        vorn::BallPlayerMessageParser parser(memory);
        ASSERT_EQ(parser.parse(3, 0.0, text.c_str(), NOW), 10);
        EXPECT_NEAR(memory->player()[0].body_, b.second, EPS);
    }
}

// Unlike GoalieAndPlayerMessage, a player number outside 1..22 here makes the builder print an
// error line as well as return false.
TEST(BallPlayerMessage, NumberOutsideOneToTwentyTwoIsRefusedWithErrorLine)
{
    for (const int number : { 0, 23 }) {
        bool ok = true;
        EXPECT_EQ(build(vorn::BallPlayerMessage(Vector2D(0, 0), Vector2D(0, 0), number, Vector2D(0, 0), AngleDeg(0)),
                        &ok, true),
                  "");
        EXPECT_FALSE(ok);
    }
}

} // namespace
