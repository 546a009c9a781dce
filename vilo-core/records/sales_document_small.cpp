// The encodings of the small sales document records.
#include "vilo-core/records/sales_document_small.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::QuotationDecision)
VILO_ENCODING_REGISTER(records::delivery_note::Extra)
