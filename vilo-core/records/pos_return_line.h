// One line of a POS return: the line record of a voided receipt and of a completed return.
//
// A return line names the receipt line it gives back (when there is one) and carries the
// figures of that line as sold, so the return's totals and stock movements follow from the
// lines alone. `base_qty` is `qty` in the item's base unit, kept exact: the conversion that
// builds it refuses a quantity that does not come out in whole thousandths. A written-off
// line carries the id made for its write-off movement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

enum class ReturnDisposition : std::uint32_t { Restock, WriteOff };
VILO_ENUM_NAMES(ReturnDisposition, "restock", "write_off")

struct PosReturnLine {
    types::Id line_id;
    std::optional<types::Id> original_line_id;  // the receipt line given back
    types::Id item_id;
    std::string description;
    types::Qty qty;  // thousandths of the line's unit
    types::Id unit_id;
    std::int64_t unit_factor_milli = 1000;  // the unit's factor to the base unit
    types::Qty base_qty;                    // thousandths of the base unit
    types::Money unit_price;
    std::optional<types::Id> tax_class_id;
    types::Money tax_amount;
    types::Money line_total;
    types::Money unit_cost;  // of one unit, as recorded with the sale
    ReturnDisposition disposition = ReturnDisposition::Restock;
    std::optional<types::Id> writeoff_movement_id;
    VILO_RECORD(PosReturnLine, line_id, original_line_id, item_id, description, qty, unit_id,
                unit_factor_milli, base_qty, unit_price, tax_class_id, tax_amount, line_total,
                unit_cost, disposition, writeoff_movement_id)
};

}  // namespace vilo::core::records
