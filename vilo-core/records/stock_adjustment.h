// Payloads of a posted stock adjustment and of the opening stock of items.
//
// Both are documents of the stock core: an adjustment adds to or takes from the stock of one
// or more items with a reason; the opening stock sets the first quantity and cost of items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

inline constexpr std::string_view kStockAdjustedKind = "inv.stock.adjusted";
inline constexpr std::string_view kOpeningStockSetKind = "inv.opening_stock.set";

struct AdjustmentLine {
    types::Id line_id;
    types::Id item_id;
    types::Id unit_id;          // the unit the change was entered in
    types::Qty qty_delta;       // thousandths of that unit; negative removes stock
    types::Qty base_qty_delta;  // the same change in thousandths of the base unit
    types::Money unit_cost;
    VILO_RECORD(AdjustmentLine, line_id, item_id, unit_id, qty_delta, base_qty_delta, unit_cost)
};

// The payload of inv.stock.adjusted.
struct StockAdjusted {
    types::Id document_id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    std::uint64_t doc_date = 0;  // milliseconds since 1970 UTC
    std::string reason;          // "damaged", "expired", "lost_theft", "found", ...
    std::optional<std::string> note;
    std::vector<AdjustmentLine> lines;
    // The approver, when the adjustment's value was above the acting user's limit.
    std::optional<types::Id> override_by;
    VILO_RECORD(StockAdjusted, document_id, number, period_key, seq, doc_date, reason, note, lines,
                override_by)
};

struct OpeningStockLine {
    types::Id line_id;
    types::Id item_id;
    types::Qty base_qty;  // thousandths of the base unit
    types::Money unit_cost;
    VILO_RECORD(OpeningStockLine, line_id, item_id, base_qty, unit_cost)
};

// The payload of inv.opening_stock.set.
struct OpeningStockSet {
    types::Id document_id;
    std::vector<OpeningStockLine> lines;
    VILO_RECORD(OpeningStockSet, document_id, lines)
};

}  // namespace vilo::core::records
