// The payloads of the role events: a custom role created (possibly cloned from another),
// one permission granted or limited, a rename and a deactivation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/records/perm_value.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kRoleCreatedKind = "adm.role.created";
inline constexpr std::string_view kRolePermissionSetKind = "adm.role.permission_set";
inline constexpr std::string_view kRoleRenamedKind = "adm.role.renamed";
inline constexpr std::string_view kRoleDeactivatedKind = "adm.role.deactivated";

struct RoleCreated {
    types::Id role_id;
    std::string name;
    std::optional<types::Id> cloned_from;
    VILO_RECORD(RoleCreated, role_id, name, cloned_from)
};

struct RolePermissionSet {
    types::Id role_id;
    std::string permission_key;
    PermValue value;
    VILO_RECORD(RolePermissionSet, role_id, permission_key, value)
};

struct RoleRenamed {
    types::Id role_id;
    std::string name;
    VILO_RECORD(RoleRenamed, role_id, name)
};

struct RoleDeactivated {
    types::Id role_id;
    VILO_RECORD(RoleDeactivated, role_id)
};

}  // namespace vilo::core::records
