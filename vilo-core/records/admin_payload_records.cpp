// The encodings of the user creation, role and line map records.
#include <vector>

#include "vilo-core/records/line_map_entry.h"
#include "vilo-core/records/role_records.h"
#include "vilo-core/records/user_created.h"
#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::UserCreated)
VILO_ENCODING_INSTANTIATE(records::UserCreatedV1)
VILO_ENCODING_INSTANTIATE(records::RoleCreated)
VILO_ENCODING_INSTANTIATE(records::RolePermissionSet)
VILO_ENCODING_INSTANTIATE(records::RoleRenamed)
VILO_ENCODING_INSTANTIATE(records::RoleDeactivated)
VILO_ENCODING_INSTANTIATE(records::LineMapEntry)
VILO_ENCODING_INSTANTIATE(std::vector<records::LineMapEntry>)
