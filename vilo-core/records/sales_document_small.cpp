// The encodings of the small sales document records.
#include "vilo-core/records/sales_document_small.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::QuotationDecision)
VILO_ENCODING_INSTANTIATE(records::delivery_note::Extra)
