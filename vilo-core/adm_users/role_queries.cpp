// The roles grid and the admin overview.

#include "vilo-core/adm_users/role_queries.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "vilo-core/sys/devices.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;

// The areas in the order the grid shows them; any other area comes last.
constexpr std::array<std::string_view, 12> kAreaOrder = {"shl", "inv", "pos", "cus", "sal", "pur",
                                                         "csh", "acc", "rep", "adm", "crm", "cat"};

std::size_t area_rank(std::string_view area) {
    return static_cast<std::size_t>(std::find(kAreaOrder.begin(), kAreaOrder.end(), area) -
                                    kAreaOrder.begin());
}

std::expected<records::PermValue, CoreError> cell_of(store::Connection& c, const RoleRow& role,
                                                     const PermissionRow& permission) {
    struct Grant {
        std::optional<std::int64_t> flag;
        std::optional<std::int64_t> limit;
    };
    const auto grant = VILO_TRY(store::first_row<CoreError>(
        c,
        "SELECT flag, limit_value FROM role_permissions WHERE role_id = ?1 AND permission_key = ?2",
        [](const store::Statement& row) -> std::expected<Grant, CoreError> {
            return Grant{VILO_TRY(row.column_value<std::optional<std::int64_t>>(0)),
                         VILO_TRY(row.column_value<std::optional<std::int64_t>>(1))};
        },
        role.id, permission.key));
    if (permission.kind == "flag") {
        return records::PermFlag{grant && grant->flag == 1};
    }
    return records::PermLimit{grant ? grant->limit : std::nullopt};
}

}  // namespace

std::expected<RolesGrid, CoreError> list_roles_with_permissions(store::Connection& connection) {
    RolesGrid grid;
    grid.roles = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT id, name FROM roles WHERE active = 1\n"
        "ORDER BY CASE preset WHEN 'owner' THEN 0 WHEN 'manager' THEN 1 WHEN 'cashier' THEN 2 "
        "ELSE 3 END, name, id",
        [](const store::Statement& row) -> std::expected<RoleRow, CoreError> {
            return RoleRow{VILO_TRY(row.column_value<types::Id>(0)),
                           VILO_TRY(row.column_value<std::string>(1))};
        }));
    auto permissions = VILO_TRY(store::read_rows<CoreError>(
        connection, "SELECT rowid, key, area, kind, unit FROM permissions",
        [](const store::Statement& row) -> std::expected<PermissionRow, CoreError> {
            return PermissionRow{VILO_TRY(row.column_value<std::int64_t>(0)),
                                 VILO_TRY(row.column_value<std::string>(1)),
                                 VILO_TRY(row.column_value<std::string>(2)),
                                 VILO_TRY(row.column_value<std::string>(3)),
                                 VILO_TRY(row.column_value<std::optional<std::string>>(4))};
        }));
    std::sort(permissions.begin(), permissions.end(),
              [](const PermissionRow& a, const PermissionRow& b) {
                  const std::size_t ra = area_rank(a.area);
                  const std::size_t rb = area_rank(b.area);
                  return ra != rb ? ra < rb : a.rowid < b.rowid;
              });
    for (PermissionRow& permission : permissions) {
        PermissionGridRow line{std::move(permission), {}};
        for (const RoleRow& role : grid.roles) {
            line.cells.push_back(VILO_TRY(cell_of(connection, role, line.permission)));
        }
        grid.permissions.push_back(std::move(line));
    }
    return grid;
}

std::expected<AdminOverview, CoreError> count_users_and_devices(
    store::Connection& connection, const engine::ComponentRegistry& registry) {
    AdminOverview overview;
    overview.active_users = VILO_TRY(connection.query_value<std::int64_t>(
                                         "SELECT COUNT(*) FROM users WHERE active = 1"))
                                .value_or(0);
    for (const sys::DeviceRecord& device : VILO_TRY(sys::list_devices(connection))) {
        overview.active_devices += device.status == "active" ? 1 : 0;
    }
    audit::AuditFilter newest;
    newest.limit = 10;
    overview.recent_audit = VILO_TRY(audit::page_audit_log(connection, registry, newest));
    return overview;
}

}  // namespace vilo::core::adm_users
