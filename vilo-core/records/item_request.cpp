// The encodings of the item request records.
#include "vilo-core/records/item_request.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ItemRequestCreated)
VILO_ENCODING_REGISTER(records::ItemRequestClosed)
