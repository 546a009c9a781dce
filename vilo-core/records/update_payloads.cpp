// The encodings of the update sharing, version change and diagnostics records.
#include "vilo-core/records/update_payloads.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::UpdateShared)
VILO_ENCODING_REGISTER(records::DeviceVersionChange)
VILO_ENCODING_REGISTER(records::DiagnosticsSent)
