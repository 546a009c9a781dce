// The encodings of the session and root escrow records.
#include "vilo-core/records/session_payloads.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::SessionSignedIn)
VILO_ENCODING_REGISTER(records::SessionPinFailed)
VILO_ENCODING_REGISTER(records::SessionLockedOut)
VILO_ENCODING_REGISTER(records::RootEscrow)
VILO_ENCODING_REGISTER(records::RootEscrowSet)
