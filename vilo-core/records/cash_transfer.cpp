// The encoding of the transfer record.
#include "vilo-core/records/cash_transfer.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::TransferPosted)
