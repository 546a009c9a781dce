// Receipt lines to return lines; the base quantity comes from the one exact unit conversion.
#include "vilo-core/pos/void_lines.h"

#include <utility>

#include "vilo-core/pur/line_base_qty.h"
#include "vilo-types/try.h"

namespace vilo::core::pos {

namespace {

std::expected<records::PosReturnLine, engine::CoreError> void_line(const doc::DocumentLine& line) {
    const types::Id line_id = types::new_id();
    if (!line.item_id) {
        return std::unexpected(engine::CoreError::not_found("line item"));
    }
    if (!line.unit_id) {
        return std::unexpected(engine::CoreError::not_found("line unit"));
    }
    const types::Qty base = VILO_TRY(pur::base_qty(line.qty.raw(), line.unit_factor));
    return records::PosReturnLine{
        line_id,
        line.id,
        *line.item_id,
        line.description,
        line.qty,
        *line.unit_id,
        line.unit_factor,
        base,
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
        out.push_back(VILO_TRY(void_line(line)));
    }
    return out;
}

}  // namespace vilo::core::pos
