// One entry of a conversion's line map: which source line a new line came from, and how much.
#pragma once

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

struct LineMapEntry {
    // A line of the `from_id` document.
    types::Id source_line_id;
    // A line of the `to_id` document.
    types::Id target_line_id;
    // In thousandths of the line's unit.
    types::Qty qty;
    VILO_RECORD(LineMapEntry, source_line_id, target_line_id, qty)
};

}  // namespace vilo::core::records
