// The encodings of the bulk price change records.
#include "vilo-core/records/price_change_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::PriceScope)
VILO_ENCODING_REGISTER(records::PriceChangeLine)
VILO_ENCODING_REGISTER(records::PriceChangeApplied)
