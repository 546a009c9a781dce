// round_div: integer division rounded half away from zero.

#include "vilo-types/round_div.h"

#include <limits>

#include "vilo-types/fatal.h"

namespace vilo::types {

Int128 round_div(Int128 numerator, Int128 divisor) {
    if (divisor <= 0) {
        fatal("round_div divisor must be positive");
    }
    const Int128 q = numerator / divisor;
    const Int128 r = numerator - q * divisor;
    const Int128 r_abs = r < 0 ? -r : r;
    // 2|r| < d, written so that 2|r| cannot overflow for divisors near the top.
    if (r_abs < divisor - r_abs) {
        return q;
    }
    return numerator > 0 ? q + 1 : q - 1;
}

std::expected<std::int64_t, ValueError> fit_i64(Int128 value) {
    if (value < std::numeric_limits<std::int64_t>::min() ||
        value > std::numeric_limits<std::int64_t>::max()) {
        return std::unexpected(ValueError::overflow());
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace vilo::types
