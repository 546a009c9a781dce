// The encodings of the supplier return line input and header.
#include "vilo-core/records/supplier_return.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ReturnLineIn)
VILO_ENCODING_REGISTER(records::ReturnHeader)
