// The encodings of the money account records.
#include "vilo-core/records/money_account_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::AccountCreated)
VILO_ENCODING_REGISTER(records::AccountUpdated)
VILO_ENCODING_REGISTER(records::OpeningSet)
