// The header fields of a sales document that live in `documents.extra_json`.
//
// The walk-in customer, the customer's reference, the printed terms and, on a credit note,
// the credited invoice with the reason are keys of the document's extra object, which other
// features share: their keys are skipped when this record is read and kept when it is
// written. `Extra` is how the sales domain reads the four keys back (every key defaults, so
// NULL and `{}` read as no walk-in customer, empty texts and no credit); `OneOff` and
// `CreditHeader` also travel, optional, in the sales draft payloads' header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

// The customer of a document that has no customer record.
struct OneOff {
    std::string name;
    std::string phone;  // as entered
    VILO_RECORD(OneOff, name, phone)
};

VILO_ENUM(CreditReason, Returned, Damaged, ExcessDelivered, PriceCorrection, Other)

struct CreditHeader {
    types::Id invoice_id;  // the invoice the credit note credits
    CreditReason reason = CreditReason::Returned;
    VILO_RECORD(CreditHeader, invoice_id, reason)
};

namespace sales_doc {

struct Extra {
    std::optional<OneOff> one_off;
    std::string reference;   // the customer's own reference, such as their order number
    std::string terms_text;  // printed on the document
    std::optional<CreditHeader> credit;
    VILO_RECORD_DEFAULTS(Extra, one_off, reference, terms_text, credit)
};

}  // namespace sales_doc

}  // namespace vilo::core::records
