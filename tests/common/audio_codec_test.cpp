/*
 * Checks the codec that packs numbers and field positions into short strings over a 74-character
 * alphabet, each character being one base-74 digit. Integers are written as fixed-length digit
 * strings padded with '0'. Position, velocity and player number are first quantised to grid
 * indices, packed into one integer and written with that integer encoding. Encoders append to the
 * string they are given and leave it unchanged when they refuse, and decoders leave their outputs
 * unchanged on failure. Refusals other than plain length mismatches are reported on standard
 * error, and all calls go through one shared codec instance.
 */
#include <vorn/common/audio_codec.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using vorn::AudioCodec;
using vorn::Vector2D;

// Half the grid steps of the packed encodings with the default ball_speed_max 2.7.
constexpr double X19_HALF_STEP = 105.0 / 1023.0 / 2.0;
// X19 is the x part of a 19-bit position, where 10 bits give 1024 indices and 1023 steps over 105;
// y has 9 bits, or 511 steps over 68, and each velocity component has 6 bits, or 63 steps over
// -2.7 to 2.7.
constexpr double Y_HALF_STEP = 68.0 / 511.0 / 2.0;
// The 18-bit position uses 9 bits for x over the narrower span of 104, from -52 to 52.
constexpr double X18_HALF_STEP = 104.0 / 511.0 / 2.0;
constexpr double VEL_HALF_STEP = 2.0 * 2.7 / 63.0 / 2.0;
constexpr double EPS = 1.0e-9;

const AudioCodec& codec()
{
    return AudioCodec::i();
}

TEST(AudioCodec, AlphabetDigitValues)
{
    // Digits run 0-9, a-z, A-Z, then space and punctuation up to '_' at 73, and the two maps must
    // be exact inverses over all 74.
    EXPECT_EQ(AudioCodec::CHAR_SIZE, 74);
    EXPECT_EQ(codec().charToIntMap().size(), 74u);
    ASSERT_EQ(codec().intToCharMap().size(), 74u);

    const std::pair<char, int> digits[] = { { '0', 0 },  { '9', 9 },  { 'a', 10 }, { 'z', 35 },
                                            { 'A', 36 }, { 'Z', 61 }, { ' ', 62 }, { '(', 63 },
                                            { ')', 64 }, { '.', 65 }, { '/', 69 }, { '_', 73 } };
    for (const auto& d : digits) {
        SCOPED_TRACE(d.first);
        EXPECT_EQ(codec().digit(d.first), d.second);
        EXPECT_EQ(codec().charToIntMap().at(d.first), d.second);
        EXPECT_EQ(codec().intToCharMap()[static_cast<std::size_t>(d.second)], d.first);
    }
    // Characters outside the alphabet, including a non-ASCII byte, give -1 and have no map entry.
    for (const char ch : { '"', '!', ',', '\0', '\n', static_cast<char>(0xC3) }) {
        EXPECT_EQ(codec().digit(ch), -1);
        EXPECT_EQ(codec().charToIntMap().count(ch), 0u);
    }
}

TEST(AudioCodec, EncodeInt64)
{
    struct Case {
        std::int64_t value;
        int len;
        const char* text; // nullptr: refused
    };
    const Case cases[] = {
        { 0, 3, "000" },      { 73, 1, "_" },      { 74, 2, "10" },     { 4095, 5, "000Tp" },
        { 405223, 3, "___" }, { 74, 1, nullptr },  { 405224, 3, nullptr }, { -1, 3, nullptr },
        { -75, 1, nullptr },  { 5, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The prefix shows that encoders append, and that a refused value leaves the string as it
        // was.
        std::string to = "xy";
        const bool ok = codec().encodeInt64ToStr(c.value, c.len, to);
        if (c.text) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(to, std::string("xy") + c.text);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(to, "xy");
        }
    }
}

