// The encodings of the purchase order and goods received line inputs.
#include "vilo-core/records/purchase_lines.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::PoLineIn)
VILO_ENCODING_REGISTER(records::GrnLineIn)
