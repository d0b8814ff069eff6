/*
 * Turns positions, velocities, uniform numbers, ratios and speeds into short strings over a
 * 74-character alphabet and back. One codec, built on the first call to i(), holds three lookup
 * tables filled in one loop, so digit values and alphabet positions agree. Whole-value encodings
 * pack clamped, rounded grid indices into one integer and write it as fixed-length base-74 text
 * with encodeInt64ToStr; decodeStrToInt64 reverses this. The coordinate, speed and ratio forms
 * index the alphabet directly. Failures are reported on standard error.
 */
#include <vorn/common/audio_codec.h>

#include <vorn/common/audio_math.h>
#include <vorn/common/server_param.h>

#include <cmath>
#include <iostream>
#include <limits>

namespace vorn {

using audio::clampIndex;
using audio::clampValue;
using audio::nint;

const std::string AudioCodec::CHAR_SET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";
// Defined after CHAR_SET in this file, so CHAR_SET is already built when its size is taken.
const int AudioCodec::CHAR_SIZE = static_cast<int>(AudioCodec::CHAR_SET.size());
const double AudioCodec::ERROR_VALUE = std::numeric_limits<double>::max();

const double AudioCodec::X_NORM_FACTOR = 57.5;
const double AudioCodec::Y_NORM_FACTOR = 39.0;
const double AudioCodec::SPEED_NORM_FACTOR = 3.0;
const double AudioCodec::COORD_STEP_L2 = 0.1;
const double AudioCodec::SPEED_STEP_L1 = 0.1;

namespace {

// Must equal the alphabet's length: encoded digits index CHAR_SET with values below RADIX.
constexpr std::int64_t RADIX = 74;

} // namespace

const AudioCodec& AudioCodec::i()
{
    static const AudioCodec s_instance;
    return s_instance;
}

AudioCodec::AudioCodec()
{
    // Every byte outside the alphabet keeps -1, which is how digit() and each decoder detect
    // foreign characters.
    M_digit.fill(-1);
    M_int_to_char_map.reserve(CHAR_SET.size());
    for (std::size_t k = 0; k < CHAR_SET.size(); ++k) {
        const char ch = CHAR_SET[k];
        M_char_to_int_map.emplace(ch, static_cast<int>(k));
        M_int_to_char_map.push_back(ch);
        M_digit[static_cast<unsigned char>(ch)] = static_cast<int>(k);
    }
}

bool AudioCodec::encodeInt64ToStr(std::int64_t value, const int len, std::string& to) const
{
    if (len < 1) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::encodeInt64ToStr."
                  << " Illegal value. " << std::endl;
        return false;
    }

    // Digits from the low end; the leftover becomes the most significant character.
    std::string low_digits;
    low_digits.reserve(static_cast<std::size_t>(len));
    // Each pass peels off the least significant digit; e.g. 575 with len 2 gives digit 575 % 74 =
    // 57 and leaves 7, which becomes the leading character.
    for (int k = 0; k < len - 1; ++k) {
        const std::int64_t d = value % RADIX;
        // Integer division truncates toward zero, so a negative value yields a negative remainder
        // here, caught before it indexes CHAR_SET.
        if (d < 0) {
            std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::encodeInt64ToStr."
                      << " Exception caught: negative value" << std::endl;
            return false;
        }
        low_digits.push_back(CHAR_SET[static_cast<std::size_t>(d)]);
        value /= RADIX;
    }

    if (value < 0) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::encodeInt64ToStr."
                  << " Exception caught: negative value" << std::endl;
        return false;
    }
    // The leftover must fit one character; e.g. with len 3 any value of 74^3 = 405224 or more
    // fails. to is appended only below, so each failure leaves it as it was.
    if (value >= RADIX) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::encodeInt64ToStr."
                  << " Illegal value. " << std::endl;
        return false;
    }

    to.push_back(CHAR_SET[static_cast<std::size_t>(value)]);
    to.append(low_digits.rbegin(), low_digits.rend());
    return true;
}

