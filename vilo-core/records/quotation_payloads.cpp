// The encodings of the quotation records.
#include "vilo-core/records/quotation_payloads.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::QuotationSent)
VILO_ENCODING_REGISTER(records::QuotationRevised)
VILO_ENCODING_REGISTER(records::QuotationLost)
