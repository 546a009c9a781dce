// The encodings of the number allocation record.
#include "vilo-core/records/number_alloc.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::NumberAlloc)
