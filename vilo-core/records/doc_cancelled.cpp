// The encodings of the class tax and cancellation records.
#include "vilo-core/records/doc_cancelled.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::ClassTax)
VILO_ENCODING_INSTANTIATE(records::DocCancelled)
VILO_ENCODING_INSTANTIATE(records::GrnCancelled)
