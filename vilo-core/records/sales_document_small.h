// Two small records of the sales documents: the decision on a quotation and the delivery
// note's own part of its document's `extra_json`. (The reason of a credit note, read as part
// of its header, is `CreditReason` beside `CreditHeader`.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kQuotationAcceptedKind = "sal.quotation.accepted";
inline constexpr std::string_view kQuotationCancelledKind = "sal.quotation.cancelled";

// The payload of sal.quotation.accepted and sal.quotation.cancelled.
struct QuotationDecision {
    types::Id id;  // the quotation
    std::string note;
    VILO_RECORD(QuotationDecision, id, note)
};

namespace delivery_note {

// The delivery note's members of its document's `extra_json`; the object's other members
// belong to the document projection and are skipped. Every member may be missing (or, in the
// array form, left off the end) and then reads as absent.
struct Extra {
    std::optional<std::string> vehicle;
    std::optional<std::string> driver;
    std::optional<types::Id> source_order_id;  // the sales order it was converted from
    VILO_RECORD_DEFAULTS(Extra, vehicle, driver, source_order_id)
};

}  // namespace delivery_note

}  // namespace vilo::core::records
