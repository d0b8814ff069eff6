/*
 * Converts between host numbers and the big-endian fields of the game log. Each conversion goes
 * through a byte array and memcpy, so the result does not depend on the host's byte order. Reals
 * are scaled, rounded and clamped by round_saturate before packing. The 16-bit and 32-bit
 * fixed-point forms convert into each other through a double.
 */
#include <vorn/rcg/byte_order.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vorn {
namespace rcg {

namespace {

// Field contents from a host integer, most significant byte first.
Int32 to_net32(std::int32_t host)
{
    // Going through an unsigned value keeps the shifts defined for negative input, e.g. 0x01020304
    // is stored as bytes 01 02 03 04 in memory order.
    const std::uint32_t u = static_cast<std::uint32_t>(host);
    const unsigned char bytes[4] = { static_cast<unsigned char>(u >> 24),
                                     static_cast<unsigned char>(u >> 16),
                                     static_cast<unsigned char>(u >> 8),
                                     static_cast<unsigned char>(u) };
    Int32 net;
    std::memcpy(&net, bytes, sizeof(net));
    return net;
}

std::int32_t from_net32(Int32 net)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &net, sizeof(net));
    const std::uint32_t u = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16)
                            | (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
    return static_cast<std::int32_t>(u);
}

Int16 to_net16(std::uint16_t host)
{
    const unsigned char bytes[2] = { static_cast<unsigned char>(host >> 8),
                                     static_cast<unsigned char>(host) };
    Int16 net;
    std::memcpy(&net, bytes, sizeof(net));
    return net;
}

std::int16_t from_net16(Int16 net)
{
    unsigned char bytes[2];
    std::memcpy(bytes, &net, sizeof(net));
    return static_cast<std::int16_t>((std::uint16_t(bytes[0]) << 8) | std::uint16_t(bytes[1]));
}

// Rounds half to even (the default rounding mode) and saturates into [lo, hi]; NaN gives 0.
// A plain conversion of an out-of-range double to an integer is undefined behaviour.
template <typename Int>
Int round_saturate(double scaled)
{
    if (std::isnan(scaled)) {
        return 0;
    }
    // Both limits are exact in a double, so the comparisons clamp correctly, e.g. 3000.0 x 16 =
    // 48000 becomes 32767 for a 16-bit field.
    const double r = std::nearbyint(scaled);
    if (r <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (r >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(r);
}

}  // namespace

Int32 hftonl(const float& value)
{
    // Example: 1.5 gives 98304 before packing.
    return to_net32(round_saturate<std::int32_t>(static_cast<double>(value) * SHOWINFO_SCALE2));
}

Int32 hdtonl(const double& value)
{
    return to_net32(round_saturate<std::int32_t>(value * SHOWINFO_SCALE2));
}

float nltohf(const Int32& value)
{
    return static_cast<float>(from_net32(value)) / SHOWINFO_SCALE2F;
}

double nltohd(const Int32& value)
{
    return static_cast<double>(from_net32(value)) / SHOWINFO_SCALE2;
}

Int16 hftons(const float& value)
{
    // Example: -2.25 x 16 = -36, packed as its two's-complement 16 bits.
    const std::int16_t v = round_saturate<std::int16_t>(static_cast<double>(value) * SHOWINFO_SCALE);
    return to_net16(static_cast<std::uint16_t>(v));
}

Int16 hdtons(const double& value)
{
    const std::int16_t v = round_saturate<std::int16_t>(value * SHOWINFO_SCALE);
    return to_net16(static_cast<std::uint16_t>(v));
}

float nstohf(Int16 value)
{
    return static_cast<float>(from_net16(value)) * 0.0625f;
}

double nstohd(Int16 value)
{
    return static_cast<double>(from_net16(value)) * 0.0625;
}

Int16 hbtons(bool value)
{
    return to_net16(value ? 1 : 0);
}

bool nstohb(Int16 value)
{
    return from_net16(value) != 0;
}

Int16 hitons(int value)
{
    // Only the low 16 bits survive, e.g. 70000 becomes 4464.
    return to_net16(static_cast<std::uint16_t>(static_cast<unsigned int>(value)));
}

int nstohi(Int16 value)
{
    // The field is sign-extended, e.g. all bits set reads back as -1.
    return from_net16(value);
}

Int32 nstonl(Int16 value)
{
    // Every 16-bit value divided by 16 and times 65536 fits in 32 bits, e.g. 24 becomes 1.5 and
    // then 98304.
    return hdtonl(nstohd(value));
}

Int16 nltons(const Int32& value)
{
    // Precision below 1/16 is lost, e.g. 100000 is about 1.5259, which times 16 is 24.414 and
    // rounds to 24.
    return hdtons(nltohd(value));
}

}  // namespace rcg
}  // namespace vorn
