#ifndef VORN_RCG_BYTE_ORDER_H
#define VORN_RCG_BYTE_ORDER_H

#include <cstdint>

// Conversions between host values and the big-endian integer fields of the server's
// game-log records: reals as fixed point (x65536 in 32 bits, x16 in 16 bits), integers and
// booleans in 16 bits. Results are the raw field contents, whatever the host's byte order.

namespace vorn {
namespace rcg {

/// A 16-bit game-log field holding a big-endian encoded value.
typedef std::int16_t Int16;
/// A 32-bit game-log field holding a big-endian encoded value.
typedef std::int32_t Int32;

constexpr double SHOWINFO_SCALE = 16.0;
constexpr float SHOWINFO_SCALEF = 16.0f;
constexpr double SHOWINFO_SCALE2 = 65536.0;
constexpr float SHOWINFO_SCALE2F = 65536.0f;

/// Returns value x 65536 rounded half to even, big-endian; NaN gives 0, values outside the
/// 32-bit range saturate.
Int32 hftonl(const float& value);
/// Returns value x 65536 rounded half to even, big-endian; NaN gives 0, values outside the
/// 32-bit range saturate.
Int32 hdtonl(const double& value);
/// Returns the big-endian 32-bit field divided by 65536, rounded to float precision.
float nltohf(const Int32& value);
/// Returns the big-endian 32-bit field divided by 65536 (exact).
double nltohd(const Int32& value);

/// Returns value x 16 rounded half to even as a big-endian 16-bit field; NaN gives 0, values
/// outside the 16-bit range saturate.
Int16 hftons(const float& value);
/// Returns value x 16 rounded half to even as a big-endian 16-bit field; NaN gives 0, values
/// outside the 16-bit range saturate.
Int16 hdtons(const double& value);
/// Returns the big-endian 16-bit field times 0.0625 (exact).
float nstohf(Int16 value);
/// Returns the big-endian 16-bit field times 0.0625 (exact).
double nstohd(Int16 value);

/// Returns 1 for true and 0 for false as a big-endian 16-bit field.
Int16 hbtons(bool value);
/// Returns true when the 16-bit field is not zero.
bool nstohb(Int16 value);

/// Returns the low 16 bits of value as a big-endian field (larger values wrap).
Int16 hitons(int value);
/// Returns the big-endian 16-bit field as a sign-extended int.
int nstohi(Int16 value);

/// Returns the 16-bit fixed-point field (scale 16) re-encoded as a 32-bit one (scale 65536).
Int32 nstonl(Int16 value);
/// Returns the 32-bit fixed-point field re-encoded as a 16-bit one; saturates like hdtons.
Int16 nltons(const Int32& value);

}  // namespace rcg
}  // namespace vorn

#endif
