// The read-only views of the admin screens over roles: the roles-and-permissions grid and the
// overview figures.
//
// The grid lists the active roles (Owner, Manager and Cashier first, then custom roles by name
// and id) and every permission of the catalogue grouped by area in the screens' order, each
// area in catalogue order, with one cell per listed role. A permission without a grant reads as
// a refused flag or no limit. Rows are read with the statements' typed columns; a row that does
// not read ends the query with its error, never with part of the grid.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/audit/audit_log.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/perm_value.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

struct RoleRow {
    types::Id id;
    std::string name;

    friend bool operator==(const RoleRow&, const RoleRow&) = default;
};

// One line of the catalogue.
struct PermissionRow {
    std::int64_t rowid = 0;
    std::string key;
    std::string area;
    std::string kind;                 // "flag" or "limit"
    std::optional<std::string> unit;  // none for a flag

    friend bool operator==(const PermissionRow&, const PermissionRow&) = default;
};

struct PermissionGridRow {
    PermissionRow permission;
    // One per role of the grid, in its order.
    std::vector<records::PermValue> cells;

    friend bool operator==(const PermissionGridRow&, const PermissionGridRow&) = default;
};

struct RolesGrid {
    std::vector<RoleRow> roles;
    std::vector<PermissionGridRow> permissions;
};

std::expected<RolesGrid, engine::CoreError> list_roles_with_permissions(
    store::Connection& connection);

struct AdminOverview {
    std::int64_t active_users = 0;
    std::int64_t active_devices = 0;
    // The ten newest audit rows, newest first.
    std::vector<audit::AuditRow> recent_audit;
};

std::expected<AdminOverview, engine::CoreError> count_users_and_devices(
    store::Connection& connection, const engine::ComponentRegistry& registry);

}  // namespace vilo::core::adm_users
