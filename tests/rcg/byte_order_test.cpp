/*
 * Checks the rcg conversions between host values and big-endian wire integers. Reals become fixed
 * point with 16 fraction bits in the 32-bit form (scale 65536) and 4 fraction bits in the 16-bit
 * form (scale 16), while booleans and plain integers go to 16 bits unscaled. Each test compares
 * raw bytes in memory order, so the expected bytes are written in wire order whatever the host's
 * endianness. Rounding is half to even, values past the range saturate, and NaN encodes as zero.
 */
#include <vorn/rcg/byte_order.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using vorn::rcg::Int16;
using vorn::rcg::Int32;

// Copies the value's bytes in memory order, so the array shows exactly what would be sent;
// int32_from and int16_from do the reverse to build wire input for the decoders.
std::array<unsigned char, 4> bytes_of(Int32 v)
{
    std::array<unsigned char, 4> b;
    std::memcpy(b.data(), &v, 4);
    return b;
}

std::array<unsigned char, 2> bytes_of(Int16 v)
{
    std::array<unsigned char, 2> b;
    std::memcpy(b.data(), &v, 2);
    return b;
}

Int32 int32_from(std::array<unsigned char, 4> b)
{
    Int32 v;
    std::memcpy(&v, b.data(), 4);
    return v;
}

Int16 int16_from(std::array<unsigned char, 2> b)
{
    Int16 v;
    std::memcpy(&v, b.data(), 2);
    return v;
}

typedef std::array<unsigned char, 4> Bytes4;
typedef std::array<unsigned char, 2> Bytes2;

