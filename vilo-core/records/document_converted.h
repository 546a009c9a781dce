// The payload of `sal.document.converted`: lines of one sales document carried into another.
//
// The target's document type decides which permission the conversion needed, so a PC that
// receives a conversion can judge its author by the same rule as the command that made it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/line_map_entry.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kDocumentConvertedKind = "sal.document.converted";

struct DocumentConverted {
    types::Id source_id;
    types::Id target_id;
    std::string target_type;  // "invoice", "sales_order" or "delivery_note"
    std::vector<LineMapEntry> line_map;
    VILO_RECORD(DocumentConverted, source_id, target_id, target_type, line_map)
};

// The permission a conversion into a document of `target_type` needs: "sal.delivery.manage"
// for a delivery note, "sal.order.manage" for a sales order, "sal.invoice.create" otherwise.
std::string_view conversion_permission(std::string_view target_type);

}  // namespace vilo::core::records
