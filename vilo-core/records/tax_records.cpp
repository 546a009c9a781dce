// The encodings of the tax rate and tax class records.
#include "vilo-core/records/tax_records.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::TaxRate)
VILO_ENCODING_INSTANTIATE(records::TaxClass)
