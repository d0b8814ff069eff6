/*
 * Checks the scanners in vorn::scan against the C library: readDouble must match strtod bit for
 * bit and stop at the same character, readLong must match strtol, and readInt must match strtol
 * clamped to the int range. readWord and readLong together must also give what two sscanf formats
 * give. Fixed case lists cover signs, exponents, long mantissas, denormals, overflow, white space,
 * hex, inf and nan. Seeded random texts cover orders that no list would think of. Every failure
 * message shows the input in brackets, so leading and trailing spaces stay visible.
 */
#include <vorn/util/text_scan.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint64_t bitsOf(const double v)
{
    // memcpy takes the object representation without breaking aliasing rules, so -0 against 0 and
    // differing nan bits show as different numbers where == on doubles would hide them.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The reader must give strtod's value to the last bit (the sign of zero and nan included) and
// stop where strtod stops.
void expectSameAsStrtod(const std::string& text)
{
    // No expected value is written anywhere in the file; strtod of the local C library is the
    // reference, and ends are compared as offsets from the start of the text.
    char* strtod_end = nullptr;
    const double expected = std::strtod(text.c_str(), &strtod_end);
    const char* end = nullptr;
    const double got = vorn::scan::readDouble(text.c_str(), &end);
    EXPECT_EQ(bitsOf(got), bitsOf(expected)) << "[" << text << "] " << got << " vs " << expected;
    EXPECT_EQ(end - text.c_str(), strtod_end - text.c_str()) << "[" << text << "]";
}

void expectSameAsStrtol(const std::string& text)
{
    char* strtol_end = nullptr;
    errno = 0;
    const long expected = std::strtol(text.c_str(), &strtol_end, 10);
    const char* end = nullptr;
    EXPECT_EQ(vorn::scan::readLong(text.c_str(), &end), expected) << "[" << text << "]";
    EXPECT_EQ(end - text.c_str(), strtol_end - text.c_str()) << "[" << text << "]";

    // strtol saturates at the long range, and readInt must then clamp to the int range:
    // "2147483648" gives INT_MAX and "-2147483649" gives INT_MIN where long is wider than int.
    const int clamped = (expected > INT_MAX)   ? INT_MAX
                        : (expected < INT_MIN) ? INT_MIN
                                               : static_cast<int>(expected);
    // readInt must stop where strtol stops even when it clamps, so a caller can go on scanning
    // after an out-of-range number.
    EXPECT_EQ(vorn::scan::readInt(text.c_str(), &end), clamped) << "[" << text << "]";
    EXPECT_EQ(end - text.c_str(), strtol_end - text.c_str()) << "[" << text << "]";
}

TEST(TextScan, ReadDoubleGivesStrtodsValueAndEnd)
{
    // The 400 nines, the 330 zeros after the point and the 320 ones exceed any small fixed digit
    // buffer, so the reader must reach strtod's rounding without cutting the text short.
    const std::vector<std::string> cases = {
        // what the server sends
        "12.3 -45", "-45)", "0", "0.1", "-0.1", "8000 1 130600)", "1.03528e-05", "3.4e+38",
        // signs, zeros and the forms around the point
        "-0", "+0", "-0.0e5", "+7", "+-7", "-+7", "--7", "-", "+", ".5", "-.5", "5.", "-5.)",
        ".", "-.", ".e5", "5.e3", "005", "00.00100",
        // exponents, complete or not
        "1e5", "1E5", "1e+5", "1e-5", "1e", "1e+", "1e-", "1e+-5", "1ee5", "1e5.5", "1.5e3e4",
        "2.5E-3x", "1e0000000000000000000000000005",
        // long mantissas and the halfway cases rounding must settle
        "3.14159265358979323846264338327950288419716939937510582097494459",
        "9007199254740993", "9007199254740993.0000000000000000000000000000001",
        "0.1000000000000000055511151231257827021181583404541015625",
        "0.1000000000000000055511151231257827021181583404541015624",
        "2.2250738585072011e-308", "2.2250738585072012e-308",
        "123456789012345678901234567890123456789012345678901234567890e-40",
        std::string(400, '9'), "0." + std::string(330, '0') + "1", std::string(320, '1') + ".5",
        // denormals, underflow and overflow
        "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
        "1e-320", "-1e-320", "1e-400", "-1e-400", "1.7976931348623157e308",
        "1.7976931348623158e308", "1.7976931348623159e308", "1e309", "-1e309", "1e400",
        "1e99999999999999999999", "0e99999999999999999999", "0.0e-99999999999999999999",
        // white space and what follows the number
        "  7", "\t\n\v\f\r7", "\n-3.5e2 ", " ", "", "x", "a1", "7abc", "7)", "1,5", "1 5",
        "\x01" "5", "\xa0" "5", "12.3.4", "1..2", "1e5e",
        // hexadecimal, infinity and nan
        "0x1p3", "0X1P-2", "-0x.8", "0x", "0xg", "0x1.8p", "00x1", "0x1e3",
        "inf", "-inf", "+INF", "infinity", "Infinity)", "infinit", "in", "nan", "-nan", "NaN",
        "nan(123)", "nan(", "nan(x y)", "n", "i",
    };
    for (const std::string& text : cases) {
        expectSameAsStrtod(text);
    }
}

TEST(TextScan, ReadDoubleGivesStrtodsValueOnGeneratedTexts)
{
    // texts of the characters a number is made of, plus a few others, in every kind of order
    const char alphabet[] = "0123456789000999..--++eeEE  xXpinfa)";
    // The fixed seed gives the same 20000 texts on every run, so a failure can be reproduced, and
    // a length of 0 yields the empty text.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            text += alphabet[pick(random)];
        }
        expectSameAsStrtod(text);
    }

    // decimal numbers of up to 25 significant digits and wide exponents
    std::uniform_int_distribution<int> digits(1, 25);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> wide_exponent(-340, 320);
    std::uniform_int_distribution<int> narrow_exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        // Every third text is negative. A point drawn equal to n never matches k, so no '.' is
        // written; with n = 3 and point 1 the text is "d.dd", and with point 0 it is ".ddd".
        std::string text = (i % 3 == 0) ? "-" : "";
        const int n = digits(random);
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        for (int k = 0; k < n; ++k) {
            if (k == point) {
                text += '.';
            }
            text += static_cast<char>('0' + digit(random));
        }
        // When i % 4 is 0 the exponent runs from -340 to 320, which reaches denormals, underflow
        // and overflow. When it is 1 the exponent stays within ±30, and the other half of the
        // texts carry no exponent.
        if (i % 4 == 0) {
            text += 'e' + std::to_string(wide_exponent(random));
        } else if (i % 4 == 1) {
            text += 'e' + std::to_string(narrow_exponent(random));
        }
        expectSameAsStrtod(text);
    }
}

