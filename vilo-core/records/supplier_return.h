// The header and the lines of a supplier return (a debit note) as they were entered.
//
// The purchasing domain carries the header in the debit-note payloads and keeps it as JSON
// under the key `header` of the debit note's `documents.extra_json`; each line is kept as JSON
// text in the `extra_json` of its `document_lines` row. The enums are written in JSON with
// lower-case names, which are also what the purchasing tables and queries hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

struct ReturnLineIn {
    types::Id line_id;
    types::Id item_id;
    types::Id unit_id;
    std::int64_t unit_factor = 1000;       // to the base unit, thousandths
    types::Qty qty;                        // thousandths of the line's unit
    types::Money unit_price;               // the cost one unit goes back at
    std::optional<types::Id> grn_line_id;  // absent for a line scanned without a GRN
    VILO_RECORD(ReturnLineIn, line_id, item_id, unit_id, unit_factor, qty, unit_price, grn_line_id)
};

enum class SupplierReturnReason : std::uint32_t {
    Damaged,
    WrongItem,
    Excess,
    Expired,
    Quality,
    Other,
};
VILO_ENUM_NAMES(SupplierReturnReason, "damaged", "wrong_item", "excess", "expired", "quality",
                "other")

enum class ReturnSettlement : std::uint32_t { ReduceBalance, Refund };
VILO_ENUM_NAMES(ReturnSettlement, "reduce_balance", "refund")

struct ReturnHeader {
    types::Id supplier_id;
    std::uint64_t doc_date = 0;  // milliseconds since 1970 UTC, as the document row's
    std::optional<types::Id> source_grn_id;
    std::optional<types::Id> apply_to_bill_id;
    SupplierReturnReason reason = SupplierReturnReason::Other;
    std::string reason_text;  // the user's words, possibly empty
    ReturnSettlement settlement = ReturnSettlement::ReduceBalance;
    VILO_RECORD(ReturnHeader, supplier_id, doc_date, source_grn_id, apply_to_bill_id, reason,
                reason_text, settlement)
};

}  // namespace vilo::core::records