TEST(RcgByteOrderTest, DoubleTo32BitFixedPointIsBigEndian)
{
    struct Case { double value; Bytes4 bytes; };
    // 258.25 scales to 0x01024000: 0x0102 is the integer part 258 and 0x4000 is the quarter. -0.5
    // scales to -32768, which is 0xFFFF8000 in two's complement.
    const Case cases[] = {
        { 1.0, { 0x00, 0x01, 0x00, 0x00 } },
        { -0.5, { 0xFF, 0xFF, 0x80, 0x00 } },
        { 0.0, { 0x00, 0x00, 0x00, 0x00 } },
        { 258.25, { 0x01, 0x02, 0x40, 0x00 } },
        // 0.5 / 65536 and 1.5 / 65536 round half to even: 0 and 2.
        { 0.5 / 65536.0, { 0x00, 0x00, 0x00, 0x00 } },
        { 1.5 / 65536.0, { 0x00, 0x00, 0x00, 0x02 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(bytes_of(vorn::rcg::hdtonl(c.value)), c.bytes);
        // Every value here is exactly representable as a float, so the float encoder must yield
        // the same bytes.
        EXPECT_EQ(bytes_of(vorn::rcg::hftonl(static_cast<float>(c.value))), c.bytes);
        // Decoding gives the value rounded to the nearest 1/65536; nearbyint in the default
        // rounding mode also rounds half to even.
        EXPECT_DOUBLE_EQ(vorn::rcg::nltohd(int32_from(c.bytes)),
                         std::nearbyint(c.value * 65536.0) / 65536.0);
    }
}

TEST(RcgByteOrderTest, DoubleTo16BitFixedPointRoundsHalfToEven)
{
    struct Case { double value; Bytes2 bytes; };
    // Here the scale is 16: 2.5 gives 40 (0x0028), -1.5 gives -24 (0xFFE8) and 52.5 gives 840
    // (0x0348).
    const Case cases[] = {
        { 0.03125, { 0x00, 0x00 } },  // 0.5 after scaling
        { 0.09375, { 0x00, 0x02 } },  // 1.5 after scaling
        { 2.5, { 0x00, 0x28 } },
        { -1.5, { 0xFF, 0xE8 } },
        { 52.5, { 0x03, 0x48 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(bytes_of(vorn::rcg::hdtons(c.value)), c.bytes);
        EXPECT_EQ(bytes_of(vorn::rcg::hftons(static_cast<float>(c.value))), c.bytes);
    }
    EXPECT_DOUBLE_EQ(vorn::rcg::nstohd(int16_from({ 0xFF, 0xE8 })), -1.5);
    EXPECT_FLOAT_EQ(vorn::rcg::nstohf(int16_from({ 0x03, 0x48 })), 52.5f);
}

TEST(RcgByteOrderTest, RoundTripStaysWithinHalfAStep)
{
    // The 16-bit form holds up to 2047.9375.
    const double values[] = { 0.94, -0.1234567, 45.0, 2000.03, 0.006, -180.0, 1e-4 };
    for (double v : values) {
        SCOPED_TRACE(v);
        // Each tolerance is half a step of its form: 1/131072 for 32 bits and 1/32 for 16 bits.
        EXPECT_NEAR(vorn::rcg::nltohd(vorn::rcg::hdtonl(v)), v, 1.0 / 131072.0);
        EXPECT_NEAR(vorn::rcg::nstohd(vorn::rcg::hdtons(v)), v, 1.0 / 32.0);
    }
    // 4000 and a third only fits the 32-bit form, so it is checked outside the loop.
    EXPECT_NEAR(vorn::rcg::nltohd(vorn::rcg::hdtonl(4000.0 + 1.0 / 3.0)), 4000.0 + 1.0 / 3.0,
                1.0 / 131072.0);
}

TEST(RcgByteOrderTest, FloatDecoderRoundsToFloatPrecision)
{
    // 0x01000001 = 2^24 + 1 has no exact float; it rounds to 2^24, i.e. 256.0 after scaling.
    const Int32 v = int32_from({ 0x01, 0x00, 0x00, 0x01 });
    EXPECT_EQ(vorn::rcg::nltohf(v), 256.0f);
    // The double decoder keeps the lowest step that the float decoder loses.
    EXPECT_DOUBLE_EQ(vorn::rcg::nltohd(v), 256.0 + 1.0 / 65536.0);
}

TEST(RcgByteOrderTest, BooleansAndIntegers)
{
    EXPECT_EQ(bytes_of(vorn::rcg::hbtons(true)), (Bytes2{ 0x00, 0x01 }));
    EXPECT_EQ(bytes_of(vorn::rcg::hbtons(false)), (Bytes2{ 0x00, 0x00 }));
    EXPECT_TRUE(vorn::rcg::nstohb(int16_from({ 0x00, 0x02 })));
    EXPECT_TRUE(vorn::rcg::nstohb(int16_from({ 0x01, 0x00 })));
    EXPECT_FALSE(vorn::rcg::nstohb(int16_from({ 0x00, 0x00 })));

    // Integers are not saturated: 70000 keeps its low 16 bits, 70000 - 65536 = 4464 = 0x1170.
    EXPECT_EQ(bytes_of(vorn::rcg::hitons(70000)), (Bytes2{ 0x11, 0x70 }));
    EXPECT_EQ(bytes_of(vorn::rcg::hitons(-2)), (Bytes2{ 0xFF, 0xFE }));
    EXPECT_EQ(bytes_of(vorn::rcg::hitons(6000)), (Bytes2{ 0x17, 0x70 }));
    EXPECT_EQ(vorn::rcg::nstohi(int16_from({ 0xFF, 0xFE })), -2);
    EXPECT_EQ(vorn::rcg::nstohi(int16_from({ 0x17, 0x70 })), 6000);
    EXPECT_EQ(vorn::rcg::nstohi(int16_from({ 0x80, 0x00 })), -32768);
}

TEST(RcgByteOrderTest, ReencodesBetweenWidths)
{
    // Widening multiplies by 4096, so 2.5 is 40 in 16 bits and 163840 in 32 bits. Narrowing
    // divides, so -98304 becomes -24.
    EXPECT_EQ(bytes_of(vorn::rcg::nstonl(vorn::rcg::hdtons(2.5))),
              bytes_of(vorn::rcg::hdtonl(2.5)));
    EXPECT_EQ(bytes_of(vorn::rcg::nltons(vorn::rcg::hdtonl(-1.5))), (Bytes2{ 0xFF, 0xE8 }));
}

TEST(RcgByteOrderTest, OutOfRangeAndNanEncodeToDefinedValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e10 saturates to the largest Int32 and -1e10 to the smallest. 5000 and infinity exceed the
    // 16-bit maximum of 2047.9375 and give 0x7FFF.
    EXPECT_EQ(bytes_of(vorn::rcg::hdtonl(1.0e10)), (Bytes4{ 0x7F, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ(bytes_of(vorn::rcg::hdtonl(-1.0e10)), (Bytes4{ 0x80, 0x00, 0x00, 0x00 }));
    EXPECT_EQ(bytes_of(vorn::rcg::hdtonl(nan)), (Bytes4{ 0x00, 0x00, 0x00, 0x00 }));
    EXPECT_EQ(bytes_of(vorn::rcg::hdtons(5000.0)), (Bytes2{ 0x7F, 0xFF }));
    EXPECT_EQ(bytes_of(vorn::rcg::hdtons(-5000.0)), (Bytes2{ 0x80, 0x00 }));
    EXPECT_EQ(bytes_of(vorn::rcg::hftons(std::numeric_limits<float>::infinity())),
              (Bytes2{ 0x7F, 0xFF }));
    EXPECT_EQ(bytes_of(vorn::rcg::hdtons(nan)), (Bytes2{ 0x00, 0x00 }));
}

}  // namespace
