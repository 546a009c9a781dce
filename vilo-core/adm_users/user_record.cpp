// Reading user rows.

#include "vilo-core/adm_users/user_record.h"

#include <string_view>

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
    store::Statement statement =
        VILO_TRY(connection.prepare(std::string(kColumns) + " FROM users WHERE id = ?1"));
    VILO_TRY(statement.bind_all(user));
    if (!VILO_TRY(statement.step())) {
        return std::nullopt;
    }
    return std::optional<UserRecord>(VILO_TRY(read_row(statement)));
}

std::expected<std::vector<UserRecord>, CoreError> load_users(store::Connection& connection,
                                                             bool include_inactive) {
    const std::string sql = std::string(kColumns) + " FROM users " +
                            (include_inactive ? "" : "WHERE active = 1") +
                            " ORDER BY display_name, username";
    store::Statement statement = VILO_TRY(connection.prepare(sql));
    std::vector<UserRecord> users;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            users.push_back(VILO_TRY(read_row(row)));
            return {};
        }));
    return users;
}

}  // namespace vilo::core::adm_users
