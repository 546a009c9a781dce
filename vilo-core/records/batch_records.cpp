// The encodings of the batch records.
#include "vilo-core/records/batch_records.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::BatchCreated)
VILO_ENCODING_INSTANTIATE(records::BatchMove)
VILO_ENCODING_INSTANTIATE(records::BatchMoved)
