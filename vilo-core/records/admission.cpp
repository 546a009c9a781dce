// The encodings of this PC's admission record.
#include "vilo-core/records/admission.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::Admission)
