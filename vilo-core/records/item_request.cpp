// The encodings of the item request records.
#include "vilo-core/records/item_request.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::ItemRequestCreated)
VILO_ENCODING_INSTANTIATE(records::ItemRequestClosed)