bool AudioCodec::decodeStrToInt64(const std::string& from, std::int64_t* to) const
{
    if (from.empty()) {
        return false;
    }

    std::int64_t value = 0;
    for (const char ch : from) {
        const int d = digit(ch);
        if (d < 0) {
            std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::decodeStrToInt64."
                      << " Unexpected communication message. [" << from << "]" << std::endl;
            return false;
        }
        // Rejects the step before value * 74 + d could pass the int64 maximum, so long strings
        // fail instead of wrapping.
        if (value > (std::numeric_limits<std::int64_t>::max() - d) / RADIX) {
            std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::decodeStrToInt64."
                      << " Value out of range. [" << from << "]" << std::endl;
            return false;
        }
        value = value * RADIX + d;
    }

    if (to) {
        *to = value;
    }
    return true;
}

std::int64_t AudioCodec::posToBit19(const Vector2D& pos) const
{
    // x in [-52.5, 52.5] maps to 0..1023 and y in [-34, 34] to 0..511, so the result is below
    // 2^19. E.g. (0, 0): 511.5 rounds to 512 and 255.5 to 256, giving 512 * 512 + 256 = 262400.
    const std::int64_t ix = clampIndex((clampValue(pos.x, -52.5, 52.5) + 52.5) * 1023.0 / 105.0, 0, 1023);
    const std::int64_t iy = clampIndex((clampValue(pos.y, -34.0, 34.0) + 34.0) * 511.0 / 68.0, 0, 511);
    return ix * 512 + iy;
}

std::int64_t AudioCodec::posToBit18(const Vector2D& pos) const
{
    // x over [-52, 52] maps to 0..511, so the result stays below 2^18 = 262144 and fits three
    // digits (74^3 = 405224).
    const std::int64_t ix = clampIndex((clampValue(pos.x, -52.0, 52.0) + 52.0) * 511.0 / 104.0, 0, 511);
    const std::int64_t iy = clampIndex((clampValue(pos.y, -34.0, 34.0) + 34.0) * 511.0 / 68.0, 0, 511);
    return ix * 512 + iy;
}

std::int64_t AudioCodec::posVelToBit31(const Vector2D& pos, const Vector2D& vel) const
{
    const double max_speed = ServerParam::i().ballSpeedMax();
    // Each component is clamped to plus or minus ballSpeedMax() and put on 0..63, so the packed
    // value is below 2^31 and fits five digits.
    const std::int64_t ivx
        = clampIndex((clampValue(vel.x, -max_speed, max_speed) + max_speed) * 63.0 / (2.0 * max_speed), 0, 63);
    const std::int64_t ivy
        = clampIndex((clampValue(vel.y, -max_speed, max_speed) + max_speed) * 63.0 / (2.0 * max_speed), 0, 63);
    return posToBit19(pos) * 4096 + ivx * 64 + ivy;
}

Vector2D AudioCodec::bit19ToPos(const std::int64_t value) const
{
    // Inverse up to grid rounding; e.g. 262400 gives indices 512 and 256, back to about (0.051,
    // 0.067) rather than (0, 0).
    return Vector2D(static_cast<double>((value / 512) % 1024) * 105.0 / 1023.0 - 52.5,
                    static_cast<double>(value % 512) * 68.0 / 511.0 - 34.0);
}

Vector2D AudioCodec::bit18ToPos(const std::int64_t value) const
{
    return Vector2D(static_cast<double>((value / 512) % 512) * 104.0 / 511.0 - 52.0,
                    static_cast<double>(value % 512) * 68.0 / 511.0 - 34.0);
}

void AudioCodec::bit31ToPosVel(const std::int64_t value, Vector2D* pos, Vector2D* vel) const
{
    const double max_speed = ServerParam::i().ballSpeedMax();
    *pos = bit19ToPos(value / 4096);
    vel->x = static_cast<double>((value / 64) % 64) * 2.0 * max_speed / 63.0 - max_speed;
    vel->y = static_cast<double>(value % 64) * 2.0 * max_speed / 63.0 - max_speed;
}

