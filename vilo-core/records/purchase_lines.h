// Lines of a purchase order and of a goods received note, as they were entered.
//
// Both travel in the compact form in their documents' payloads and are kept as JSON text in
// `document_lines.extra_json`; other features read single keys of a GRN line by JSON path
// ("$.qty", "$.free_qty", "$.unit_factor"), so the key names are fixed. Every purchase line
// is an item line: `item_id` and `unit_id` are required. Quantities are thousandths of the
// line's unit; the base quantities follow from `unit_factor` (see pur/line_base_qty.h).
#pragma once

#include <cstdint>
#include <optional>

#include "vilo-core/records/sales_line_in.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

struct PoLineIn {
    types::Id line_id;
    types::Id item_id;
    types::Id unit_id;
    std::int64_t unit_factor = 1000;  // to the base unit, thousandths
    types::Qty qty;
    types::Money expected_cost;  // of one unit of the line's unit
    std::optional<types::Id> tax_class_id;
    VILO_RECORD(PoLineIn, line_id, item_id, unit_id, unit_factor, qty, expected_cost, tax_class_id)
};

struct GrnLineIn {
    types::Id line_id;
    types::Id item_id;
    types::Id unit_id;
    std::int64_t unit_factor = 1000;
    types::Qty qty;       // received and charged
    types::Qty free_qty;  // received free of charge
    types::Money unit_price;
    std::optional<LineDiscount> discount;
    std::optional<types::Id> tax_class_id;
    VILO_RECORD(GrnLineIn, line_id, item_id, unit_id, unit_factor, qty, free_qty, unit_price,
                discount, tax_class_id)
};

}  // namespace vilo::core::records
