// The encodings of the batch records.
#include "vilo-core/records/batch_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::BatchCreated)
VILO_ENCODING_REGISTER(records::BatchMove)
VILO_ENCODING_REGISTER(records::BatchMoved)
