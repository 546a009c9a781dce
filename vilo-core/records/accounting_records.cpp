// The encodings of the external map and opening confirmation records.
#include "vilo-core/records/accounting_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ExternalMapSet)
VILO_ENCODING_REGISTER(records::OpeningConfirmed)
