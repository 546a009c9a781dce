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
#include "vilo-core/records/line_map_entry.h"

namespace vilo::core::doc {

using records::LineMapEntry;

// The stored JSON text of a line map.
std::expected<std::string, engine::CoreError> line_map_json(std::span<const LineMapEntry> entries);

}  // namespace vilo::core::doc
