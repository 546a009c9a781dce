// Role events and the roles projection.
//
// Custom roles are created, renamed, deactivated and granted permissions through four
// replicated event kinds; the preset roles (ids 1, 2 and 3) are seeded by the permissions
// component and never change: every role event that names one is applied as a no-op, so
// their grants are the same on every PC. Grants merge on `role_permissions.hlc` and names
// and active states on `roles_lww`, so every PC ends with the change of the later clock
// whatever the order of arrival. A change for a role not created yet waits for
// "role:<id>", a grant for a permission this program does not know waits for
// "perm:<key>" (a later catalogue may add it).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/records/role_records.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

using records::RoleCreated;
using records::RoleDeactivated;
using records::RolePermissionSet;
using records::RoleRenamed;

extern const engine::OpKind kRoleCreatedKind;
extern const engine::OpKind kRolePermissionSetKind;
extern const engine::OpKind kRoleRenamedKind;
extern const engine::OpKind kRoleDeactivatedKind;

class RolesProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Custom roles, their grants and stamps; the preset roles and their grants stay.
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The four role kinds, then the roles projection; no migration (the tables are the
// permissions component's).
void register_roles_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::adm_users
