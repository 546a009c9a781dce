// Reading user rows; the owner checks.

#include "vilo-core/adm_users/user_record.h"

#include <string_view>

#include "vilo-core/perm/perm_schema.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;

constexpr std::string_view kColumns =
    "SELECT id, username, display_name, initials, role_id, pin_hash, password_hash, "
    "pin_must_change, language, auto_lock_min, theme, font_scale, touch_layout, active";

std::expected<UserRecord, CoreError> read_row(const store::Statement& row) {
    UserRecord user;
    user.id = VILO_TRY(row.column_value<types::Id>(0));
    user.username = VILO_TRY(row.column_value<std::string>(1));
    user.display_name = VILO_TRY(row.column_value<std::string>(2));
    user.initials = VILO_TRY(row.column_value<std::string>(3));
    user.role_id = VILO_TRY(row.column_value<types::Id>(4));
    user.pin_hash = VILO_TRY(row.column_value<std::string>(5));
    user.password_hash = VILO_TRY(row.column_value<std::optional<std::string>>(6));
    user.pin_must_change = VILO_TRY(row.column_value<bool>(7));
    user.language = VILO_TRY(row.column_value<std::string>(8));
    user.auto_lock_min = VILO_TRY(row.column_value<std::optional<std::uint16_t>>(9));
    user.theme = VILO_TRY(row.column_value<std::optional<std::string>>(10));
    user.font_scale = VILO_TRY(row.column_value<std::optional<std::uint16_t>>(11));
    user.touch_layout = VILO_TRY(row.column_value<bool>(12));
    user.active = VILO_TRY(row.column_value<bool>(13));
    return user;
}

}  // namespace

std::expected<std::optional<UserRecord>, CoreError> load_user(store::Connection& connection,
                                                              const types::Id& user) {
    return store::first_row<CoreError>(
        connection, std::string(kColumns) + " FROM users WHERE id = ?1", read_row, user);
}

std::expected<std::vector<UserRecord>, CoreError> list_active_users(store::Connection& connection,
                                                                    bool include_inactive) {
    const std::string sql = std::string(kColumns) + " FROM users " +
                            (include_inactive ? "" : "WHERE active = 1") +
                            " ORDER BY display_name, username";
    return store::read_rows<CoreError>(connection, sql, read_row);
}

std::expected<std::optional<types::Id>, CoreError> read_user_role_id(store::Connection& connection,
                                                                     const types::Id& user) {
    return store::first_row<CoreError>(
        connection, "SELECT role_id FROM users WHERE id = ?1",
        [](const store::Statement& row) -> std::expected<types::Id, CoreError> {
            return VILO_TRY(row.column_value<types::Id>(0));
        },
        user);
}

std::expected<std::int64_t, CoreError> count_other_active_owners(store::Connection& connection,
                                                                 const types::Id& user) {
    const auto count = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM users WHERE active = 1 AND role_id = ?1 AND id != ?2",
        perm::owner_role_id, user));
    return count.value_or(0);
}

std::expected<void, CoreError> require_owner(store::Connection& connection,
                                             const perm::Actor& actor) {
    const auto role = VILO_TRY(read_user_role_id(connection, actor.user_id));
    if (role != perm::owner_role_id) {
        return std::unexpected(CoreError::validation("adm-err-owner-only"));
    }
    return {};
}

std::expected<perm::Actor, CoreError> actor_for_active_user(store::Connection& connection,
                                                            const types::Id& user) {
    const auto found = VILO_TRY(load_user(connection, user));
    if (!found || !found->active) {
        return std::unexpected(CoreError::not_found("active user"));
    }
    return perm::Actor{found->id, std::nullopt};
}

}  // namespace vilo::core::adm_users
