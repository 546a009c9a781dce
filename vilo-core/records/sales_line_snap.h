// The names the sales documents' payloads give to their line records.
//
// A snapshot of a sales line is the line as entered together with the figures the sales
// domain computed for it (`PricedSalesLine`, sales_doc.h); a credit-note line's disposition
// is `CreditDisposition` (sales_line_in.h). The lists of lines and the optional walk-in
// customer are written and read through the same declarations.
#pragma once

#include "vilo-core/records/sales_doc.h"
#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_line_in.h"

namespace vilo::core::records {

using SalesLineSnap = PricedSalesLine;
using LineDisposition = CreditDisposition;

}  // namespace vilo::core::records
