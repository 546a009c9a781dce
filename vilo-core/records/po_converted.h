// The payload of `pur.po.converted`: a purchase order received into a goods received note.
//
// The operation carries the order, the note and the line map from the order's lines to the
// note's lines. The documents component applies it (a `converted` link with the line map).
#pragma once

#include <string_view>
#include <vector>

#include "vilo-core/records/line_map_entry.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kPoConvertedKind = "pur.po.converted";

struct PoConverted {
    types::Id po_id;
    types::Id grn_id;
    std::vector<LineMapEntry> line_map;
    VILO_RECORD(PoConverted, po_id, grn_id, line_map)
};

}  // namespace vilo::core::records
