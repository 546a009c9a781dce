// The users list.

#include "vilo-core/adm_users/user_list.h"

#include <algorithm>

#include "vilo-core/perm/perm_schema.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

std::expected<std::vector<UserListRow>, engine::CoreError> list_users(store::Connection& connection,
                                                                      bool include_inactive) {
    return store::read_rows<engine::CoreError>(
        connection,
        "SELECT u.id, u.username, u.display_name, u.initials, u.role_id, COALESCE(r.name, ''), "
        "u.last_sign_in_hlc, u.pin_must_change, u.active, "
        "u.active = 1 AND EXISTS (SELECT 1 FROM users o WHERE o.username_norm = u.username_norm "
        "AND o.id != u.id AND o.active = 1) "
        "FROM users u LEFT JOIN roles r ON r.id = u.role_id "
        "WHERE ?1 OR u.active = 1 "
        "ORDER BY u.active DESC, u.display_name COLLATE NOCASE, u.id",
        [](const store::Statement& row) -> std::expected<UserListRow, engine::CoreError> {
            return UserListRow{VILO_TRY(row.column_value<types::Id>(0)),
                               VILO_TRY(row.column_value<std::string>(1)),
                               VILO_TRY(row.column_value<std::string>(2)),
                               VILO_TRY(row.column_value<std::string>(3)),
                               VILO_TRY(row.column_value<types::Id>(4)),
                               VILO_TRY(row.column_value<std::string>(5)),
                               VILO_TRY(row.column_value<std::optional<types::Hlc>>(6)),
                               VILO_TRY(row.column_value<bool>(7)),
                               VILO_TRY(row.column_value<bool>(8)),
                               VILO_TRY(row.column_value<bool>(9))};
        },
        include_inactive);
}

std::expected<std::vector<UserListRow>, engine::CoreError> owner_rescue_users(
    store::Connection& connection) {
    auto users = VILO_TRY(list_users(connection, true));
    const bool owner_active = std::any_of(users.begin(), users.end(), [](const UserListRow& u) {
        return u.active && u.role_id == perm::owner_role_id;
    });
    if (owner_active) {
        users.clear();
    }
    return users;
}

}  // namespace vilo::core::adm_users