TEST(TextScan, ReadIntAndReadLongGiveStrtolsValueAndEnd)
{
    // The values sit around the int and long limits and beyond the unsigned 64-bit range, so both
    // readInt's clamp and readLong's end after an overflow are checked.
    const std::vector<std::string> cases = {
        "0", "7", "-7", "+7", "  42)", "\t\n-42", "007", "-0", "+-1", "-+1", "--1", "-", "+", "",
        " ", "x", "1.5", "1e3", "0x10", "12abc", "2147483647", "2147483648", "-2147483648",
        "-2147483649", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "99999999999999999999999999", "-99999999999999999999999999",
        "18446744073709551615", "18446744073709551616",
    };
    for (const std::string& text : cases) {
        expectSameAsStrtol(text);
    }
}

// "(%15s %ld " and "(hear %ld %127s " read with the scanners, as the message dispatch reads them.
int readCycleMessage(const char* msg, char* id, long* cycle)
{
    // The result counts the assigned fields as sscanf does: 0, 1 or 2.
    const char* p = msg;
    // The literal '(' in the format must be the very first character, so "( see 12)" passes it but
    // " (see" fails with 0.
    if (*p != '(') return 0;
    ++p;
    // A width of 15 fits id[16] as %15s does: in "(abcdefghijklmnop 5" the 'p' is left over,
    // readLong fails on it, and the result is 1.
    if (!vorn::scan::readWord(p, id, 15, &p)) return 0;
    const char* end = p;
    const long v = vorn::scan::readLong(p, &end);
    // When no digits follow, cycle is left untouched, and the test checks that it still holds -99.
    if (end == p) return 1;
    *cycle = v;
    return 2;
}

