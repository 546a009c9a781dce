// The encodings of the role records.
#include "vilo-core/records/role_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::RoleCreated)
VILO_ENCODING_REGISTER(records::RolePermissionSet)
VILO_ENCODING_REGISTER(records::RoleRenamed)
VILO_ENCODING_REGISTER(records::RoleDeactivated)
