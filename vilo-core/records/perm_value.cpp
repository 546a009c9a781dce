// The encodings of the permission value.
#include "vilo-core/records/perm_value.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::PermValue)