TEST(AudioCodec, DecodeInt64)
{
    std::int64_t value = -7;
    EXPECT_TRUE(codec().decodeStrToInt64("10", &value));
    EXPECT_EQ(value, 74);
    EXPECT_TRUE(codec().decodeStrToInt64("___", &value));
    EXPECT_EQ(value, 405223);
    EXPECT_TRUE(codec().decodeStrToInt64("000Tp", &value));
    EXPECT_EQ(value, 4095);
    // With a null output pointer the string is still checked and the call succeeds.
    EXPECT_TRUE(codec().decodeStrToInt64("z", nullptr));

    value = -7;
    EXPECT_FALSE(codec().decodeStrToInt64("", &value));
    EXPECT_FALSE(codec().decodeStrToInt64("1!", &value));
    EXPECT_FALSE(codec().decodeStrToInt64("\"a", &value));
    // Too many digits for 64 bits.
    EXPECT_FALSE(codec().decodeStrToInt64(std::string(12, '_'), &value));
    EXPECT_EQ(value, -7);
}

TEST(AudioCodec, PosVelExamples)
{
    struct Case {
        Vector2D pos;
        Vector2D vel;
        const char* text;
    };
    const Case cases[] = {
        { Vector2D(-52.5, -34), Vector2D(-2.7, -2.7), "00000" },
        { Vector2D(-52.5, -34), Vector2D(2.7, 2.7), "000Tp" },
        { Vector2D(52.5, 34), Vector2D(2.7, 2.7), "<JAZl" }, // 2^31 - 1
        // Outside the pitch and above the speed limit: the nearest edge.
        { Vector2D(-80, -50), Vector2D(-9, -9), "00000" },
        { Vector2D(60, 40), Vector2D(3, 100), "<JAZl" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string to;
        EXPECT_TRUE(codec().encodePosVelToStr5(c.pos, c.vel, to));
        EXPECT_EQ(to, c.text);
    }

    Vector2D pos;
    Vector2D vel;
    ASSERT_TRUE(codec().decodeStr5ToPosVel("<JAZl", &pos, &vel));
    EXPECT_NEAR(pos.x, 52.5, EPS);
    EXPECT_NEAR(pos.y, 34.0, EPS);
    EXPECT_NEAR(vel.x, 2.7, EPS);
    EXPECT_NEAR(vel.y, 2.7, EPS);
}

TEST(AudioCodec, PosVelRoundTripStaysWithinHalfAStep)
{
    for (double x = -52.5; x <= 52.5; x += 3.7) {
        for (double y = -34.0; y <= 34.0; y += 2.9) {
            const Vector2D p(x, y);
            // Velocity components stay within ±2.7, so no clamping interferes with the half-step
            // bound.
            const Vector2D v(std::sin(x) * 2.7, std::cos(y) * 2.7);
            std::string to;
            ASSERT_TRUE(codec().encodePosVelToStr5(p, v, to));
            ASSERT_EQ(to.size(), 5u);
            Vector2D pos;
            Vector2D vel;
            ASSERT_TRUE(codec().decodeStr5ToPosVel(to, &pos, &vel));
            EXPECT_NEAR(pos.x, x, X19_HALF_STEP + EPS);
            EXPECT_NEAR(pos.y, y, Y_HALF_STEP + EPS);
            EXPECT_NEAR(vel.x, v.x, VEL_HALF_STEP + EPS);
            EXPECT_NEAR(vel.y, v.y, VEL_HALF_STEP + EPS);
        }
    }
}

TEST(AudioCodec, DecodersRefuseWrongLengthAndForeignCharacters)
{
    const Vector2D untouched(1.5, -2.5);
    Vector2D pos = untouched;
    Vector2D vel = untouched;
    int unum = 99;
    // Exactly five, four or three characters are required, and any character outside the alphabet
    // is refused.
    EXPECT_FALSE(codec().decodeStr5ToPosVel("0000", &pos, &vel));
    EXPECT_FALSE(codec().decodeStr5ToPosVel("000000", &pos, &vel));
    EXPECT_FALSE(codec().decodeStr5ToPosVel("00!00", &pos, &vel));
    EXPECT_FALSE(codec().decodeStr4ToUnumPos("000", &unum, &pos));
    EXPECT_FALSE(codec().decodeStr4ToUnumPos("0,00", &unum, &pos));
    EXPECT_FALSE(codec().decodeStr3ToPos("00", &pos));
    EXPECT_FALSE(codec().decodeStr3ToPos("0000", &pos));
    EXPECT_FALSE(codec().decodeStr3ToPos("0\"0", &pos));
    EXPECT_EQ(pos.x, untouched.x);
    EXPECT_EQ(pos.y, untouched.y);
    EXPECT_EQ(vel.x, untouched.x);
    EXPECT_EQ(unum, 99);
}

TEST(AudioCodec, UnumPos)
{
    // x index 511.5 -> 512 and y index 255.5 -> 256; value 262400 * 16 + 7.
    std::string to;
    // 262400 is 512 × 512 + 256, so the x index sits above a 9-bit y index and the player number
    // takes the low four bits.
    ASSERT_TRUE(codec().encodeUnumPosToStr4(7, Vector2D(0, 0), to));
    EXPECT_EQ(to, "aqPh");

    int unum = 0;
    Vector2D pos;
    ASSERT_TRUE(codec().decodeStr4ToUnumPos("aqPh", &unum, &pos));
    EXPECT_EQ(unum, 7);
    EXPECT_NEAR(pos.x, 512.0 * 105.0 / 1023.0 - 52.5, EPS);
    EXPECT_NEAR(pos.y, 256.0 * 68.0 / 511.0 - 34.0, EPS);
    EXPECT_TRUE(codec().decodeStr4ToUnumPos("aqPh", nullptr, nullptr));

    // Only player numbers 1 to 11 are encoded, and a refusal leaves the string untouched.
    for (const int bad : { 0, 12, -1 }) {
        std::string out = "p";
        EXPECT_FALSE(codec().encodeUnumPosToStr4(bad, Vector2D(0, 0), out));
        EXPECT_EQ(out, "p");
    }

    // The low four bits are passed on as they are: "0000" names number 0.
    ASSERT_TRUE(codec().decodeStr4ToUnumPos("0000", &unum, &pos));
    EXPECT_EQ(unum, 0);

    for (int n = 1; n <= 11; ++n) {
        std::string s;
        const Vector2D p(-40.0 + 7.3 * n, 30.0 - 5.1 * n);
        ASSERT_TRUE(codec().encodeUnumPosToStr4(n, p, s));
        ASSERT_TRUE(codec().decodeStr4ToUnumPos(s, &unum, &pos));
        EXPECT_EQ(unum, n);
        EXPECT_NEAR(pos.x, p.x, X19_HALF_STEP + EPS);
        EXPECT_NEAR(pos.y, p.y, Y_HALF_STEP + EPS);
    }
}

TEST(AudioCodec, Pos18Bit)
{
    // (60, -40) is clamped to (52, -34): x index 511, y index 0, value 261632.
    std::string to;
    ASSERT_TRUE(codec().encodePosToStr3(Vector2D(60, -40), to));
    EXPECT_EQ(to, "LVG");
    Vector2D pos;
    ASSERT_TRUE(codec().decodeStr3ToPos("LVG", &pos));
    EXPECT_NEAR(pos.x, 52.0, EPS);
    EXPECT_NEAR(pos.y, -34.0, EPS);

    // Points along a diagonal inside ±52 by ±34 decode within half a step, using the coarser x
    // step of the 9-bit index.
    for (double x = -52.0; x <= 52.0; x += 4.3) {
        std::string s;
        ASSERT_TRUE(codec().encodePosToStr3(Vector2D(x, -x * 0.6), s));
        ASSERT_TRUE(codec().decodeStr3ToPos(s, &pos));
        EXPECT_NEAR(pos.x, x, X18_HALF_STEP + EPS);
        EXPECT_NEAR(pos.y, -x * 0.6, Y_HALF_STEP + EPS);
    }
}

TEST(AudioCodec, Percentage)
{
    struct Case {
        double value;
        char ch; // 0: refused
    };
    const Case cases[] = {
        { 0.0, '0' },       { 0.5, 'A' }, // 36.5 rounds to the even 36
        { 1.0, '_' },       { 1.0000005, '_' }, { -0.0000005, '0' }, { 10.0 / 73.0, 'a' },
        { 1.01, 0 },        { -0.01, 0 },        { std::nan(""), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(codec().encodePercentageToChar(c.value), c.ch);
    }

    EXPECT_DOUBLE_EQ(codec().decodeCharToPercentage('0'), 0.0);
    EXPECT_DOUBLE_EQ(codec().decodeCharToPercentage('_'), 1.0);
    // Decoding divides the index by 73.
    EXPECT_DOUBLE_EQ(codec().decodeCharToPercentage('A'), 36.0 / 73.0);
    EXPECT_EQ(codec().decodeCharToPercentage('!'), AudioCodec::ERROR_VALUE);
}

TEST(AudioCodec, ErrorLines)
{
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    std::string to;
    // Every reported line begins with "audio_codec:" and ends with the text given here; only the
    // endings are compared.
    const Case cases[] = {
        { [&] { codec().encodeInt64ToStr(74, 1, to); },
          " ***ERROR*** AudioCodec::encodeInt64ToStr. Illegal value. \n" },
        { [&] { codec().decodeStrToInt64("1!", nullptr); },
          " ***ERROR*** AudioCodec::decodeStrToInt64. Unexpected communication message. [1!]\n" },
        { [&] { codec().encodePercentageToChar(1.01); }, " ***ERROR*** illegal value range = 1.01\n" },
        { [&] { codec().decodeCharToPercentage('!'); },
          " ***ERROR*** AudioCodec::decodeCharToPercentage. Unsupported character [!]\n" },
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        c.call();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("audio_codec:", 0), 0u) << err;
        const std::string expected = c.line;
        ASSERT_GE(err.size(), expected.size());
        EXPECT_EQ(err.substr(err.size() - expected.size()), expected);
    }

    // Decoders that only see a wrong length stay silent.
    testing::internal::CaptureStderr();
    Vector2D pos;
    Vector2D vel;
    EXPECT_FALSE(codec().decodeStr5ToPosVel("0000", &pos, &vel));
    EXPECT_FALSE(codec().decodeStrToInt64("", nullptr));
    // Refusing player 12 is not reported either.
    EXPECT_FALSE(codec().encodeUnumPosToStr4(12, pos, to));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(AudioCodec, UncalledHelpers)
{
    // A four-character position is accurate to within 0.05 in each coordinate.
    const std::string four = codec().encodePosToStr4(Vector2D(12.3, -4.5));
    ASSERT_EQ(four.size(), 4u);
    const Vector2D back = codec().decodeStr4ToPos(four);
    EXPECT_NEAR(back.x, 12.3, 0.05 + EPS);
    EXPECT_NEAR(back.y, -4.5, 0.05 + EPS);
    // Failures return a Vector2D that reports itself invalid, whether the string is too short or
    // has a foreign character in any place.
    EXPECT_FALSE(codec().decodeStr4ToPos("ab").isValid());
    EXPECT_FALSE(codec().decodeStr4ToPos("a!bc").isValid());
    EXPECT_FALSE(codec().decodeStr4ToPos("abc!").isValid());

    // 1.5 m/s is index 45 ('J').
    EXPECT_EQ(codec().encodeSpeedToChar(1.5), 'J');
    EXPECT_NEAR(codec().decodeCharToSpeed('J'), 1.5, EPS);
    // 9.0 is clamped to the same character as 3.0.
    EXPECT_EQ(codec().encodeSpeedToChar(9.0), codec().encodeSpeedToChar(3.0));
    EXPECT_EQ(codec().decodeCharToSpeed('!'), AudioCodec::ERROR_VALUE);

    // Player numbers 1 to 11 map to one hex digit with uppercase letters; 12 gives 0, and the
    // reverse mapping gives -1 for '0' and for 'C'.
    EXPECT_EQ(AudioCodec::unum2hex(1), '1');
    EXPECT_EQ(AudioCodec::unum2hex(11), 'B');
    EXPECT_EQ(AudioCodec::unum2hex(12), 0);
    EXPECT_EQ(AudioCodec::hex2unum('A'), 10);
    EXPECT_EQ(AudioCodec::hex2unum('0'), -1);
    EXPECT_EQ(AudioCodec::hex2unum('C'), -1);
}

} // namespace
