// The encodings of the digital payment event records.
#include "vilo-core/records/digital_payment_events.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::DigitalMatched)
VILO_ENCODING_REGISTER(records::DigitalDisputed)
VILO_ENCODING_REGISTER(records::DigitalResolved)
