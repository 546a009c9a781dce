// The payload of `pur.po.converted`: a purchase order received into a goods received note.
//
// The operation carries the order, the note and the line map from the order's lines to the
// note's lines. The documents component applies it (a `converted` link with the line map);
// this is the reading of its payload, in the compact encoding.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/doc/line_map.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-oplog/envelope.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::pur {

inline constexpr std::string_view kPoConvertedKind = "pur.po.converted";

struct PoConverted {
    types::Id po_id;
    types::Id grn_id;
    std::vector<doc::LineMapEntry> line_map;
    VILO_RECORD(PoConverted, po_id, grn_id, line_map)
};

// Version 0 has no reader ("pur.po.converted: no reader for v0"); every other version reads
// the layout above. A payload that does not decode fails with `Encoding`
// "pur.po.converted: " and the decoder's message.
std::expected<PoConverted, engine::CoreError> read_po_converted_payload(const oplog::Envelope& op);

}  // namespace vilo::core::pur
