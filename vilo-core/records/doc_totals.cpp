// The encodings of the document totals.
#include "vilo-core/records/doc_totals.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::DocTotals)
