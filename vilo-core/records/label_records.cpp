// The encoding of the label queue record.
#include "vilo-core/records/label_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::LabelQueued)
