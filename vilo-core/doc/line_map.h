// The line map of a conversion: which source line each new line came from, and how much.
//
// A `converted` link between two documents may carry a line map, one entry per line of the
// new document. Inside operation payloads the entries travel in the compact encoding; in
// `document_links.line_map_json` they are a JSON array written without white space, keys
// in field order, ids as their 26-character text and `qty` as a JSON integer ("[]" when
// empty). The form is part of the database schema: readers take it apart by JSON path.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "vilo-core/engine/core_error.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/qty.h"

namespace vilo::core::doc {

struct LineMapEntry {
    // A line of the `from_id` document.
    types::Id source_line_id;
    // A line of the `to_id` document.
    types::Id target_line_id;
    // In thousandths of the line's unit.
    types::Qty qty;
    VILO_RECORD(LineMapEntry, source_line_id, target_line_id, qty)
};

// The stored JSON text of a line map.
std::expected<std::string, engine::CoreError> line_map_json(std::span<const LineMapEntry> entries);

}  // namespace vilo::core::doc
