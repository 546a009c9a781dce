// The encodings of the supplier bill line input.
#include "vilo-core/records/bill_line_in.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::BillLineIn)
