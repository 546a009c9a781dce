// The four totals of a document, as its payloads carry them.
#pragma once

#include "vilo-types/encoding/record.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

struct DocTotals {
    types::Money subtotal;
    types::Money discount_total;
    types::Money tax_total;
    types::Money total;
    VILO_RECORD(DocTotals, subtotal, discount_total, tax_total, total)
};

}  // namespace vilo::core::records
