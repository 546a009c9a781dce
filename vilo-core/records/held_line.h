// One line of a bill the cashier put on hold.
//
// A held bill's lines are stored as a JSON array of `HeldLine` in `pos_held_bills.lines_json`
// (and its bill discount as an optional `LineDiscount` in `bill_discount_json`); they arrive
// in the payload of "pos.bill.held". A line keeps everything needed to rebuild it when the
// bill is resumed on any PC. One element that does not read fails the whole column.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-core/records/sales_line_in.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

struct HeldLine {
    types::Id line_id;
    types::Id item_id;
    std::string description;  // as the bill showed it
    types::Id unit_id;
    std::int64_t factor_milli = 1000;  // the unit's factor to the base unit when entered
    types::Qty qty;                    // thousandths of the line's unit
    types::Money unit_price;
    bool price_overridden = false;
    std::optional<std::string> override_reason;
    std::optional<LineDiscount> discount;
    VILO_RECORD(HeldLine, line_id, item_id, description, unit_id, factor_milli, qty, unit_price,
                price_overridden, override_reason, discount)
};

}  // namespace vilo::core::records
