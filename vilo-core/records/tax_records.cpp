// The encodings of the tax rate and tax class records.
#include "vilo-core/records/tax_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::TaxRate)
VILO_ENCODING_REGISTER(records::TaxClass)
