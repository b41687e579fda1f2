#pragma once
#include <cmath>
#include <cstdint>

namespace host {

/// Positions and sizes computed by the controls round to the nearest integer,
/// halves to the even neighbour (2.5 -> 2, 3.5 -> 4). nearbyint follows the
/// default rounding mode, which is exactly that.
inline std::int64_t roundHalfEven(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }
/// roundHalfEven() as a 32-bit number.
inline std::int32_t rnd32(double v) { return static_cast<std::int32_t>(roundHalfEven(v)); }
/// roundHalfEven() as a 16-bit number.
inline std::int16_t rnd16(double v) { return static_cast<std::int16_t>(roundHalfEven(v)); }

} // namespace host
