// The encodings of the class tax and cancellation records.
#include "vilo-core/records/doc_cancelled.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ClassTax)
VILO_ENCODING_REGISTER(records::DocCancelled)
VILO_ENCODING_REGISTER(records::GrnCancelled)
