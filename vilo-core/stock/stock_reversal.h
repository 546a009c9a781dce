// The reversals that undo the stock movements of a cancelled sales document.
//
// Cancelling a credit note puts back the goods it took in ("sale"); cancelling an invoice
// or a delivery note takes back the goods it let out ("sale_return"). Each reversal equals
// the movement it undoes with the quantity negated, the builder's type, and the id
// `derive_id`(movement id, "cancel"), so every PC that applies the cancellation builds the
// same reversals, and the ledger, which skips an id it holds, never posts one twice.
//
// The movements may have come from another PC, so a quantity with no negation (the lowest
// 64-bit value) is refused with Overflow rather than trusted.
#pragma once

#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "vilo-core/stock/stock_move.h"
#include "vilo-types/value_error.h"

namespace vilo::core::stock {

inline constexpr std::string_view kCancelLabel = "cancel";

// For a cancelled credit note; in input order.
std::expected<std::vector<StockMoveIn>, types::ValueError> reverse_credit_note_moves(
    std::span<const StockMoveIn> movements);

// For a cancelled invoice or delivery note; in input order.
std::expected<std::vector<StockMoveIn>, types::ValueError> reverse_sale_moves(
    std::span<const StockMoveIn> movements);

}  // namespace vilo::core::stock
