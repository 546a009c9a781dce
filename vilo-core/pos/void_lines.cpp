// Receipt lines to return lines, with the base quantity computed exactly in 128 bits.
#include "vilo-core/pos/void_lines.h"

#include <limits>
#include <utility>

#include "vilo-types/int128.h"

namespace vilo::core::pos {

namespace {

constexpr types::Int128 kMilli = 1000;

std::expected<records::PosReturnLine, engine::CoreError> void_line(const doc::DocumentLine& line) {
    const types::Id line_id = types::new_id();
    if (!line.item_id) {
        return std::unexpected(engine::CoreError::not_found("line item"));
    }
    if (!line.unit_id) {
        return std::unexpected(engine::CoreError::not_found("line unit"));
    }
    if (line.unit_factor < 1) {
        return std::unexpected(engine::CoreError::validation("unit factor must be positive"));
    }
    const types::Int128 product = types::Int128{line.qty.raw()} * types::Int128{line.unit_factor};
    if (product % kMilli != 0) {
        return std::unexpected(engine::CoreError(engine::CoreError::InexactUnitConversion{}));
    }
    const types::Int128 base = product / kMilli;
    if (base < std::numeric_limits<std::int64_t>::min() ||
        base > std::numeric_limits<std::int64_t>::max()) {
        return std::unexpected(engine::CoreError::validation("quantity too large"));
    }
    return records::PosReturnLine{
        line_id,
        line.id,
        *line.item_id,
        line.description,
        line.qty,
        *line.unit_id,
        line.unit_factor,
        types::Qty(static_cast<std::int64_t>(base)),
        line.unit_price,
        line.tax_class_id,
        line.tax_amount,
        line.line_total,
        line.unit_cost.value_or(types::Money(0)),
        records::ReturnDisposition::Restock,
        std::nullopt,
    };
}

}  // namespace

std::expected<std::vector<records::PosReturnLine>, engine::CoreError> void_lines_from_sale_lines(
    std::span<const doc::DocumentLine> lines) {
    std::vector<records::PosReturnLine> out;
    out.reserve(lines.size());
    for (const doc::DocumentLine& line : lines) {
        auto converted = void_line(line);
        if (!converted) {
            return std::unexpected(std::move(converted).error());
        }
        out.push_back(std::move(*converted));
    }
    return out;
}

}  // namespace vilo::core::pos