bool AudioCodec::encodePosVelToStr5(const Vector2D& pos, const Vector2D& vel, std::string& to) const
{
    return encodeInt64ToStr(posVelToBit31(pos, vel), 5, to);
}

bool AudioCodec::decodeStr5ToPosVel(const std::string& from, Vector2D* pos, Vector2D* vel) const
{
    if (from.size() != 5 || !pos || !vel) {
        return false;
    }
    std::int64_t value = 0;
    if (!decodeStrToInt64(from, &value)) {
        return false;
    }
    bit31ToPosVel(value, pos, vel);
    return true;
}

bool AudioCodec::encodeUnumPosToStr4(const int unum, const Vector2D& pos, std::string& to) const
{
    if (unum < 1 || 11 < unum) {
        return false;
    }
    // Four low bits hold unum, so the result is below 2^23 and fits four digits (74^4 = 29986576).
    return encodeInt64ToStr(posToBit19(pos) * 16 + unum, 4, to);
}

bool AudioCodec::decodeStr4ToUnumPos(const std::string& from, int* unum, Vector2D* pos) const
{
    if (from.size() != 4) {
        return false;
    }
    std::int64_t value = 0;
    if (!decodeStrToInt64(from, &value)) {
        return false;
    }
    if (unum) {
        *unum = static_cast<int>(value % 16);
    }
    if (pos) {
        *pos = bit19ToPos(value / 16);
    }
    return true;
}

bool AudioCodec::encodePosToStr3(const Vector2D& pos, std::string& to) const
{
    return encodeInt64ToStr(posToBit18(pos), 3, to);
}

bool AudioCodec::decodeStr3ToPos(const std::string& from, Vector2D* pos) const
{
    if (from.size() != 3) {
        return false;
    }
    std::int64_t value = 0;
    if (!decodeStrToInt64(from, &value)) {
        return false;
    }
    if (pos) {
        *pos = bit18ToPos(value);
    }
    return true;
}

char AudioCodec::encodePercentageToChar(const double& value) const
{
    if (std::isnan(value)) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::encodePercentageToChar."
                  << " Exception caught! Failed to encode" << std::endl;
        return 0;
    }
    if (value < -0.000001 || 1.000001 < value) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** illegal value range = " << value << std::endl;
        return 0;
    }
    // The first and last characters stand for 0 and 1; e.g. 0.5 gives 36.5, which rounds to 36
    // under the default ties-to-even mode.
    const std::int64_t index = static_cast<std::int64_t>(nint(value * (CHAR_SIZE - 1)));
    if (index < 0 || CHAR_SIZE <= index) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** generated illegal index = " << index << " <- "
                  << value << std::endl;
        return 0;
    }
    return CHAR_SET[static_cast<std::size_t>(index)];
}

double AudioCodec::decodeCharToPercentage(const char& ch) const
{
    const int d = digit(ch);
    if (d < 0) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::decodeCharToPercentage."
                  << " Unsupported character [" << ch << "]" << std::endl;
        return ERROR_VALUE;
    }
    return static_cast<double>(d) / static_cast<double>(CHAR_SIZE - 1);
}

std::string AudioCodec::encodeCoordToStr2(const double& value, const double& norm) const
{
    // The value is clamped to [-norm, norm] and put on a 0.1 grid; e.g. 0 with norm 57.5 gives 575
    // steps.
    const std::int64_t c = static_cast<std::int64_t>(
        clampValue(nint((clampValue(value, -norm, norm) + norm) / COORD_STEP_L2), 0.0, 1.0e15));
    // Two digits hold at most 5475 steps; with norm 57.5 the largest is 1150, so only a much
    // larger norm reaches this branch.
    if (c / RADIX >= RADIX) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::encodeCoordToStr2."
                  << " range over. value = " << value << " norm_factor = " << norm << std::endl;
        return std::string();
    }
    std::string result;
    // Low digit first, the reverse of encodeInt64ToStr; 575 becomes the characters of 57 then 7.
    result.push_back(CHAR_SET[static_cast<std::size_t>(c % RADIX)]);
    result.push_back(CHAR_SET[static_cast<std::size_t>((c / RADIX) % RADIX)]);
    return result;
}

