// The header and priced lines that the sales documents' events carry.
//
// The header is the document as entered (party or walk-in customer, dates, price list,
// salesperson and texts); a priced line is the line input with the figures the sales domain
// computed for it. Dates are milliseconds since 1970 UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_line_in.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"

namespace vilo::core::records {

struct SalesDocHeader {
    std::optional<types::Id> party_id;
    std::optional<OneOff> one_off;  // the walk-in customer
    std::uint64_t doc_date = 0;
    std::optional<std::uint64_t> valid_until;
    std::optional<std::uint64_t> due_date;
    std::optional<types::Id> price_list_id;
    std::optional<types::Id> salesperson_id;
    std::string reference;
    std::string terms_text;
    std::string notes;
    std::optional<CreditHeader> credit;
    VILO_RECORD(SalesDocHeader, party_id, one_off, doc_date, valid_until, due_date, price_list_id,
                salesperson_id, reference, terms_text, notes, credit)
};

struct PricedSalesLine {
    SalesLineIn line;
    std::int64_t line_no = 0;
    types::Money gross;
    types::Money discount;
    types::Money tax;
    types::Money total;
    types::Rate discount_rate;
    types::Qty base_qty;
    types::Money unit_cost;
    VILO_RECORD(PricedSalesLine, line, line_no, gross, discount, tax, total, discount_rate,
                base_qty, unit_cost)
};

}  // namespace vilo::core::records
