// Base quantities of purchase lines, in exact 128-bit arithmetic.
#include "vilo-core/pur/line_base_qty.h"

#include <limits>

namespace vilo::core::pur {

std::expected<types::Qty, engine::CoreError> base_qty(types::Int128 qty, std::int64_t unit_factor) {
    if (unit_factor < 1)
        return std::unexpected(engine::CoreError::validation("unit factor must be positive"));
    // |qty| < 2^65 and unit_factor < 2^63, so the product fits 128 bits.
    const types::Int128 product = qty * unit_factor;
    if (product % 1000 != 0) {
        return std::unexpected(engine::CoreError(engine::CoreError::InexactUnitConversion{}));
    }
    const types::Int128 base = product / 1000;
    if (base < std::numeric_limits<std::int64_t>::min() ||
        base > std::numeric_limits<std::int64_t>::max()) {
        return std::unexpected(engine::CoreError::validation("quantity too large"));
    }
    return types::Qty(static_cast<std::int64_t>(base));
}

std::expected<types::Qty, engine::CoreError> ordered_base_qty(const records::PoLineIn& line) {
    return base_qty(line.qty.raw(), line.unit_factor);
}

std::expected<types::Qty, engine::CoreError> received_base_qty(const records::GrnLineIn& line) {
    return base_qty(types::Int128{line.qty.raw()} + line.free_qty.raw(), line.unit_factor);
}

}  // namespace vilo::core::pur
