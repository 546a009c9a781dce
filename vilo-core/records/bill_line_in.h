// The user's input for one line of a supplier bill.
//
// Either a received line of a goods received note, which the bill takes over, or a free line
// with a description and an amount of its own (a charge never received as goods). In JSON
// the line is always an object of one member named by the variant.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

namespace bill_line_in {

struct FromGrn {
    types::Id line_id;      // the bill line
    types::Id grn_line_id;  // the goods received line billed
    VILO_VARIANT_RECORD(BillLineIn, FromGrn, line_id, grn_line_id)
};

struct Free {
    types::Id line_id;
    std::string description;
    types::Money amount;
    std::optional<types::Id> tax_class_id;
    VILO_VARIANT_RECORD(BillLineIn, Free, line_id, description, amount, tax_class_id)
};

}  // namespace bill_line_in

using BillLineIn = std::variant<bill_line_in::FromGrn, bill_line_in::Free>;

}  // namespace vilo::core::records