double AudioCodec::decodeStr2ToCoord(const char& ch1, const char& ch2, const double& norm) const
{
    for (const char ch : { ch1, ch2 }) {
        if (digit(ch) < 0) {
            std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::decodeStr2ToCoord()."
                      << " Unsupported character [" << ch << "]" << std::endl;
            return ERROR_VALUE;
        }
    }
    // Both characters passed the check above, so neither digit is -1; e.g. 57 and 7 give (57 + 74
    // * 7) * 0.1 - 57.5 = 0, up to rounding error.
    return static_cast<double>(digit(ch1) + RADIX * digit(ch2)) * COORD_STEP_L2 - norm;
}

std::string AudioCodec::encodePosToStr4(const Vector2D& pos) const
{
    std::string result = encodeCoordToStr2(pos.x, X_NORM_FACTOR);
    result += encodeCoordToStr2(pos.y, Y_NORM_FACTOR);
    // A failing half contributes an empty string, so any length but 4 means a coordinate
    // overflowed.
    if (result.size() != 4) {
        std::cerr << "AudioCodec::encodePosToStr4(). "
                  << "Failed to encode "
                  << "(" << pos.x << ", " << pos.y << ")" << std::endl;
        return std::string();
    }
    return result;
}

Vector2D AudioCodec::decodeStr4ToPos(const std::string& from) const
{
    // Only the first four characters are read; longer text is accepted and the rest ignored.
    if (from.size() < 4) {
        std::cerr << "AudioCodec::decodeStr4ToPos(). "
                  << "message length is too short " << from << std::endl;
        return Vector2D::INVALIDATED;
    }
    const double x = decodeStr2ToCoord(from[0], from[1], X_NORM_FACTOR);
    if (x == ERROR_VALUE) {
        std::cerr << "AudioCodec::decodeStr4ToPos(). "
                  << "Unexpected x value " << from << std::endl;
        return Vector2D::INVALIDATED;
    }
    const double y = decodeStr2ToCoord(from[2], from[3], Y_NORM_FACTOR);
    if (y == ERROR_VALUE) {
        std::cerr << "AudioCodec::decodeStr4ToPos(). "
                  << "Unexpected y value " << from << std::endl;
        return Vector2D::INVALIDATED;
    }
    return Vector2D(x, y);
}

char AudioCodec::encodeSpeedToChar(const double& speed) const
{
    const double s = clampValue(speed, -3.0, SPEED_NORM_FACTOR);
    // Speeds from -3 to 3 give indices 0..60, so only the first 61 characters are used; e.g. 1.0
    // gives 40, decoded back as 40 * 0.1 - 3 = 1.
    return CHAR_SET[static_cast<std::size_t>(clampIndex((s + 3.0) / SPEED_STEP_L1, 0, 60))];
}

double AudioCodec::decodeCharToSpeed(const char& ch) const
{
    const int d = digit(ch);
    if (d < 0) {
        std::cerr << "audio_codec:" << __LINE__ << " ***ERROR*** AudioCodec::decodeSpeedL1."
                  << " Unsupported character [" << ch << "]" << std::endl;
        return ERROR_VALUE;
    }
    return static_cast<double>(d) * SPEED_STEP_L1 - 3.0;
}

char AudioCodec::unum2hex(const int unum)
{
    static const char s_hex[] = "123456789AB";
    if (unum < 1 || 11 < unum) {
        return 0;
    }
    return s_hex[unum - 1];
}

int AudioCodec::hex2unum(const char ch)
{
    // Only upper-case A and B give 10 and 11, matching what unum2hex writes.
    if ('1' <= ch && ch <= '9') {
        return ch - '0';
    }
    if (ch == 'A') {
        return 10;
    }
    if (ch == 'B') {
        return 11;
    }
    return -1;
}

} // namespace vorn
