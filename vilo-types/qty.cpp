// Qty text with three decimals.

#include "vilo-types/qty.h"

#include "vilo-types/fixed_decimal.h"

namespace vilo::types {

std::expected<Qty, ValueError> parse_qty(std::string_view text) {
    if (auto raw = parse_fixed_decimal(text, Qty::kScale)) {
        return Qty(*raw);
    }
    return std::unexpected(ValueError::invalid_qty(std::string(text)));
}

std::string fmt_qty(Qty qty) {
    return fmt_fixed_point(qty.raw(), Qty::kScale);
}

}  // namespace vilo::types
