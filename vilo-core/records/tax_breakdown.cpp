// The encodings of the tax breakdown.
#include "vilo-core/records/tax_breakdown.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::RateTotal)
VILO_ENCODING_REGISTER(records::TaxBreakdown)
