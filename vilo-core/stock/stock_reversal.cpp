// Building the reversals of a cancelled sales document's stock movements.
#include "vilo-core/stock/stock_reversal.h"

#include <limits>

#include "vilo-core/records/enum_column.h"
#include "vilo-core/stock/derive_id.h"

namespace vilo::core::stock {

namespace {

std::expected<std::vector<StockMoveIn>, types::ValueError> reverse(
    std::span<const StockMoveIn> movements, MovementType type) {
    std::vector<StockMoveIn> reversals;
    reversals.reserve(movements.size());
    for (const StockMoveIn& move : movements) {
        StockMoveIn reversal = move;
        reversal.id = derive_id(move.id, kCancelLabel);
        if (move.qty_delta.raw() == std::numeric_limits<std::int64_t>::min()) {
            return std::unexpected(types::ValueError::overflow());
        }
        reversal.qty_delta = types::Qty(-move.qty_delta.raw());
        reversal.movement_type = type;
        reversals.push_back(std::move(reversal));
    }
    return reversals;
}

}  // namespace

std::string_view movement_type_column(MovementType type) {
    return records::snake_case_column(type, "movement type out of range");
}

std::expected<std::vector<StockMoveIn>, types::ValueError> reverse_credit_note_moves(
    std::span<const StockMoveIn> movements) {
    return reverse(movements, MovementType::Sale);
}

std::expected<std::vector<StockMoveIn>, types::ValueError> reverse_sale_moves(
    std::span<const StockMoveIn> movements) {
    return reverse(movements, MovementType::SaleReturn);
}

}  // namespace vilo::core::stock
