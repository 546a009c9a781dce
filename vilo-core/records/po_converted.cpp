// The encodings of the purchase order conversion payload.
#include "vilo-core/records/po_converted.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::PoConverted)
