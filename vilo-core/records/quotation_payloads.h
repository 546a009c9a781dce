// Payloads of the quotation events: sent, revised and lost.
//
// Sending may give a quotation its number, which then travels with the event; a revision
// is a new document in the chain that starts at the first quotation. The sales documents
// core emits and applies them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/doc_totals.h"
#include "vilo-core/records/number_alloc.h"
#include "vilo-core/records/sales_doc.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kQuotationSentKind = "sal.quotation.sent";
inline constexpr std::string_view kQuotationRevisedKind = "sal.quotation.revised";
inline constexpr std::string_view kQuotationLostKind = "sal.quotation.lost";

struct QuotationSent {
    types::Id id;
    std::optional<NumberAlloc> alloc;  // present when sending numbered the quotation
    SalesDocHeader header;
    std::vector<PricedSalesLine> lines;
    DocTotals totals;
    VILO_RECORD(QuotationSent, id, alloc, header, lines, totals)
};

struct QuotationRevised {
    types::Id new_id;
    types::Id root_id;      // the first quotation of the chain
    types::Id previous_id;  // the revision it replaces
    SalesDocHeader header;
    std::vector<PricedSalesLine> lines;
    DocTotals totals;
    VILO_RECORD(QuotationRevised, new_id, root_id, previous_id, header, lines, totals)
};

VILO_ENUM(QuotationLostReason, Price, Stock, Competitor, Other)

struct QuotationLost {
    types::Id id;
    QuotationLostReason reason = QuotationLostReason::Price;
    std::string note;
    VILO_RECORD(QuotationLost, id, reason, note)
};

}  // namespace vilo::core::records
