// The encodings of the goods received note records.
#include "vilo-core/records/goods_received.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::GrnHeader)
VILO_ENCODING_REGISTER(records::GrnCost)
VILO_ENCODING_REGISTER(records::GrnSnap)
VILO_ENCODING_REGISTER(records::GrnPatch)
VILO_ENCODING_REGISTER(records::GrnBatch)
VILO_ENCODING_REGISTER(records::GrnDrafted)
VILO_ENCODING_REGISTER(records::GrnUpdated)
VILO_ENCODING_REGISTER(records::GrnPosted)
VILO_ENCODING_REGISTER(records::GrnBatchesSet)
