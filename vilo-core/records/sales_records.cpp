// The encodings of the sales document records: line inputs, header extras, priced lines,
// quotation payloads, number allocations, totals and held bill lines.
#include "vilo-core/records/doc_totals.h"
#include "vilo-core/records/held_line.h"
#include "vilo-core/records/number_alloc.h"
#include "vilo-core/records/quotation_payloads.h"
#include "vilo-core/records/sales_doc.h"
#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_line_in.h"
#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::LineDiscount)
VILO_ENCODING_INSTANTIATE(std::optional<records::LineDiscount>)
VILO_ENCODING_INSTANTIATE(records::SalesLineIn)
VILO_ENCODING_INSTANTIATE(records::OneOff)
VILO_ENCODING_INSTANTIATE(records::CreditHeader)
VILO_ENCODING_INSTANTIATE(records::sales_doc::Extra)
VILO_ENCODING_INSTANTIATE(records::SalesDocHeader)
VILO_ENCODING_INSTANTIATE(records::PricedSalesLine)
VILO_ENCODING_INSTANTIATE(records::NumberAlloc)
VILO_ENCODING_INSTANTIATE(records::DocTotals)
VILO_ENCODING_INSTANTIATE(records::QuotationSent)
VILO_ENCODING_INSTANTIATE(records::QuotationRevised)
VILO_ENCODING_INSTANTIATE(records::QuotationLost)
VILO_ENCODING_INSTANTIATE(records::HeldLine)
VILO_ENCODING_INSTANTIATE(std::vector<records::HeldLine>)
