// The encodings of the user change records.
#include "vilo-core/records/user_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::UserUpdated)
VILO_ENCODING_REGISTER(records::UserRoleAssigned)
VILO_ENCODING_REGISTER(records::UserPasswordSet)
VILO_ENCODING_REGISTER(records::UserReactivated)
VILO_ENCODING_REGISTER(records::UserPrefsSet)
