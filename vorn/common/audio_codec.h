// The 74-character say alphabet and the number, position and ratio encodings built on it.
// Reads ball_speed_max from the server parameters at each position-velocity call.
#ifndef VORN_COMMON_AUDIO_CODEC_H
#define VORN_COMMON_AUDIO_CODEC_H

#include <vorn/geom/vector_2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vorn {

class AudioCodec {
public:
    /// Bit masks: the n-th mask is 2^n - 1.
    enum BitMask {
        MASK_1 = (1u << 1) - 1,
        MASK_2 = (1u << 2) - 1,
        MASK_3 = (1u << 3) - 1,
        MASK_4 = (1u << 4) - 1,
        MASK_5 = (1u << 5) - 1,
        MASK_6 = (1u << 6) - 1,
        MASK_7 = (1u << 7) - 1,
        MASK_8 = (1u << 8) - 1,
        MASK_9 = (1u << 9) - 1,
        MASK_10 = (1u << 10) - 1,
        MASK_11 = (1u << 11) - 1,
        MASK_12 = (1u << 12) - 1,
        MASK_13 = (1u << 13) - 1,
        MASK_14 = (1u << 14) - 1,
        MASK_15 = (1u << 15) - 1,
        MASK_16 = (1u << 16) - 1,
        MASK_17 = (1u << 17) - 1,
        MASK_18 = (1u << 18) - 1,
        MASK_19 = (1u << 19) - 1,
        MASK_20 = (1u << 20) - 1,
        MASK_21 = (1u << 21) - 1,
        MASK_22 = (1u << 22) - 1,
        MASK_23 = (1u << 23) - 1,
        MASK_24 = (1u << 24) - 1,
        MASK_25 = (1u << 25) - 1,
        MASK_26 = (1u << 26) - 1,
        MASK_27 = (1u << 27) - 1,
        MASK_28 = (1u << 28) - 1,
        MASK_29 = (1u << 29) - 1,
        MASK_30 = (1u << 30) - 1,
        MASK_31 = (1u << 31) - 1,
        MASK_32 = 0xffffffffu
    };

    /// The alphabet; a character's position is its digit value.
    static const std::string CHAR_SET;
    /// The alphabet's length, 74.
    static const int CHAR_SIZE;
    /// The result of a decoder that fails: the largest finite double.
    static const double ERROR_VALUE;

    static const double X_NORM_FACTOR;
    static const double Y_NORM_FACTOR;
    static const double SPEED_NORM_FACTOR;
    static const double COORD_STEP_L2;
    static const double SPEED_STEP_L1;

    /// Returns the one codec, built on the first call.
    static const AudioCodec& i();

    /// Returns the map from alphabet character to digit value.
    const std::map<char, int>& charToIntMap() const { return M_char_to_int_map; }
    /// Returns the alphabet characters indexed by digit value.
    const std::vector<char>& intToCharMap() const { return M_int_to_char_map; }

    /// Returns the digit value of ch, or -1 when ch is outside the alphabet.
    int digit(const char ch) const { return M_digit[static_cast<unsigned char>(ch)]; }

    /// Appends value as exactly len base-74 digits; false (nothing appended) when it needs more digits,
    /// false possibly after appending some digits when value is negative.
    bool encodeInt64ToStr(std::int64_t value, int len, std::string& to) const;
    /// Decodes the base-74 number in from into *to (when not null); false for an empty string or a
    /// character outside the alphabet, *to untouched.
    bool decodeStrToInt64(const std::string& from, std::int64_t* to) const;

    /// Appends the 31-bit position-velocity value as 5 characters; out-of-range input is clamped.
    bool encodePosVelToStr5(const Vector2D& pos, const Vector2D& vel, std::string& to) const;
    /// Decodes 5 characters into pos and vel; false (outputs untouched) unless exactly 5 alphabet characters.
    bool decodeStr5ToPosVel(const std::string& from, Vector2D* pos, Vector2D* vel) const;

    /// Appends unum (1..11) and the 19-bit position as 4 characters; false, nothing appended, for another unum.
    bool encodeUnumPosToStr4(int unum, const Vector2D& pos, std::string& to) const;
    /// Decodes 4 characters into unum (the low 4 bits, 0..15, unchecked) and pos; false unless exactly 4
    /// alphabet characters. Either output may be null.
    bool decodeStr4ToUnumPos(const std::string& from, int* unum, Vector2D* pos) const;

    /// Appends the 18-bit position as 3 characters; out-of-range input is clamped.
    bool encodePosToStr3(const Vector2D& pos, std::string& to) const;
    /// Decodes 3 characters into pos (when not null); false unless exactly 3 alphabet characters.
    bool decodeStr3ToPos(const std::string& from, Vector2D* pos) const;

    /// Returns the character of index nint(value * 73) for value in [-1e-6, 1 + 1e-6]; character code 0
    /// for a value outside that range or NaN.
    char encodePercentageToChar(const double& value) const;
    /// Returns the digit value of ch divided by 73; ERROR_VALUE for a character outside the alphabet.
    double decodeCharToPercentage(const char& ch) const;

    /// Returns two characters (low digit first) for value on a 0.1 grid over [-norm, norm]; empty on overflow.
    std::string encodeCoordToStr2(const double& value, const double& norm) const;
    /// Returns the coordinate of the two characters; ERROR_VALUE for a character outside the alphabet.
    double decodeStr2ToCoord(const char& ch1, const char& ch2, const double& norm) const;
    /// Returns x and y as two 2-character coordinates; empty when the result would not be 4 characters.
    std::string encodePosToStr4(const Vector2D& pos) const;
    /// Returns the position of 4 characters; the invalid vector for short or undecodable text.
    Vector2D decodeStr4ToPos(const std::string& from) const;
    /// Returns the character for speed on a 0.1 grid over [-3, 3].
    char encodeSpeedToChar(const double& speed) const;
    /// Returns the speed of ch; ERROR_VALUE for a character outside the alphabet.
    double decodeCharToSpeed(const char& ch) const;
    /// Returns the character of "123456789AB" for unum 1..11; character code 0 otherwise.
    static char unum2hex(int unum);
    /// Returns the uniform number of a character of "123456789AB"; -1 otherwise.
    static int hex2unum(char ch);

private:
    std::map<char, int> M_char_to_int_map;
    std::vector<char> M_int_to_char_map;
    std::array<int, 256> M_digit;

    AudioCodec();
    AudioCodec(const AudioCodec&) = delete;
    AudioCodec& operator=(const AudioCodec&) = delete;

    std::int64_t posToBit19(const Vector2D& pos) const;
    std::int64_t posToBit18(const Vector2D& pos) const;
    std::int64_t posVelToBit31(const Vector2D& pos, const Vector2D& vel) const;
    Vector2D bit19ToPos(std::int64_t value) const;
    Vector2D bit18ToPos(std::int64_t value) const;
    void bit31ToPosVel(std::int64_t value, Vector2D* pos, Vector2D* vel) const;
};

} // namespace vorn

#endif
