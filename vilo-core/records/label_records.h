// The payload that queues one shelf label.
//
// The entry's id is chosen by the PC that queues it and travels in the payload, so every PC,
// and every replay of the log, finds the same row of the label queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

struct LabelQueued {
    types::Id id;
    types::Id item_id;
    std::optional<types::Id> unit_id;     // absent: the item's base unit
    std::optional<types::Id> barcode_id;  // absent: the list chooses a barcode
    std::uint32_t copies = 1;
    std::string source;  // "manual", "grn" or "price_change"
    std::optional<types::Id> source_id;
    VILO_RECORD(LabelQueued, id, item_id, unit_id, barcode_id, copies, source, source_id)
};

}  // namespace vilo::core::records
