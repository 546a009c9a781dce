// The encodings of the user change records.
#include "vilo-core/records/user_records.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::UserUpdated)
VILO_ENCODING_INSTANTIATE(records::UserRoleAssigned)
VILO_ENCODING_INSTANTIATE(records::UserPasswordSet)
VILO_ENCODING_INSTANTIATE(records::UserReactivated)
VILO_ENCODING_INSTANTIATE(records::UserPrefsSet)
