// The encodings of the purchasing line records and the supplier return header, and of the
// tax breakdown.
#include "vilo-core/records/bill_line_snap.h"
#include "vilo-core/records/purchase_lines.h"
#include "vilo-core/records/supplier_return.h"
#include "vilo-core/records/tax_breakdown.h"
#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::ReturnLineIn)
VILO_ENCODING_INSTANTIATE(records::ReturnHeader)
VILO_ENCODING_INSTANTIATE(records::PoLineIn)
VILO_ENCODING_INSTANTIATE(records::GrnLineIn)
VILO_ENCODING_INSTANTIATE(records::BillLineSnap)
VILO_ENCODING_INSTANTIATE(records::RateTotal)
VILO_ENCODING_INSTANTIATE(records::TaxBreakdown)