int readHearMessage(const char* msg, long* cycle, char* sender)
{
    // As with the sscanf literal, "(hearing 5 a)" passes the five characters and then fails on 'i'
    // with 0, while "(hear5 a)" reads 5 and then the word "a)".
    if (std::strncmp(msg, "(hear", 5) != 0) return 0;
    const char* p = msg + 5;
    const char* end = p;
    const long v = vorn::scan::readLong(p, &end);
    // This returns 0, not 1, because no field has been assigned before the number.
    if (end == p) return 0;
    *cycle = v;
    // A width of 127 fits sender[128] as %127s does; the 200-character word checks that the copy
    // stops there.
    if (!vorn::scan::readWord(end, sender, 127, &p)) return 1;
    return 2;
}

TEST(TextScan, ReadWordAndReadLongReadAsSscanfDoes)
{
    const std::vector<std::string> cases = {
        "(see 12 ((b) 1 2))", "(sense_body 0 (view_mode high normal))", "(hear 5 referee kick_off_l)",
        "(hear 5 -30 our 7 \"abc\")", "(hear  7\tself  x)", "(hear 7 self", "(hear 7 ", "(hear 7",
        "(hear x 7 self)", "(hear -7 self)", "(hear +7 self)", "(hear 99999999999999999999 a)",
        "(hearing 5 a)", "(hear5 a)", "(see)", "(see", "(", "", "see 12", "( see 12)",
        "(\t\nsee\n12)", "(abcdefghijklmno5 ...", "(abcdefghijklmnop 5", "(abcdefghijklmno 5",
        "(see - 5)", "(see 1.5)", "(see 0x10)", "(hear 3 " + std::string(200, 's') + " x)",
    };
    for (const std::string& text : cases) {
        char id[16] = "unset";
        char expected_id[16] = "unset";
        long cycle = -99;
        long expected_cycle = -99;
        const int n = std::sscanf(text.c_str(), "(%15s %ld ", expected_id, &expected_cycle);
        // sscanf returns EOF when the input ends before its first conversion, as for "" or "(",
        // while the helpers return 0 there, so a negative n is compared as 0.
        EXPECT_EQ(readCycleMessage(text.c_str(), id, &cycle), n < 0 ? 0 : n) << "[" << text << "]";
        if (n >= 1) {
            EXPECT_STREQ(id, expected_id) << "[" << text << "]";
        }
        // cycle and sender are compared even when nothing was read, which checks that neither
        // helper writes into a field sscanf would leave alone.
        EXPECT_EQ(cycle, expected_cycle) << "[" << text << "]";

        char sender[128] = "unset";
        char expected_sender[128] = "unset";
        cycle = -99;
        expected_cycle = -99;
        const int m = std::sscanf(text.c_str(), "(hear %ld %127s ", &expected_cycle, expected_sender);
        EXPECT_EQ(readHearMessage(text.c_str(), &cycle, sender), m < 0 ? 0 : m) << "[" << text << "]";
        EXPECT_EQ(cycle, expected_cycle) << "[" << text << "]";
        EXPECT_STREQ(sender, expected_sender) << "[" << text << "]";
    }
}

}  // namespace
