// The encodings of the cheque layout records.
#include "vilo-core/records/cheque_layout.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ChequePoint)
VILO_ENCODING_REGISTER(records::ChequeLayout)
VILO_ENCODING_REGISTER(records::ChequeLayoutSet)
