// The encodings of the goods received note records.
#include "vilo-core/records/goods_received.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::GrnHeader)
VILO_ENCODING_INSTANTIATE(records::GrnCost)
VILO_ENCODING_INSTANTIATE(records::GrnSnap)
VILO_ENCODING_INSTANTIATE(records::GrnPatch)
VILO_ENCODING_INSTANTIATE(records::GrnBatch)
VILO_ENCODING_INSTANTIATE(records::GrnDrafted)
VILO_ENCODING_INSTANTIATE(records::GrnUpdated)
VILO_ENCODING_INSTANTIATE(records::GrnPosted)
VILO_ENCODING_INSTANTIATE(records::GrnBatchesSet)
