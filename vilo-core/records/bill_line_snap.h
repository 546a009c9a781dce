// One line of a supplier bill as it stood when the bill was saved.
//
// The user's input (`BillLineIn`: a received GRN line, or a free line) with what the
// purchasing domain resolved and computed for it. Carried in the bill payloads and kept as
// JSON text in `document_lines.extra_json`, from which the bill is reopened and matched
// against its goods received notes. The discount here is already an amount.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-core/records/bill_line_in.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

struct BillLineSnap {
    BillLineIn line;
    std::optional<types::Id> item_id;  // absent on a free line
    std::string description;
    types::Qty qty;
    std::optional<types::Id> unit_id;  // absent on a free line
    std::int64_t unit_factor = 1000;
    types::Money unit_price;
    types::Money discount;
    std::optional<types::Id> tax_class_id;
    types::Money tax;
    types::Money amount;
    types::Money total;
    VILO_RECORD(BillLineSnap, line, item_id, description, qty, unit_id, unit_factor, unit_price,
                discount, tax_class_id, tax, amount, total)
};

}  // namespace vilo::core::records
